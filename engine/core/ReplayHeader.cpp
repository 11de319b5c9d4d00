/*
 * Captures, restores, writes and checks the first line of a replay. ofThisRun reads the engine's
 * random state, seed, draw count, frame rate, window size, title, step counter and previous step
 * time. toJson turns these into one JSON object. read checks such an object member by member and
 * fills the header only when every member passes. restore writes the values back into the engine
 * before the first replayed step, and sameGame compares the recorded program file name, or else
 * the title, with the running game.
 */
#include "core/ReplayHeader.h"

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/JsonMembers.h"
#include "core/Random.h"
#include "core/ReplayPlayer.h"
#include "input/InputSnapshot.h"

#include <GLFW/glfw3.h>
#include <json/value.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {
constexpr const char* formatName = "Nimbrel replay";
constexpr std::size_t longestProgramName = 255;

// Reads the /proc/self/exe link and keeps only its file name. Where the link cannot be read, as on
// systems without /proc, the result is empty, and toJson then leaves "program" out.
std::string thisProgram() {
	std::error_code error;
	const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? "" : exe.filename().string();
}
} // namespace

ReplayHeader ReplayHeader::ofThisRun() {
	ReplayHeader header;
	const vesk::RandomState state = vesk::randomState();
	header.random.assign(state.begin(), state.end());
	header.seed = vesk::randomSeed();
	header.draws = vesk::randomCallCount();
	header.fps = vesk::config.fps;
	// Without a window the size stays 0 by 0, which read accepts as a side length.
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &header.windowWidth, &header.windowHeight);
	}
	header.title = vesk::title;
	header.program = thisProgram();
	header.cycles = vesk::step.cycles;
	header.lastStepTime = vesk::lastStepTime;
	return header;
}

void ReplayHeader::restore() const {
	// read leaves `random` either empty or exactly the state's size. The first branch therefore
	// restores a recorded state, and the second restores from the seed and the draw count alone.
	if (random.size() == vesk::RandomState().size()) {
		vesk::RandomState state;
		std::copy(random.begin(), random.end(), state.begin());
		vesk::restoreRandom(seed, draws, state);
	} else {
		vesk::restoreRandom(seed, draws);
	}
	vesk::config.fps = fps;
	vesk::step.cycles = cycles;
	vesk::lastStepTime = lastStepTime;
}

bool ReplayHeader::sameGame() const {
	// A file that names its program must match this program's file name. A file without one falls
	// back to comparing titles. When thisProgram cannot read its own name, a file that names a
	// program never matches.
	return program.empty() ? title == vesk::title : program == thisProgram();
}

Json::Value ReplayHeader::toJson() const {
	Json::Value line(Json::objectValue);
	line["format"] = formatName;
	line["version"] = version;
	line["seed"] = seed;
	line["draws"] = draws;
	// The state is written only when there is one. read then sees no "random" member and bounds
	// "draws" by mostDraws instead of INT_MAX.
	if (!random.empty()) {
		line["random"] = Json::Value(Json::arrayValue);
		for (const long entry : random) {
			line["random"].append(static_cast<Json::Int64>(entry));
		}
	}
	line["fps"] = fps;
	// Appending to the absent member makes it an array, always of two numbers, width first.
	line["window"].append(windowWidth);
	line["window"].append(windowHeight);
	line["title"] = title;
	if (!program.empty()) {
		line["program"] = program;
	}
	// Written as unsigned 64-bit, so a large step count keeps every digit.
	line["cycles"] = static_cast<Json::UInt64>(cycles);
	line["lastStepTime"] = lastStepTime;
	return line;
}

