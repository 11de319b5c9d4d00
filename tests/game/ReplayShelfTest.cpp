// The folder of kept rounds: names by date, time and score, and only the newest and the best
// are kept.
#include "ReplayShelf.h"
#include "core/Engine.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>

namespace {
namespace fs = std::filesystem;

/// The name of the round started on minute `minute` of a day, with `score`.
std::string roundName(int minute, int score, const std::string& suffix = "") {
	char stamp[32];
	std::snprintf(stamp, sizeof stamp, "2026-12-14_%02d-%02d-00", minute / 60, minute % 60);
	return std::string(stamp) + "_score" + std::to_string(score) + suffix + ".jsonl";
}

std::set<std::string> namesIn(const fs::path& folder) {
	std::set<std::string> names;
	for (const auto& entry : fs::directory_iterator(folder)) {
		names.insert(entry.path().filename().string());
	}
	return names;
}

class Shelf : public ::testing::Test {
protected:
	TempWorkDir dir;
	LogCapture log;
	ReplayShelf shelf{"data/replays"};

	/// A file written `minute` minutes into the day (by the clock's own count).
	void put(const std::string& name, int minute = 0) const {
		dir.write("data/replays/" + name, "x\n");
		fs::last_write_time(dir.path() / "data/replays" / name,
		                    fs::file_time_type::clock::now() - std::chrono::hours(24) + std::chrono::minutes(minute));
	}
};
} // namespace

TEST_F(Shelf, KeepsTheTwentyNewestAndTheFiveBest) {
	// Thirty rounds, one a minute, and a second one in the same second as minute 1's; the five
	// best are all older than the twenty newest.
	std::set<std::string> expected;
	for (int minute = 0; minute < 30; ++minute) {
		const int score = minute == 0   ? 300
		                  : minute == 3 ? 250
		                  : minute == 7 ? 240
		                  : minute == 8 ? 200
		                                : 10 * (minute % 5);
		put(roundName(minute, score), minute);
		if (minute >= 10 || score >= 200) {
			expected.insert(roundName(minute, score));
		}
	}
	put(roundName(1, 230, "_2"), 1);
	expected.insert(roundName(1, 230, "_2"));
	// Not kept rounds: a round cut short by a crash and a player's own file stay.
	put("2026-12-14_00-00-00_playing.jsonl");
	put("notes.txt");
	expected.insert("2026-12-14_00-00-00_playing.jsonl");
	expected.insert("notes.txt");

	const std::vector<std::string> deleted = shelf.prune();
	EXPECT_EQ(namesIn("data/replays"), expected);
	EXPECT_EQ(deleted.size(), 6u);
}

TEST_F(Shelf, AFinishedRoundIsRenamedByItsScoreWithoutWritingOverAnother) {
	const std::string recording = shelf.pathForNewRound();
	ASSERT_NE(recording.find("_playing.jsonl"), std::string::npos) << recording;
	dir.write(recording, "round\n");
	const std::string taken =
	    recording.substr(0, recording.size() - std::string("_playing.jsonl").size()) + "_score40.jsonl";
	dir.write(taken, "an earlier round\n");

	const std::string kept = shelf.keep(recording, 40);
	EXPECT_EQ(kept, taken.substr(0, taken.size() - 6) + "_2.jsonl");
	EXPECT_EQ(dir.read(kept), "round\n");
	EXPECT_EQ(dir.read(taken), "an earlier round\n");
	EXPECT_FALSE(fs::exists(recording));
}

TEST_F(Shelf, TheRoundJustKeptAndTheReplayInTheSettingsStayWhateverTheirNamesSay) {
	// The clock went back an hour (or the time zone changed) before the last round: by its name
	// it is the oldest of all.
	for (int minute = 60; minute < 85; ++minute) {
		put(roundName(minute, 10), minute);
	}
	put(roundName(0, 5), 90);
	// The replay the settings name, old and poor, may be the one playing.
	vesk::config.replay = "data/replays/" + roundName(60, 10);
	const std::vector<std::string> deleted = shelf.prune("data/replays/" + roundName(0, 5));
	vesk::config.replay.clear();
	const std::set<std::string> left = namesIn("data/replays");
	EXPECT_TRUE(left.contains(roundName(0, 5))) << "the round just finished";
	EXPECT_TRUE(left.contains(roundName(60, 10))) << "the replay the settings name";
	EXPECT_EQ(left.size(), 21u);
	EXPECT_EQ(deleted.size(), 5u);
}

TEST_F(Shelf, ASecondGameInTheSameSecondKeepsItsRoundUnderTheDocumentedName) {
	const std::string first = shelf.pathForNewRound();
	dir.write(first, "first\n");
	const std::string second = shelf.pathForNewRound();
	ASSERT_NE(second, first);
	dir.write(second, "second\n");
	const std::string kept = shelf.keep(second, 0);
	EXPECT_TRUE(std::regex_match(fs::path(kept).filename().string(),
	                             std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_score0(_\d+)?\.jsonl)")))
	    << kept;
}
