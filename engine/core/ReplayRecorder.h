#pragma once

#include "core/ReplayHeader.h"
#include "input/InputSnapshot.h"

#include <json/value.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Writes a replay as the game runs: the header, then for every update step its time and what
/// its devices showed, one JSON object per line. A line holds a stretch of steps: the first
/// may bring changes, the others brought none, so a player who holds still costs one line (up
/// to `stepsPerLine` steps). Lines reach the disk at least once a second, so a crash loses at
/// most the last second; `finish` adds the closing line that tells a complete replay from a
/// cut one. A recording that reaches the largest file a replay may be ends there, complete,
/// with a warning: every file it writes plays back.
///
/// While it lives, every controller reading the game makes is noted for the step it belongs to.
class ReplayRecorder {
public:
	/// The most steps one line holds, which keeps every line far below what a player reads.
	static constexpr std::size_t stepsPerLine = 1024;

	/// Makes the file and writes the header. Null, after a warning, when it cannot be made.
	static std::unique_ptr<ReplayRecorder> create(const std::string& path, const ReplayHeader& header);
	/// Makes the file; the header follows with `writeHeader`, at the boundary of the first step
	/// recorded, so that whatever the game does until then (random draws, most of all) is part
	/// of the state the replay starts from.
	static std::unique_ptr<ReplayRecorder> create(const std::string& path);
	/// Writes the header, once, before the first step.
	void writeHeader(const ReplayHeader& header);
	bool hasHeader() const { return headerWritten; }
	~ReplayRecorder();
	ReplayRecorder(const ReplayRecorder&) = delete;
	ReplayRecorder& operator=(const ReplayRecorder&) = delete;

	/// A new step begins at clock reading `time` with the devices showing `input`.
	void recordStep(double time, const InputSnapshot& input);
	/// Closes the last step, writes what is pending and the closing line and closes the file.
	/// Whether every byte of the replay was written; later calls change nothing.
	bool finish();

	const std::string path;
	/// Steps recorded so far.
	long long steps = 0;
	/// The largest file it writes, the largest a player reads unless a test makes it smaller.
	std::size_t largestFile;

private:
	ReplayRecorder(const std::string& path, std::ofstream file);

	void noteJoystick(int slot, const JoystickReading& reading);
	/// The step being made is complete: it joins the pending line or starts the next one.
	void closeStep();
	void writePendingLine();
	/// Whether the line was written (not when the file is full or failed).
	bool writeLine(const Json::Value& line);

	std::ofstream file;
	bool open = true;
	bool failed = false;
	bool stepOpen = false;
	bool headerWritten = false;
	/// The file reached `largestFile`: nothing more but the closing line is written.
	bool full = false;
	std::size_t bytesWritten = 0;
	/// Steps in the lines written.
	long long stepsWritten = 0;
	double stepTime = 0.0;
	/// What the devices showed in the step being made, and in the last step written.
	InputSnapshot current;
	InputSnapshot previous;
	std::vector<double> pendingTimes;
	/// The changes the pending line's first step brought.
	Json::Value pendingChanges;
	std::chrono::steady_clock::time_point lastFlush;
	std::function<JoystickReading(int)> previousReader;
};
