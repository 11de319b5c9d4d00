#include "core/Configuration.h"

#include "core/Files.h"
#include "core/JsonMembers.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace {
constexpr const char* defaultCategories[] = {"other", "sfx", "music", "voice", "master"};

/// A setting: `fallback` when the file does not have it, otherwise its member converted the
/// JSON library's way (null reads as false, 0 or ""). A member of a kind that cannot give the
/// value is an error with the library's message.
template <typename T> bool readSetting(const Json::Value& root, std::string_view key, const T& fallback, T& setting) {
	const Json::Value* member = vesk::findMember(root, key);
	if (member == nullptr) {
		setting = fallback;
		return true;
	}
	std::string problem;
	const std::optional<T> value = vesk::valueAs<T>(*member, &problem);
	if (!value) {
		Log::error(problem);
		return false;
	}
	setting = *value;
	return true;
}
} // namespace

void Configuration::load(const std::string& path) {
	// Only where nothing is: a file that is there but cannot be read is the player's, and
	// reading it below stops with a message naming it.
	// The file is written from the record as the game set it before start-up (its window size,
	// its title); only a frame rate it left unset takes the default.
	if (!vesk::fileExists(path)) {
		if (!(fps >= 1.0)) {
			fps = 60.0;
		}
		if (!save(path)) {
			setDefaultGains();
			return;
		}
	}
	vesk::createFileIfNotExists(path);

	const std::string text = vesk::readFile(path);
	Json::Value root;
	std::string errors;
	// The one file people edit by hand, so it may carry comments.
	if (!vesk::parseJson(text, root, errors, true)) {
		Log::error(vesk::jsonParseFailure(path, errors));
		return;
	}
	// A document that parses but is not a record (an array, a bare number) has no members
	// to read; reading them would throw from inside the JSON library.
	if (!root.isObject()) {
		Log::error(vesk::jsonParseFailure(path, "the configuration must be a JSON object"));
		return;
	}

	const bool settingsRead =
	    readSetting(root, "fullscreen", false, fullscreen) &&
	    readResolution(vesk::memberOf(root, "resolution"), path) && readSetting(root, "fps", 60.0, fps) &&
	    readSetting(root, "rngSeed", 0, rngSeed) && readSetting(root, "monitor", 0, monitor) &&
	    readSetting(root, "useLibOVR", false, useLibOVR) && readSetting(root, "nodeCounting", false, nodeCounting) &&
	    readSetting<std::string>(root, "title", std::string(title), title) && readGains(root, path) &&
	    readSetting<std::string>(root, "replay", "", replay) &&
	    readSetting<std::string>(root, "replaySpeed", "recorded", replaySpeed) &&
	    readSetting(root, "recordReplays", false, recordReplays) && readSetting(root, "vsync", false, vsync);
	if (!settingsRead) {
		return;
	}

	// The frame period is 1 / fps, and the loop waits a whole period between frames: at 0 or
	// below it would never draw again, and below 1 it would wait more than a second, deaf to
	// the window's close flag all that time.
	if (!(fps >= 1.0)) {
		Log::error("\"fps\" in \"" + path + "\" must be a number of at least 1");
		return;
	}

	if (replaySpeed != "recorded" && replaySpeed != "fastest") {
		Log::warn("\"replaySpeed\" in \"" + path + "\" is \"" + replaySpeed +
		          "\", not \"recorded\" or \"fastest\"; replays play at the recorded speed");
		replaySpeed = "recorded";
	}

	if (rngSeed < 0) {
		rngSeed = static_cast<int>(std::time(nullptr));
	}
}

void Configuration::setDefaultGains() {
	for (const char* category : defaultCategories) {
		gain[category] = 1.0f;
	}
}

bool Configuration::readResolution(const Json::Value& member, const std::string& path) {
	if (member.isNull()) {
		resolution = {0, 0};
		return true;
	}
	if (!member.isObject()) {
		Log::error("\"resolution\" in \"" + path +
		           "\" must be an object of two numbers, {\"x\": width, \"y\": height}");
		return false;
	}
	// "y" is read before "x", as the file always has been.
	const std::pair<std::string, int*> axes[] = {{"y", &resolution.y}, {"x", &resolution.x}};
	for (const auto& [axis, field] : axes) {
		const Json::Value& value = vesk::memberOf(member, axis);
		const bool fitsAnInt =
		    value.isNull() || (value.isNumeric() && value.asDouble() >= INT_MIN && value.asDouble() <= INT_MAX);
		if (!fitsAnInt) {
			Log::error("\"" + axis + "\" of \"resolution\" in \"" + path + "\" must be a number of pixels");
			return false;
		}
		*field = value.asInt();
	}
	return true;
}

bool Configuration::readGains(const Json::Value& root, const std::string& path) {
	setDefaultGains();
	const Json::Value& gains = vesk::memberOf(root, "gain");
	if (gains.isNull()) {
		return true;
	}
	if (!gains.isObject()) {
		Log::error("\"gain\" in \"" + path + "\" must be an object of gains by category, {\"music\": 0.5, ...}");
		return false;
	}
	for (const std::string& category : gains.getMemberNames()) {
		if (!readSetting(gains, category, 0.0f, gain[category])) {
			return false;
		}
		checkGain(category, path);
	}
	return true;
}

void Configuration::checkGain(const std::string& category, const std::string& path) {
	float& value = gain[category];
	if (value < 0.0f) {
		Log::warn("\"" + category + "\" of \"gain\" in \"" + path + "\" is negative; it is taken as 0");
		value = 0.0f;
	}
	if (std::find(std::begin(defaultCategories), std::end(defaultCategories), category) ==
	    std::end(defaultCategories)) {
		Log::warn("\"" + category + "\" of \"gain\" in \"" + path +
		          "\" is no sound category the engine knows (\"master\", \"music\", \"other\", \"sfx\", "
		          "\"voice\"); only sounds given that category use it");
	}
}

bool Configuration::save(const std::string& path) const {
	Json::Value root(Json::objectValue);
	root["fullscreen"] = fullscreen;
	root["resolution"]["x"] = static_cast<Json::UInt>(resolution.x);
	root["resolution"]["y"] = static_cast<Json::UInt>(resolution.y);
	root["fps"] = fps;
	root["rngSeed"] = rngSeed;
	root["monitor"] = monitor;
	root["useLibOVR"] = useLibOVR;
	root["nodeCounting"] = nodeCounting;
	root["title"] = title;
	// The replay members are optional and written only when set, so the file written for a
	// new machine stays as it always was.
	if (!replay.empty()) {
		root["replay"] = replay;
	}
	if (replaySpeed != "recorded") {
		root["replaySpeed"] = replaySpeed;
	}
	if (recordReplays) {
		root["recordReplays"] = recordReplays;
	}
	if (vsync) {
		root["vsync"] = vsync;
	}
	root["gain"] = Json::Value(Json::nullValue);
	for (const auto& [name, value] : gain) {
		root["gain"][name] = static_cast<double>(value);
	}

	Json::StreamWriterBuilder builder;
	builder["indentation"] = "\t";
	std::string problem;
	switch (vesk::replaceFile(path, Json::writeString(builder, root) + '\n', problem)) {
	case vesk::WriteResult::Written:
		return true;
	case vesk::WriteResult::NotCreated:
		Log::error("File \"" + path + "\" could not be created.");
		return false;
	case vesk::WriteResult::NotCompleted:
		break;
	}
	// A settings file cut short would stop every later start; without one, the next start
	// simply tries again.
	Log::warn("Settings could not be written to \"" + path + "\" (" + problem + "); running with the defaults");
	return false;
}