// Checks the members in a fixed order and stops at the first bad one. Every member is stored only
// after all checks pass, so a failed read leaves the header as it was.
bool ReplayHeader::read(const Json::Value& line, std::string& problem) {
	const auto fail = [&problem](const std::string& text) {
		problem = text;
		return false;
	};
	// Example: whole(v, 0, 10) accepts 0 and 10 but rejects -1, 11, 2.5 and text.
	const auto whole = [](const Json::Value& value, long long low, long long high) {
		return value.isIntegral() && value.asLargestInt() >= low && value.asLargestInt() <= high;
	};
	if (!line.isObject() || line["format"] != formatName) {
		return fail("the first line is not the header of a replay (\"format\": \"" + std::string(formatName) + "\")");
	}
	// With currentVersion 1 this reads "(it plays version 1)" and ends both version messages.
	const std::string plays = "(it plays version " + std::to_string(currentVersion) + ")";
	const Json::Value& versionValue = line["version"];
	if (!versionValue.isIntegral()) {
		return fail("\"version\" must be a whole number " + plays);
	}
	// Example: a file with version 2 gets "\"version\" 2 is not a version this game plays (it
	// plays version 1)".
	if (versionValue.asLargestInt() != currentVersion) {
		return fail("\"version\" " + vesk::textOf(versionValue) + " is not a version this game plays " + plays);
	}
	const Json::Value& seedValue = line["seed"];
	const Json::Value& drawsValue = line["draws"];
	const Json::Value& randomValue = line["random"];
	const Json::Value& fpsValue = line["fps"];
	const Json::Value& window = line["window"];
	const Json::Value& programValue = line["program"];
	const Json::Value& cyclesValue = line["cycles"];
	const Json::Value& lastValue = line["lastStepTime"];
	// A negative seed in the settings means "seed from the clock", which no replay could repeat.
	if (!whole(seedValue, 0, INT_MAX)) {
		return fail("\"seed\" must be a whole number from 0 to " + std::to_string(INT_MAX));
	}
	// Presence is tested with isMember, so "random": null fails the array check instead of
	// counting as absent.
	const bool hasState = line.isMember("random");
	if (hasState) {
		const std::size_t entries = vesk::RandomState().size();
		const bool fits = randomValue.isArray() && randomValue.size() == entries &&
		                  std::all_of(randomValue.begin(), randomValue.end(), [&whole](const Json::Value& entry) {
			                  return whole(entry, 0, vesk::knuth::MM - 1);
		                  });
		if (!fits) {
			return fail("\"random\" must be an array of " + std::to_string(entries) + " whole numbers from 0 to " +
			            std::to_string(vesk::knuth::MM - 1));
		}
	}
	// Without the state the draws are made again one by one, so their count is bounded.
	const long long drawsLimit = hasState ? INT_MAX : mostDraws;
	// Example: without a state, 2000000 draws fail against the limit of 1048576; with a state,
	// anything up to INT_MAX passes.
	if (!whole(drawsValue, 0, drawsLimit)) {
		return fail("\"draws\" must be a whole number from 0 to " + std::to_string(drawsLimit));
	}
	// The same bounds as the settings file's frame rate, and a replay at a thousand frames a
	// second is no game.
	if (!fpsValue.isNumeric() || !(fpsValue.asDouble() >= 1.0 && fpsValue.asDouble() <= 1000.0)) {
		return fail("\"fps\" must be a number from 1 to 1000");
	}
	// Each side is checked against the same bound InputSnapshot uses for window sides.
	const auto isSide = [&whole](const Json::Value& side) { return whole(side, 0, InputSnapshot::largestWindowSide); };
	if (!window.isArray() || window.size() != 2 || !isSide(window[0]) || !isSide(window[1])) {
		return fail("\"window\" must be an array of two whole numbers from 0 to " +
		            std::to_string(InputSnapshot::largestWindowSide));
	}
	if (!line["title"].isString()) {
		return fail("\"title\" must be text");
	}
	// "program" is optional, but once present it must be text of at most 255 bytes.
	if (line.isMember("program") && (!programValue.isString() || programValue.asString().size() > longestProgramName)) {
		return fail("\"program\" must be a file name of at most " + std::to_string(longestProgramName) + " bytes");
	}
	if (!cyclesValue.isIntegral() || cyclesValue.asLargestInt() < 0) {
		return fail("\"cycles\" must be a whole number of 0 or more");
	}
	// The range is tested in negated form so that a NaN also fails.
	if (!lastValue.isNumeric() || !(lastValue.asDouble() >= 0.0 && lastValue.asDouble() <= ReplayPlayer::largestTime)) {
		return fail("\"lastStepTime\" must be a number from 0 to " +
		            std::to_string(static_cast<long long>(ReplayPlayer::largestTime)));
	}
	// The asInt conversions cannot overflow here, because each value was range-checked above.
	version = versionValue.asInt();
	seed = seedValue.asInt();
	draws = drawsValue.asInt();
	random.clear();
	// An absent "random" iterates as nothing, which leaves `random` empty.
	for (const Json::Value& entry : randomValue) {
		random.push_back(static_cast<long>(entry.asLargestInt()));
	}
	fps = fpsValue.asDouble();
	windowWidth = window[0].asInt();
	windowHeight = window[1].asInt();
	title = line["title"].asString();
	program = programValue.isString() ? programValue.asString() : "";
	cycles = cyclesValue.asUInt64();
	lastStepTime = lastValue.asDouble();
	return true;
}
