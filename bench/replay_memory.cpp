// What the largest replay files a player may hand over cost to read and play: the peak resident
// memory after reading each kind of worst case, all at the 16 MB a replay may be. The goal is
// under 400 MB for any of them.
//
//   replay_memory
#include "core/Files.h"
#include "core/ReplayPlayer.h"

#include <cstdio>
#include <string>

#include <sys/resource.h>

namespace {
const std::string header =
    R"({"format":"Nimbrel replay","version":1,"seed":5,"draws":0,"fps":60,"window":[256,256],"title":"Pose",)"
    R"("cycles":0,"lastStepTime":0})"
    "\n";

double peakMegabytes() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// A line holding every key, then the shortest lines there can be up to the size limit.
std::string manyKeysThenShortLines() {
	std::string keys;
	for (int key = 32; key <= 348; ++key) {
		keys += (key > 32 ? "," : "") + std::to_string(key);
	}
	std::string text = header + R"({"t":[0],"keys":[)" + keys + "],\"keysJustDown\":[" + keys + "]}\n";
	while (text.size() + 10 < vesk::largestReadableFile) {
		text += "{\"t\":[0]}\n";
	}
	return text;
}

/// Lines of the largest length, each full of the shortest step times.
std::string longLinesOfTimes() {
	std::string text = header;
	std::string line = "{\"t\":[0";
	while (line.size() + 4 < ReplayPlayer::longestLine) {
		line += ",0";
	}
	line += "]}\n";
	while (text.size() + line.size() < vesk::largestReadableFile) {
		text += line;
	}
	return text;
}

/// Lines that each change the mouse, so no two lines share their input.
std::string everyLineAChange() {
	std::string text = header;
	for (int i = 0; text.size() + 40 < vesk::largestReadableFile; ++i) {
		text += "{\"t\":[0],\"mouse\":[" + std::to_string(i % 1000) + ",1]}\n";
	}
	return text;
}

void measure(const char* name, std::string text) {
	const std::size_t size = text.size();
	std::string problem;
	std::optional<ReplayPlayer> player = ReplayPlayer::read(std::move(text), problem);
	long long fed = 0;
	// Play a stretch of it, as a game would.
	for (; player && !player->finished() && fed < 100000; ++fed) {
		player->feedStep();
	}
	std::printf("%-28s %5.1f MB file, %9lld steps, %s; peak resident memory so far %6.1f MB\n", name,
	            static_cast<double>(size) / (1 << 20), player ? player->steps : 0LL, player ? "plays" : problem.c_str(),
	            peakMegabytes());
}
} // namespace

int main() {
	measure("many keys, then short lines", manyKeysThenShortLines());
	measure("1 MB lines of step times", longLinesOfTimes());
	measure("a change on every line", everyLineAChange());
	return peakMegabytes() < 400.0 ? 0 : 1;
}
