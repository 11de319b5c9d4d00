// The real game records a round played as a person plays it (clicks held, Space, Escape to the
// menu and back, full screen and back) and plays it back from the replay it kept: the same
// ending, seen in the screenshot the player took of it, which the replay takes again.
#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"
#include "support/VirtualDisplay.h"
#include "support/WindowKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path pose = fs::path(NIMBREL_DIST_DIR) / "pose";

std::vector<fs::path> filesIn(const fs::path& folder) {
	std::vector<fs::path> files;
	std::error_code error;
	for (const auto& entry : fs::directory_iterator(folder, error)) {
		files.push_back(entry.path());
	}
	return files;
}

/// Waits up to `timeout` for the game to say `text`, acting `meanwhile` between looks.
template <typename Action>
bool actUntilSaid(ChildProcess& game, const std::string& text, std::chrono::seconds timeout, Action meanwhile) {
	const auto end = std::chrono::steady_clock::now() + timeout;
	for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn) {
		if (game.waitForOutput(text, 0s)) {
			return true;
		}
		meanwhile(turn);
	}
	return false;
}

class PoseReplay : public ::testing::Test {
protected:
	TempWorkDir dir;
	VirtualDisplay display;

	void SetUp() override {
		dir.linkAssets();
		ASSERT_FALSE(display.name().empty()) << "no display of its own";
	}
	void configure(const std::string& extra) const {
		dir.write("data/config.json",
		          R"({"resolution": {"x": 128, "y": 128}, "title": "Pose", "recordReplays": true)" + extra + "}");
	}
};
} // namespace

TEST_F(PoseReplay, ARoundPlayedByAPersonPlaysBackToTheSameEnding) {
	configure("");
	{
		ChildProcess game(pose, dir.path(), {"DISPLAY=" + display.name()});
		WindowKeys player(display.name());
		ASSERT_TRUE(player.findWindow("Pose", 60s)) << game.output();
		std::this_thread::sleep_for(1500ms);
		player.click(300ms);
		const bool ended = actUntilSaid(game, "newSceneKey: gameover", 150s, [&](int turn) {
			switch (turn % 4) {
			case 0:
				player.hold(XK_space, 900ms);
				break;
			case 1:
				player.click(700ms);
				break;
			case 2:
				if (turn == 2) {
					player.tap(XK_Escape);
					std::this_thread::sleep_for(600ms);
					player.click();
				}
				break;
			default:
				if (turn == 3 || turn == 7) {
					player.tap(XK_F11);
					player.findWindow("Pose", 30s);
				}
				std::this_thread::sleep_for(500ms);
			}
		});
		ASSERT_TRUE(ended) << game.output();
		std::this_thread::sleep_for(1500ms);
		player.tap(XK_F12);
		std::this_thread::sleep_for(500ms);
		player.click();
		std::this_thread::sleep_for(1000ms);
		game.signal(SIGTERM);
		ASSERT_EQ(game.wait(60s), 0) << game.output();
	}
	const std::vector<fs::path> kept = filesIn(dir.path() / "data/replays");
	ASSERT_EQ(kept.size(), 1u) << "one finished round, one replay";
	EXPECT_TRUE(
	    std::regex_match(kept[0].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_score\d+\.jsonl)")))
	    << kept[0];
	const std::vector<fs::path> shots = filesIn(dir.path() / "data/screenshots");
	ASSERT_EQ(shots.size(), 1u) << "the player's picture of the ending";
	const std::string endingShot = dir.read(fs::relative(shots[0], dir.path()).string());
	fs::remove(shots[0]);
	const std::string replay = dir.read("data/replays/" + kept[0].filename().string());

	// As fast as it goes, with the step times the round had.
	configure(R"(, "replaySpeed": "fastest", "replay": "data/replays/)" + kept[0].filename().string() + "\"");
	// The player's record as the recorded round found it: a new player's, whom the round taught.
	fs::remove(dir.path() / "data/player.json");
	{
		ChildProcess game(pose, dir.path(), {"DISPLAY=" + display.name()});
		WindowKeys meddler(display.name());
		ASSERT_TRUE(meddler.findWindow("Pose", 60s)) << game.output();
		// Live input while the replay plays changes nothing.
		const bool played = actUntilSaid(game, "played to its end", 120s, [&](int turn) {
			if (turn % 3 == 0) {
				meddler.tap(XK_Escape);
			} else {
				meddler.click(400ms);
			}
			meddler.findWindow("Pose", 5s);
		});
		ASSERT_TRUE(played) << game.output();
		game.signal(SIGTERM);
		ASSERT_EQ(game.wait(60s), 0) << game.output();
	}
	const std::vector<fs::path> replayedShots = filesIn(dir.path() / "data/screenshots");
	ASSERT_EQ(replayedShots.size(), 1u) << "the replay presses F12 where the player did";
	EXPECT_TRUE(dir.read(fs::relative(replayedShots[0], dir.path()).string()) == endingShot)
	    << "the replayed ending differs from the recorded one";
	EXPECT_EQ(filesIn(dir.path() / "data/replays").size(), 1u) << "nothing is recorded while a replay plays";
	EXPECT_EQ(dir.read("data/replays/" + kept[0].filename().string()), replay);
}

