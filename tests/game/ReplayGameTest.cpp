// A round of the real game recorded as a person plays it, then played back from its replay:
// the same score, the same ending and the same pictures along the way, at the recorded speed
// and as fast as the loop goes.
#include "PoseGame.h"
#include "core/ReplayPlayer.h"
#include "core/ReplayRecorder.h"

#include <filesystem>
#include <map>

namespace {
namespace fs = std::filesystem;

/// Steps of the round, counted from the first recorded one, whose frames are compared.
const int comparedSteps[] = {1, 45, 130, 400, 700, 1000, 1500};

struct Round {
	float score = -1.0f;
	int ending = 0;
	long long steps = 0;
	std::map<long long, std::vector<unsigned char>> pictures;
};

class ReplayGame : public PoseGame, public ::testing::WithParamInterface<ReplaySpeed> {
protected:
	void SetUp() override {
		dir.linkAssets();
		writeConfig(20161, R"("recordReplays": true)");
		start();
	}

	void writeConfig(int seed, const std::string& extra) const {
		dir.write("data/config.json",
		          R"({"resolution": {"x": 256, "y": 256}, "fps": 60, "title": "Pose", "rngSeed": )" +
		              std::to_string(seed) + ", " + extra + "}");
	}

	/// Every frame of the recorded round is noted, those inside clicks and key taps too.
	void frame() override {
		PoseGame::frame();
		if (noting != nullptr && game->recording() != nullptr) {
			note(*noting, game->recording()->steps);
		}
	}

	MY_Scene_Base* shown() const { return dynamic_cast<MY_Scene_Base*>(game->currentScene); }

	/// Notes the score, the ending and, at the compared steps, the frame just drawn.
	void note(Round& round, long long step) const {
		if (MY_Scene_Main* main = play()) {
			round.score = main->score;
		}
		if (ending() != nullptr) {
			round.ending = ending()->ending;
		}
		round.steps = step;
		if (std::find(std::begin(comparedSteps), std::end(comparedSteps), step) != std::end(comparedSteps) &&
		    shown() != nullptr) {
			round.pictures[step] = framePixels(shown());
		}
	}

	/// A round as a person plays it: poses held with the mouse and with Space, a trip to the
	/// menu with Escape and back, poses struck for about half the flashes, and out of the
	/// ending with a click once it takes one.
	Round playRecordedRound() {
		Round round;
		noting = &round;
		startPlaying();
		bool posing = false;
		bool spacePose = false;
		int held = 0;
		int flashes = 0;
		for (int i = 0; i < 20000 && ending() == nullptr && !HasFatalFailure(); ++i) {
			MY_Scene_Main* main = play();
			if (i == 120) {
				tapKey(GLFW_KEY_ESCAPE);
				frames(20);
				click();
				main = play();
			}
			if (main != nullptr && !posing && aboutToFlash(main) && ++flashes % 2 == 0) {
				spacePose = flashes % 4 == 0;
				spacePose ? keyboard().keyDownListener(GLFW_KEY_SPACE) : press();
				posing = true;
				held = 0;
			} else if (posing && main != nullptr && ((main->whiteout > 0.0f && !aboutToFlash(main)) || ++held > 50)) {
				spacePose ? keyboard().keyUpListener(GLFW_KEY_SPACE) : release();
				posing = false;
			}
			frame();
		}
		EXPECT_NE(ending(), nullptr) << "the round ends";
		frames(60);
		click();
		frame();
		noting = nullptr;
		return round;
	}

	/// The one replay the recorded round left.
	std::string keptReplay() const {
		std::vector<std::string> kept;
		for (const auto& entry : fs::directory_iterator(dir.path() / "data/replays")) {
			kept.push_back(entry.path().filename().string());
		}
		EXPECT_EQ(kept.size(), 1u) << "one finished round, one replay";
		return kept.empty() ? "" : "data/replays/" + kept.front();
	}

	Round* noting = nullptr;
};
} // namespace

TEST_P(ReplayGame, PlaysTheRecordedRoundBackToTheSameEndingAndPictures) {
	const Round recorded = playRecordedRound();
	ASSERT_GT(recorded.score, 0.0f);
	ASSERT_GT(recorded.ending, 0);
	const std::string replay = keptReplay();
	EXPECT_NE(replay.find("_score" + std::to_string(static_cast<int>(recorded.score)) + ".jsonl"), std::string::npos)
	    << replay;
	stop();

	const bool fastest = GetParam() == ReplaySpeed::Fastest;
	// Another seed in the settings: the replay brings its own.
	writeConfig(7, R"("replay": ")" + replay + R"(", "replaySpeed": ")" + (fastest ? "fastest" : "recorded") + "\"");
	// The player's record as the recorded round found it: a new player's, whom the round taught.
	fs::remove(dir.path() / "data/player.json");
	launch();
	ASSERT_TRUE(game->replaying());
	EXPECT_EQ(game->currentSceneKey, "main") << "a replay starts in its round";
	Round played;
	for (long long step = 1; step <= recorded.steps && !HasFatalFailure(); ++step) {
		if (fastest) {
			// The clock stands still: every pass must make the next frame.
			ASSERT_TRUE(makeFrameWithoutTime()) << "step " << step;
		} else {
			frame();
		}
		note(played, step);
	}
	EXPECT_EQ(played.score, recorded.score);
	EXPECT_EQ(played.ending, recorded.ending);
	ASSERT_EQ(played.pictures.size(), recorded.pictures.size());
	for (const auto& [step, picture] : recorded.pictures) {
		EXPECT_TRUE(played.pictures[step] == picture) << "the frame of step " << step << " differs";
	}
	EXPECT_TRUE(fs::exists(dir.path() / replay)) << "the replay played is left as it was";
	EXPECT_FALSE(fs::exists(dir.path() / "data/player.json")) << "a replay never changes the player's record";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReplayGame, ::testing::Values(ReplaySpeed::Recorded, ReplaySpeed::Fastest),
                         [](const ::testing::TestParamInfo<ReplaySpeed>& info) {
	                         return info.param == ReplaySpeed::Fastest ? "AsFastAsPossible" : "AtTheRecordedSpeed";
                         });
