#pragma once

#include "core/ReplayHeader.h"
#include "input/InputSnapshot.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// How fast a replay plays: at the frame rate it was recorded at, or a frame at every pass of
/// the loop, as fast as the machine goes. Either way every step sees its recorded time.
enum class ReplaySpeed { Recorded, Fastest };

/// Plays a replay: step by step, the devices show what they showed in the recorded run, and
/// the steps take their recorded times. The whole file is read and checked before the first
/// step, so a damaged replay never starts. Live input goes on arriving meanwhile and is
/// overwritten at every step; when the steps run out, or the player is deleted, the devices
/// are handed back with nothing held.
///
/// While it lives, the game's controller readings come from the replay.
class ReplayPlayer {
public:
	/// Reads and checks the replay at `path`. Null, after a warning naming the file and the line
	/// and saying that the game goes on without it, when it cannot be played.
	static std::unique_ptr<ReplayPlayer> open(const std::string& path, ReplaySpeed speed);
	/// The check on its own, for text already read: empty with the reason (its line number
	/// first) in `problem` when it is no playable replay. A replay without its closing line (a
	/// recording cut short by a crash) plays as far as it goes; `complete` tells.
	static std::optional<ReplayPlayer> read(const std::string& text, std::string& problem);

	ReplayPlayer(ReplayPlayer&&) = default;
	~ReplayPlayer();

	/// Every step has been fed.
	bool finished() const { return line >= lines.size(); }
	/// The recorded time of the next step. Only before `finished`.
	double nextTime() const { return lines[line].times[timeInLine]; }
	/// The devices show the next step's input; call after the step's live events are polled.
	void feedStep();
	/// Releases everything the replay holds down and gives the focus back as the window has it
	/// now. Called once the steps run out; later calls change nothing.
	void handBack();

	ReplayHeader header;
	ReplaySpeed speed = ReplaySpeed::Recorded;
	bool complete = false;
	std::string path;
	long long steps = 0;

private:
	ReplayPlayer() = default;

	/// A stretch of steps that saw the same input.
	struct Line {
		std::vector<double> times;
		InputSnapshot input;
	};
	/// The line number (from 1) of the first controller this machine lacks, or 0.
	std::size_t missingController(int& slot) const;
	void start();
	/// Keeps the focus the live window reported since the last step, for the hand-back.
	void noteLiveFocus();

	std::vector<Line> lines;
	/// Line numbers in the file, for messages.
	std::vector<std::size_t> fileLines;
	std::size_t line = 0;
	std::size_t timeInLine = 0;
	/// `open` made this the playing replay: it took the controller readings and will hand the
	/// devices back.
	bool started = false;
	bool handedBack = false;
	std::function<JoystickReading(int)> previousReader;
	/// The focus as the live window last reported it, and what the replay showed last.
	bool liveFocused = true;
	bool liveMouseActive = true;
	bool shownFocused = true;
	bool shownMouseActive = true;
};