namespace {
/// A round of `holdSteps` steps with Space held from the second step, then a click: long enough
/// for the round to end, so the click leaves the ending for the title, as every kept round ends.
/// Its times run on from 600 s, a recording made after ten minutes on the title.
std::string roundEndingOnTheTitle(int holdSteps) {
	std::string text =
	    R"({"format":"Nimbrel replay","version":1,"seed":5,"draws":0,"fps":60,"window":[128,128],"title":"Pose",)"
	    R"("cycles":1000,"lastStepTime":600})"
	    "\n";
	int step = 0;
	const auto times = [&step](int count) {
		std::string list;
		for (int i = 0; i < count; ++i) {
			list += (i > 0 ? "," : "") + std::to_string(600.0 + ++step / 60.0);
		}
		return "\"t\":[" + list + "]";
	};
	text += "{" + times(1) + R"(,"buttonsJustUp":[0]})" + "\n";
	text += "{" + times(1) + R"(,"buttonsJustUp":[],"keys":[32],"keysJustDown":[32]})" + "\n";
	text += "{" + times(1000) + R"(,"keysJustDown":[]})" + "\n";
	for (int done = 1000; done < holdSteps; done += 1000) {
		text += "{" + times(1000) + "}\n";
	}
	text += "{" + times(1) + R"(,"buttons":[0],"buttonsJustDown":[0]})" + "\n";
	text += "{" + times(1) + R"(,"buttons":[],"buttonsJustDown":[],"buttonsJustUp":[0],"keys":[],"keysJustUp":[32]})" +
	        "\n";
	text += "{" + times(10) + R"(,"buttonsJustUp":[],"keysJustUp":[]})" + "\n";
	return text + "{\"end\":" + std::to_string(step) + "}\n";
}

/// Width and height of a TGA picture.
std::pair<int, int> tgaSize(const std::string& picture) {
	const auto byte = [&picture](std::size_t at) { return static_cast<unsigned char>(picture.at(at)); };
	return {byte(12) | byte(13) << 8, byte(14) | byte(15) << 8};
}
} // namespace

TEST_F(PoseReplay, AfterAReplayEndingOnTheTitleTheGameIsThePlayersAsConfigured) {
	dir.write("data/replays/ten minutes in.jsonl", roundEndingOnTheTitle(6000));
	dir.write("data/config.json", R"({"resolution": {"x": 160, "y": 160}, "fps": 20, "title": "Pose", )"
	                              R"("replaySpeed": "fastest", "replay": "data/replays/ten minutes in.jsonl"})");
	ChildProcess game(pose, dir.path(), {"DISPLAY=" + display.name()});
	WindowKeys player(display.name());
	ASSERT_TRUE(player.findWindow("Pose", 60s)) << game.output();
	ASSERT_TRUE(game.waitForOutput("played to its end", 180s)) << game.output();
	ASSERT_NE(game.output().find("newSceneKey: menu"), std::string::npos) << "the replay ends on the title";
	const std::size_t handedBack = game.output().size();
	// The title takes the player's Space once its half second has passed.
	std::this_thread::sleep_for(1500ms);
	player.tap(XK_space);
	EXPECT_TRUE(game.waitForOutput("newSceneKey: main", 20s)) << game.output().substr(handedBack);
	// The replay's frame rate (60) and window size were its own: the settings' (20) come back.
	player.tap(XK_F12);
	std::this_thread::sleep_for(2500ms);
	game.signal(SIGTERM);
	ASSERT_EQ(game.wait(60s), 0) << game.output();
	const std::string live = game.output().substr(handedBack);
	const std::regex fpsLine(R"((\d+)FPS)");
	int fpsLines = 0;
	for (auto line = std::sregex_iterator(live.begin(), live.end(), fpsLine); line != std::sregex_iterator(); ++line) {
		// The first second still counts the replay's frames.
		if (++fpsLines == 1) {
			continue;
		}
		EXPECT_LE(std::stoi((*line)[1].str()), 30) << live;
	}
	EXPECT_GT(fpsLines, 1) << live;
	const std::vector<fs::path> shots = filesIn(dir.path() / "data/screenshots");
	ASSERT_EQ(shots.size(), 1u) << live;
	EXPECT_EQ(tgaSize(dir.read(fs::relative(shots[0], dir.path()).string())), std::make_pair(160, 160));
}
