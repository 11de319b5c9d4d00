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
/// may bring changes, the others brought none, so a player who holds still costs one line.
/// Lines reach the disk at least once a second, so a crash loses at most the last second;
/// `finish` adds the closing line that tells a complete replay from a cut one.
///
/// While it lives, every controller reading the game makes is noted for the step it belongs to.
class ReplayRecorder {
public:
	/// Makes the file and writes the header. Null, after a warning, when it cannot be made.
	static std::unique_ptr<ReplayRecorder> create(const std::string& path, const ReplayHeader& header);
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

private:
	ReplayRecorder(const std::string& path, std::ofstream file);

	void noteJoystick(int slot, const JoystickReading& reading);
	/// The step being made is complete: it joins the pending line or starts the next one.
	void closeStep();
	void writePendingLine();
	void writeLine(const Json::Value& line);

	std::ofstream file;
	bool open = true;
	bool failed = false;
	bool stepOpen = false;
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
