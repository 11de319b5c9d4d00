/*
 * Names, renames and thins out the replay files in one folder. `pathForNewRound` gives a recording
 * its "_playing" name, `keep` renames it by start time and score when the round ends, and `prune`
 * deletes the kept names that fall outside the newest and best counts. Only names matching the
 * kept pattern are ever pruned.
 */
#include "ReplayShelf.h"

#include "core/Engine.h"
#include "core/Files.h"
#include "core/Game.h"
#include "core/Log.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* playingSuffix = "_playing";
constexpr const char* extension = ".jsonl";

struct Kept {
	std::string name;
	long long score;
	fs::file_time_type written;
};
} // namespace

ReplayShelf::ReplayShelf(std::string folder) : folder(std::move(folder)) {
}

std::string ReplayShelf::pathForNewRound() const {
	// Made here, so the first round can record before any replay exists.
	platform::createFolder(folder);
	return folder + "/" + vesk::unusedName(folder + "/", Game::localTimestamp() + playingSuffix, extension);
}

std::string ReplayShelf::keep(const std::string& recording, int score) const {
	// "..._playing.jsonl", or "..._playing_2.jsonl" for a second game that began a round in the
	// same second: either keeps the date and time and drops the rest.
	std::string stem = fs::path(recording).stem().string();
	if (const std::size_t playing = stem.rfind(playingSuffix); playing != std::string::npos) {
		const std::string after = stem.substr(playing + std::string(playingSuffix).size());
		// For example, "X_playing_2" gives after "_2", which matches, so the stem becomes "X"; a
		// stem like "X_playingfoo" is left whole.
		if (after.empty() || std::regex_match(after, std::regex(R"(_\d+)"))) {
			stem.resize(playing);
		}
	}
	const std::string kept =
	    folder + "/" + vesk::unusedName(folder + "/", stem + "_score" + std::to_string(score), extension);
	std::error_code error;
	fs::rename(recording, kept, error);
	if (error) {
		Log::warn("Replay \"" + recording + "\" could not be kept as \"" + kept + "\": " + error.message());
		return "";
	}
	Log::info("Replay kept as \"" + kept + "\"");
	return kept;
}

std::vector<std::string> ReplayShelf::prune(const std::string& justKept) const {
	// Up to nine score digits, so std::stoll cannot overflow; the optional "_N" allows a name that
	// `unusedName` made distinct.
	static const std::regex keptName(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_score(\d{1,9})(_\d+)?\.jsonl)");
	std::vector<Kept> kept;
	std::error_code error;
	const auto same = [](const fs::path& a, const std::string& b) {
		std::error_code ignored;
		// A path that cannot be compared counts as different, and an empty one never matches.
		return !b.empty() && fs::equivalent(a, b, ignored);
	};
	std::set<std::string> keep;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
		std::smatch match;
		const std::string name = entry.path().filename().string();
		if (entry.is_regular_file(error) && std::regex_match(name, match, keptName)) {
			kept.push_back({name, std::stoll(match[1].str()), entry.last_write_time(error)});
			if (same(entry.path(), justKept) || same(entry.path(), vesk::config.replay)) {
				keep.insert(name);
			}
		}
	}
	std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
		// Newest first; files written at the same instant are ordered by name so the choice is
		// repeatable.
		return a.written != b.written ? a.written > b.written : a.name > b.name;
	});
	// With 30 matching files, the 20 newest stay, plus up to 5 best from the rest, plus `justKept`
	// and the configured replay.
	for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(newestKept); ++i) {
		keep.insert(kept[i].name);
	}
	// Among equal scores the newer stays: stable after the sort by age above.
	std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.score > b.score; });
	for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(bestKept); ++i) {
		keep.insert(kept[i].name);
	}
	std::vector<std::string> deleted;
	for (const Kept& replay : kept) {
		// A file that cannot be removed stays and is left out of the returned list.
		if (!keep.contains(replay.name) && fs::remove(folder + "/" + replay.name, error)) {
			deleted.push_back(replay.name);
		}
	}
	return deleted;
}
