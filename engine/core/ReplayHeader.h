#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Json {
class Value;
}

/// The first line of a replay: what a run needs besides its steps to come out the same. The
/// random source is restored from its recorded state (files without one replay the seed and
/// the draws made since); the step counter and the previous step's time continue where the
/// recorded run had them, because the game reads both.
struct ReplayHeader {
	/// Raised whenever a change to the format would make older players misread a file.
	static constexpr int currentVersion = 1;
	/// For a file without the random state: far more draws than a long session makes; each
	/// restored draw costs about a microsecond, so a damaged count cannot stall the start for
	/// more than a second.
	static constexpr int mostDraws = 1 << 20;

	int version = currentVersion;
	int seed = 0;
	int draws = 0;
	/// The random source's state, empty when the file has none.
	std::vector<long> random;
	double fps = 60.0;
	int windowWidth = 0;
	int windowHeight = 0;
	std::string title;
	/// The file name of the program that recorded it, empty when the file does not say.
	std::string program;
	std::uint64_t cycles = 0;
	double lastStepTime = 0.0;

	/// The engine's state now, for a recording that starts with the next step.
	static ReplayHeader ofThisRun();
	/// Puts the engine in the recorded state: random source, step counter, previous step time
	/// and frame rate. The window size comes with the first step.
	void restore() const;
	/// Recorded by this game: the same program, or for files that do not name theirs, the same
	/// title. (A title changed in the settings is still the same game.)
	bool sameGame() const;

	Json::Value toJson() const;
	/// Reads a header line. False, with what is wrong in `problem`, for a line that is no
	/// replay header, of another version, or with a member of the wrong kind or out of range.
	bool read(const Json::Value& line, std::string& problem);
};
