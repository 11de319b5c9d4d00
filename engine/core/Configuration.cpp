#include "core/Configuration.h"

#include "core/Files.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <json/json.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
constexpr const char* defaultCategories[] = {"other", "sfx", "music", "voice", "master"};
} // namespace

void Configuration::load(const std::string& path) {
	if (!vesk::fileExists(path)) {
		fullscreen = false;
		resolution = {0, 0};
		fps = 60.0;
		save(path);
	}
	vesk::createFileIfNotExists(path);

	const std::string text = vesk::readFile(path);
	Json::Value root;
	std::string errors;
	// The one file people edit by hand, so it may carry comments.
	if (!vesk::parseJson(text, root, errors, true)) {
		Log::error("JSON parse failed: " + errors);
		return;
	}
	// A document that parses but is not a record (an array, a bare number) has no members
	// to read; reading them would throw from inside the JSON library.
	if (!root.isObject()) {
		Log::error("JSON parse failed: the configuration must be a JSON object");
		return;
	}

	try {
		fullscreen = root.get("fullscreen", false).asBool();
		const Json::Value res = root.get("resolution", Json::Value(Json::objectValue));
		resolution.y = res.get("y", 0).asInt();
		resolution.x = res.get("x", 0).asInt();
		fps = root.get("fps", 60.0).asDouble();
		rngSeed = root.get("rngSeed", 0).asInt();
		monitor = root.get("monitor", 0).asInt();
		useLibOVR = root.get("useLibOVR", false).asBool();
		nodeCounting = root.get("nodeCounting", false).asBool();
		title = root.get("title", "Untitled").asString();

		for (const char* category : defaultCategories) {
			gain[category] = 1.0f;
		}
		const Json::Value gains = root["gain"];
		for (const std::string& name : gains.getMemberNames()) {
			gain[name] = gains[name].asFloat();
		}
	} catch (const Json::Exception& e) {
		Log::error(e.what());
		return;
	}

	// The frame period is 1 / fps: at 0 or below the loop would never draw again, and so
	// never see the window's close flag.
	if (!(fps > 0.0)) {
		Log::error("\"fps\" in \"" + path + "\" must be a number above 0");
		return;
	}

	if (rngSeed < 0) {
		rngSeed = static_cast<int>(std::time(nullptr));
	}
}

void Configuration::save(const std::string& path) const {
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
	std::ofstream out(path);
	out << Json::writeString(builder, root) << '\n';
}
