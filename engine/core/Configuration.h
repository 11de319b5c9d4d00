#pragma once

#include <map>
#include <string>

/// The machine-local settings kept in "data/config.json". Read once at start-up; the file
/// is written only when it is missing, so run-time changes (full screen, the clamped
/// monitor, the 90 % window size) never reach it.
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
	std::string title = "Untitled";
	bool useLibOVR = false;
	bool nodeCounting = false;
	/// Gain per sound category; "master" is the master gain.
	std::map<std::string, float> gain;

	/// Fills the record from the file, writing a default file first when there is none.
	/// A file that is not a JSON object stops the program with "JSON parse failed: ..."; an
	/// "fps" of 0 or below (null included) stops it too, since it gives no frame period.
	void load(const std::string& path);
	void save(const std::string& path) const;
};
