#pragma once

#include <cstdint>
#include <string>

namespace Json {
class Value;
}

/// The first line of a replay: what a run needs besides its steps to come out the same. The
/// random source is restored by replaying its seed and the draws made since; the step counter
/// and the previous step's time continue where the recorded run had them, because the game
/// reads both.
struct ReplayHeader {
	/// Raised whenever a change to the format would make older players misread a file.
	static constexpr int currentVersion = 1;
	/// Far more draws than a long session makes; each restored draw costs about a microsecond,
	/// so a damaged count cannot stall the start for more than a second.
	static constexpr int mostDraws = 1 << 20;

	int version = currentVersion;
	int seed = 0;
	int draws = 0;
	double fps = 60.0;
	int windowWidth = 0;
	int windowHeight = 0;
	std::string title;
	std::uint64_t cycles = 0;
	double lastStepTime = 0.0;

	/// The engine's state now, for a recording that starts with the next step.
	static ReplayHeader ofThisRun();
	/// Puts the engine in the recorded state: random source, step counter, previous step time
	/// and frame rate. The window size comes with the first step.
	void restore() const;

	Json::Value toJson() const;
	/// Reads a header line. False, with what is wrong in `problem`, for a line that is no
	/// replay header, of another version, or with a member of the wrong kind.
	bool read(const Json::Value& line, std::string& problem);
};
