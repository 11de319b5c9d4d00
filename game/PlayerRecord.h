#pragma once

#include <string>

/// What Pose keeps of its player between runs, in the game's data folder: the best score, how
/// many rounds were begun, and whether a pose ever caught a flash (until then, and for the
/// first few rounds only, the game shows how to play).
///
/// The file is the player's, so it is never written over blindly: it is replaced whole
/// through a temporary file, a write that fails (a full disk) is warned about and play goes
/// on, and a file that cannot be read is moved aside under a free name, with one warning,
/// before a new record begins. Something that is no file at all (a folder, a pipe) is left
/// where it is and nothing is kept in that run.
class PlayerRecord {
public:
	static constexpr const char* defaultPath = "data/player.json";
	/// Rounds in which the hint may show, while no flash was caught yet.
	static constexpr int teachingRounds = 2;

	explicit PlayerRecord(std::string path = defaultPath);

	/// Reads the file; a missing one is a new player.
	void load();
	/// A round begins: counted, and kept.
	void roundBegun();
	/// A pose caught a flash (kept with the round's score).
	void flashCaught();
	/// The round ended with `score`: kept with the best of the scores so far. True when the
	/// score beat the best before it.
	bool roundEnded(int score);
	/// Whether the round being played should show the player how to pose.
	bool teaches() const;

	int best = 0;
	int rounds = 0;
	bool caught = false;
	const std::string path;

private:
	void save();
	/// False once the place of the file holds something that is no file: nothing is kept then.
	bool writable = true;
	/// A failed write is said once: every round would fail the same way.
	bool writeWarned = false;
};
