#pragma once

#include <string>
#include <vector>

/// The folder of kept games, "data/replays". A round is recorded under a name that says it is
/// still being played and, once it ends, renamed to its start's date and time and its score:
/// "2026-12-14_10-42-36_score120.jsonl". Only the 20 newest and the 5 best are kept; files of
/// other names (a round cut short by a crash, anything a player put there) are left alone.
class ReplayShelf {
public:
	static constexpr int newestKept = 20;
	static constexpr int bestKept = 5;

	explicit ReplayShelf(std::string folder = "data/replays");

	/// A free path for the recording of a round that starts now ("..._playing.jsonl").
	std::string pathForNewRound() const;
	/// The kept replay's path for a round recorded into `recording` that scored `score`; the
	/// recording is renamed there. Empty, after a warning, when it cannot be renamed.
	std::string keep(const std::string& recording, int score) const;
	/// Deletes the kept replays that are neither among the newest nor among the best. Newest
	/// goes by when each was written (the clock's own count, which no time-zone change moves),
	/// and `justKept` (a path, "" for none) stays whatever the clock says; so does the replay the
	/// settings name, which may be playing. Returns the names deleted.
	std::vector<std::string> prune(const std::string& justKept = "") const;

	const std::string folder;
};
