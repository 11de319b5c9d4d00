#pragma once

#include "core/ReplayHeader.h"
#include "input/InputSnapshot.h"

#include <cstddef>
#include <cstdint>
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
/// are handed back showing what is really held, and the frame rate and window size the replay
/// set are put back.
///
/// What it holds grows with the file, never with what its lines repeat: the text itself, the
/// step times and a few numbers per line. A line's changes are read again when its steps come.
///
/// While it lives, the game's controller readings come from the replay.
class ReplayPlayer {
public:
	/// The longest line a replay may have; the recorder's lines stay far below it.
	static constexpr std::size_t longestLine = 1u << 20;
	/// The largest step time, in seconds (some thirty years of play).
	static constexpr double largestTime = 1.0e9;
	/// Whether the machine has a controller in a slot: GLFW's answer unless a test replaces it.
	static std::function<bool(int slot)> controllerPresent;

	/// Reads and checks the replay at `path`. Null, after a warning naming the file and the line
	/// and saying that the game goes on without it, when it cannot be played.
	static std::unique_ptr<ReplayPlayer> open(const std::string& path, ReplaySpeed speed);
	/// The check on its own, for text already read: empty with the reason (its line number
	/// first) in `problem` when it is no playable replay. A replay without its closing line (a
	/// recording cut short by a crash) plays as far as it goes; `complete` tells.
	static std::optional<ReplayPlayer> read(std::string text, std::string& problem);

	ReplayPlayer(ReplayPlayer&&) = default;
	~ReplayPlayer();

	/// Every step has been fed.
	bool finished() const { return step >= times.size(); }
	/// The recorded time of the next step. Only before `finished`.
	double nextTime() const { return times[step]; }
	/// The devices show the next step's input; call after the step's live events are polled.
	void feedStep();
	/// Gives the devices back as they really are, the focus as the window has it now, and the
	/// frame rate and window size from before the replay. Called once the steps run out, or
	/// when the player is deleted before; later calls change nothing.
	void handBack();

	ReplayHeader header;
	ReplaySpeed speed = ReplaySpeed::Recorded;
	bool complete = false;
	std::string path;
	long long steps = 0;

private:
	ReplayPlayer() = default;

	/// A stretch of steps that saw the same input: where its text is and where its steps begin.
	struct Line {
		std::uint32_t begin;
		std::uint32_t length;
		std::uint32_t fileLine;
		std::uint32_t firstStep;
	};
	void start();
	/// Keeps the focus the live window reported since the last step, for the hand-back.
	void noteLiveFocus();
	/// The devices as the window system has them now, in place of what the replay showed.
	void showLiveDevices() const;

	std::string text;
	std::vector<Line> lines;
	std::vector<double> times;
	/// The line number of the first step that reads each controller, 0 for none.
	std::vector<std::size_t> controllerLines;
	std::size_t line = 0;
	std::size_t step = 0;
	/// What the devices showed at the step fed last.
	InputSnapshot shown;
	/// `open` made this the playing replay: it took the controller readings and will hand the
	/// devices back.
	bool started = false;
	bool handedBack = false;
	std::function<JoystickReading(int)> previousReader;
	/// What the replay changes and the hand-back puts back.
	double liveFps = 0.0;
	int liveWidth = 0;
	int liveHeight = 0;
	/// The focus as the live window last reported it.
	bool liveFocused = true;
	bool liveMouseActive = true;
};
