#include "core/Configuration.h"

#include "core/Files.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <iterator>
#include <utility>

namespace {
constexpr const char* defaultCategories[] = {"other", "sfx", "music", "voice", "master"};
} // namespace

void Configuration::load(const std::string& path) {
	// Only where nothing is: a file that is there but cannot be read is the player's, and
	// reading it below stops with a message naming it.
	if (!vesk::fileExists(path)) {
		fullscreen = false;
		resolution = {0, 0};
		fps = 60.0;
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

	try {
		fullscreen = root.get("fullscreen", false).asBool();
		if (!readResolution(root.get("resolution", Json::Value()), path)) {
			return;
		}
		fps = root.get("fps", 60.0).asDouble();
		rngSeed = root.get("rngSeed", 0).asInt();
		monitor = root.get("monitor", 0).asInt();
		useLibOVR = root.get("useLibOVR", false).asBool();
		nodeCounting = root.get("nodeCounting", false).asBool();
		title = root.get("title", "Untitled").asString();

		setDefaultGains();
		const Json::Value gains = root["gain"];
		for (const std::string& name : gains.getMemberNames()) {
			gain[name] = gains[name].asFloat();
			checkGain(name, path);
		}
	} catch (const Json::Exception& e) {
		Log::error(e.what());
		return;
	}

	// The frame period is 1 / fps, and the loop waits a whole period between frames: at 0 or
	// below it would never draw again, and below 1 it would wait more than a second, deaf to
	// the window's close flag all that time.
	if (!(fps >= 1.0)) {
		Log::error("\"fps\" in \"" + path + "\" must be a number of at least 1");
		return;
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
		const Json::Value& value = member[axis];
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
