// A scripted player strikes a pose just before a photographer fires and relaxes after the
// flash, until it has caught as many flashes as it wants; then it lets every flash go. How
// many it catches decides the ending, and catching 31 proves the best one can be earned.
#include "PoseGame.h"
#include "core/Timeout.h"

#include <algorithm>

namespace {
struct Plan {
	int catches;
	int ending;
};

class ScriptedPlayer : public PoseGame, public ::testing::WithParamInterface<Plan> {
protected:
	/// Plays until the ending shows; the ending, or 0 when the game did not end.
	int play(int wantedCatches) {
		MY_Scene_Main* main = startPlaying();
		if (main == nullptr) {
			return 0;
		}
		bool posing = false;
		int held = 0;
		for (int i = 0; i < 40000 && game->currentSceneKey == "main" && !HasFatalFailure(); ++i) {
			const bool wanted = main->score < 10.0f * static_cast<float>(wantedCatches);
			if (!posing && wanted && aboutToFlash(main)) {
				press();
				posing = true;
				held = 0;
			} else if (posing && ((main->whiteout > 0.0f && !aboutToFlash(main)) || ++held > 60)) {
				release();
				posing = false;
			}
			finalScore = main->score;
			frame();
		}
		return ending() != nullptr ? ending()->ending : 0;
	}
	float finalScore = -1.0f;
};
} // namespace

TEST_P(ScriptedPlayer, HowManyFlashesItCatchesDecidesTheEnding) {
	const Plan plan = GetParam();
	EXPECT_EQ(play(plan.catches), plan.ending) << "final score " << finalScore;
	EXPECT_EQ(finalScore, 10.0f * static_cast<float>(plan.catches));
}

INSTANTIATE_TEST_SUITE_P(EveryEnding, ScriptedPlayer,
                         ::testing::Values(Plan{0, 1}, Plan{6, 2}, Plan{13, 3}, Plan{21, 4}, Plan{31, 5}),
                         [](const ::testing::TestParamInfo<Plan>& info) {
	                         return "Ending" + std::to_string(info.param.ending);
                         });
