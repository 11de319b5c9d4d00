#include "core/ReplayHeader.h"

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/JsonMembers.h"
#include "core/Random.h"
#include "input/InputSnapshot.h"

#include <GLFW/glfw3.h>
#include <json/value.h>

#include <climits>
#include <cmath>

namespace {
constexpr const char* formatName = "Nimbrel replay";
} // namespace

ReplayHeader ReplayHeader::ofThisRun() {
	ReplayHeader header;
	header.seed = vesk::randomSeed();
	header.draws = vesk::randomCallCount();
	header.fps = vesk::config.fps;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &header.windowWidth, &header.windowHeight);
	}
	header.title = vesk::title;
	header.cycles = vesk::step.cycles;
	header.lastStepTime = vesk::lastStepTime;
	return header;
}

void ReplayHeader::restore() const {
	vesk::restoreRandom(seed, draws);
	vesk::config.fps = fps;
	vesk::step.cycles = cycles;
	vesk::lastStepTime = lastStepTime;
}

Json::Value ReplayHeader::toJson() const {
	Json::Value line(Json::objectValue);
	line["format"] = formatName;
	line["version"] = version;
	line["seed"] = seed;
	line["draws"] = draws;
	line["fps"] = fps;
	line["window"].append(windowWidth);
	line["window"].append(windowHeight);
	line["title"] = title;
	line["cycles"] = static_cast<Json::UInt64>(cycles);
	line["lastStepTime"] = lastStepTime;
	return line;
}

bool ReplayHeader::read(const Json::Value& line, std::string& problem) {
	const auto fail = [&problem](const std::string& text) {
		problem = text;
		return false;
	};
	if (!line.isObject() || line["format"] != formatName) {
		return fail("the first line is not the header of a replay (\"format\": \"" + std::string(formatName) + "\")");
	}
	const Json::Value& versionValue = line["version"];
	if (!versionValue.isIntegral() || versionValue.asLargestInt() != currentVersion) {
		return fail("\"version\" " + vesk::textOf(versionValue) +
		            " is not a version this game plays (it plays version " + std::to_string(currentVersion) + ")");
	}
	const Json::Value& seedValue = line["seed"];
	const Json::Value& drawsValue = line["draws"];
	const Json::Value& fpsValue = line["fps"];
	const Json::Value& window = line["window"];
	const Json::Value& cyclesValue = line["cycles"];
	const Json::Value& lastValue = line["lastStepTime"];
	if (!seedValue.isIntegral() || seedValue.asLargestInt() < INT_MIN || seedValue.asLargestInt() > INT_MAX) {
		return fail("\"seed\" must be a whole number");
	}
	if (!drawsValue.isIntegral() || drawsValue.asLargestInt() < 0 || drawsValue.asLargestInt() > mostDraws) {
		return fail("\"draws\" must be a whole number from 0 to " + std::to_string(mostDraws));
	}
	// The same bounds as the settings file's frame rate, and a replay at a thousand frames a
	// second is no game.
	if (!fpsValue.isNumeric() || !(fpsValue.asDouble() >= 1.0 && fpsValue.asDouble() <= 1000.0)) {
		return fail("\"fps\" must be a number from 1 to 1000");
	}
	const auto isSide = [](const Json::Value& side) {
		return side.isIntegral() && side.asLargestInt() >= 0 && side.asLargestInt() <= InputSnapshot::largestWindowSide;
	};
	if (!window.isArray() || window.size() != 2 || !isSide(window[0]) || !isSide(window[1])) {
		return fail("\"window\" must be an array of two whole numbers from 0 to " +
		            std::to_string(InputSnapshot::largestWindowSide));
	}
	if (!line["title"].isString()) {
		return fail("\"title\" must be text");
	}
	if (!cyclesValue.isIntegral() || cyclesValue.asLargestInt() < 0) {
		return fail("\"cycles\" must be a whole number of 0 or more");
	}
	if (!lastValue.isNumeric() || !std::isfinite(lastValue.asDouble())) {
		return fail("\"lastStepTime\" must be a number");
	}
	version = versionValue.asInt();
	seed = seedValue.asInt();
	draws = drawsValue.asInt();
	fps = fpsValue.asDouble();
	windowWidth = window[0].asInt();
	windowHeight = window[1].asInt();
	title = line["title"].asString();
	cycles = cyclesValue.asUInt64();
	lastStepTime = lastValue.asDouble();
	return true;
}
