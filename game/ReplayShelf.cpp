#include "ReplayShelf.h"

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
};
} // namespace

ReplayShelf::ReplayShelf(std::string folder) : folder(std::move(folder)) {
}

std::string ReplayShelf::pathForNewRound() const {
	platform::createFolder(folder);
	return folder + "/" + vesk::unusedName(folder + "/", Game::localTimestamp() + playingSuffix, extension);
}

std::string ReplayShelf::keep(const std::string& recording, int score) const {
	std::string stem = fs::path(recording).stem().string();
	if (stem.ends_with(playingSuffix)) {
		stem.resize(stem.size() - std::string(playingSuffix).size());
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

std::vector<std::string> ReplayShelf::prune() const {
	static const std::regex keptName(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_score(\d{1,9})(_\d+)?\.jsonl)");
	std::vector<Kept> kept;
	std::error_code error;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
		std::smatch match;
		const std::string name = entry.path().filename().string();
		if (entry.is_regular_file(error) && std::regex_match(name, match, keptName)) {
			kept.push_back({name, std::stoll(match[1].str())});
		}
	}
	std::set<std::string> keep;
	// Names begin with the date and time, so the newest sort last.
	std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.name > b.name; });
	for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(newestKept); ++i) {
		keep.insert(kept[i].name);
	}
	// Among equal scores the newer stays: stable after the sort by name above.
	std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.score > b.score; });
	for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(bestKept); ++i) {
		keep.insert(kept[i].name);
	}
	std::vector<std::string> deleted;
	for (const Kept& replay : kept) {
		if (!keep.contains(replay.name) && fs::remove(folder + "/" + replay.name, error)) {
			deleted.push_back(replay.name);
		}
	}
	return deleted;
}
