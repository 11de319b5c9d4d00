#pragma once

#include <map>
#include <string>

namespace Json {
class Value;
}

/// The machine-local settings kept in "data/config.json". Read once at start-up; the file
/// is written only when it is missing, so run-time changes (full screen, the clamped
/// monitor, the 90 % window size) never reach it.
///
/// A game sets its own defaults in `vesk::config` before start-up (`resolution`, `title`,
/// `fullscreen`, ...): a missing file is written from them, and a file that is there wins.
class Configuration {
public:
	struct Resolution {
		int x = 0;
		int y = 0;
	};

	bool fullscreen = false;
	Resolution resolution;
	double fps = 0.0;
	int rngSeed = 0;
	int monitor = 0;
	/// The window's title. A game may name itself here before the settings are loaded: a first
	/// run then writes its name, and a file without a title keeps it.
	std::string title = "Untitled";
	bool useLibOVR = false;
	bool nodeCounting = false;
	/// A replay to play from the first step ("" for none), and how fast: "recorded" or "fastest".
	std::string replay;
	std::string replaySpeed = "recorded";
	/// Keep replays of the game in "data/replays".
	bool recordReplays = false;
	/// The buffer swap waits for the display's refresh.
	bool vsync = false;
	/// Gain per sound category; "master" is the master gain.
	std::map<std::string, float> gain;

	/// Fills the record from the file, writing a default file first when nothing is at the
	/// path. A file that cannot be read or is not a JSON object stops the program with a
	/// message naming it, and so do a "resolution" that is not two numbers and an "fps" below 1.
	/// A default file that cannot be written completely is a warning: the defaults are used.
	void load(const std::string& path);
	/// Writes the record as JSON, replacing the file only once every byte is written. False
	/// after an error (the file cannot be created) or a warning (the write failed).
	bool save(const std::string& path) const;

private:
	void setDefaultGains();
	/// False, after an error naming the member, unless `member` is null or an object whose
	/// "x" and "y" are numbers (or null) in the range of int.
	bool readResolution(const Json::Value& member, const std::string& path);
	/// The default gains, then those of a "gain" object (null for none); false, after an error,
	/// for anything else or a gain that is not a number.
	bool readGains(const Json::Value& root, const std::string& path);
	/// A negative gain becomes 0; a category no sound of the engine uses is kept, with a warning.
	void checkGain(const std::string& category, const std::string& path);
};
