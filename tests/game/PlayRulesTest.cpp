// The rules of the play scene: the energy drain, poses, caught and missed flashes, the
// photographers' walk across the frame and the end of the game.
#include "PoseGame.h"

#include <algorithm>
#include <cfloat>

using PlayRules = PoseGame;

TEST_F(PlayRules, WithoutInputTheEnergyLastsAboutTenThousandFramesAndEndsBadly) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// No catches are possible without posing, so the score stays 0 and the drain 0.01.
	const float start = main->energy;
	frame();
	EXPECT_NEAR(start - main->energy, 0.01f, 1e-4f);
	const int lasted = framesUntil([this] { return game->currentSceneKey == "gameover"; }, 11000);
	EXPECT_NEAR(lasted, 10000, 60);
	ASSERT_NE(ending(), nullptr);
	EXPECT_EQ(ending()->ending, 1);
	EXPECT_EQ(play(), nullptr) << "the play scene is deleted when the ending begins";
}

TEST_F(PlayRules, HoldingAPoseDrainsATenthPerFrameAndReleasingStopsIt) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	keyboard().keyDownListener(GLFW_KEY_SPACE);
	frame();
	EXPECT_TRUE(main->posing);
	const float held = main->energy;
	frames(10);
	EXPECT_NEAR(held - main->energy, 1.0f, 1e-3f);
	keyboard().keyUpListener(GLFW_KEY_SPACE);
	frame();
	EXPECT_FALSE(main->posing);
	EXPECT_EQ(main->redout, -0.75f) << "set to -1 and decayed once";
	const float relaxed = main->energy;
	frames(10);
	EXPECT_NEAR(relaxed - main->energy, 0.1f, 1e-3f);
}

TEST_F(PlayRules, APressAndAReleaseInOneFrameStartAPoseThatLastsUntilTheNextRelease) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// The input layer forgets a press of a button released in the same frame, so the two
	// come from the two pose controls: Space let go while the mouse button goes down.
	keyboard().keyDownListener(GLFW_KEY_SPACE);
	frame();
	ASSERT_TRUE(main->posing);
	keyboard().keyUpListener(GLFW_KEY_SPACE);
	press();
	frame();
	EXPECT_TRUE(main->posing) << "only the press counts";
	EXPECT_EQ(main->redout, 0.75f);
	frames(5);
	EXPECT_TRUE(main->posing);
	release();
	frame();
	EXPECT_FALSE(main->posing);
}

TEST_F(PlayRules, ACaughtFlashScoresTenAndGivesTenEnergyUpToTheFull) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	ASSERT_FALSE(main->peeps.empty()) << "the first photographer comes in the first frame";
	Peep* peep = main->peeps.front();
	press();
	frame();

	peep->flashPending = true;
	frame();
	EXPECT_EQ(main->score, 10.0f);
	EXPECT_EQ(main->energy, 100.0f) << "clamped in the frame of the catch";
	EXPECT_EQ(main->whiteout, 0.75f);
	EXPECT_FALSE(peep->flashPending) << "each flash is judged once";

	main->energy = 50.0f;
	peep->flashPending = true;
	frame();
	EXPECT_EQ(main->score, 20.0f);
	EXPECT_NEAR(main->energy, 60.0f - (10.0f / 5000.0f + 0.1f), 1e-4f) << "drained at the score before the catch";
	frame();
	EXPECT_TRUE(peep->plus->visible) << "the + rises over the photographer";
	EXPECT_GT(main->snapshot->backgroundColour.a, 0.99f) << "the snapshot fills the frame";
	frames(50);
	EXPECT_FALSE(peep->plus->visible);
	EXPECT_EQ(main->snapshot->backgroundColour.a, 0.0f);
}

TEST_F(PlayRules, AMissedFlashOnlyWhitensTheScreenAndTheWhiteFades) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	const float energy = main->energy;
	main->peeps.front()->flashPending = true;
	frame();
	EXPECT_EQ(main->score, 0.0f);
	EXPECT_NEAR(main->energy, energy - 0.01f, 1e-4f);
	const float expected[] = {0.75f,           0.5625f,           0.421875f,           0.31640625f, 0.2373046875f,
	                          0.177978515625f, 0.13348388671875f, 0.1001129150390625f, 0.0f};
	EXPECT_EQ(main->whiteout, expected[0]);
	for (std::size_t i = 1; i < std::size(expected); ++i) {
		frame();
		EXPECT_EQ(main->whiteout, expected[i]) << "decay " << i + 1;
	}
}

TEST_F(PlayRules, APhotographerWalksOnePixelPerStepAndLeavesAfterExactly128Steps) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	main->spawnPeep();
	Peep* first = main->peeps.back();
	EXPECT_EQ(first->marginLeft.rationalSize, -1.0f) << "one screen width to the left";
	int steps = 0;
	float lastMargin = first->marginLeft.rationalSize;
	while (steps < 200) {
		// Stepping every frame, the walk is counted exactly.
		first->stepPending = true;
		frame();
		++steps;
		const bool gone = std::find(main->peeps.begin(), main->peeps.end(), first) == main->peeps.end();
		if (gone) {
			break;
		}
		EXPECT_EQ(first->marginLeft.rationalSize, lastMargin + MY_Scene_Main::framePixel);
		EXPECT_GE(first->marginBottom.rationalSize, -4.0f * MY_Scene_Main::framePixel);
		EXPECT_LE(first->marginBottom.rationalSize, 0.0f);
		lastMargin = first->marginLeft.rationalSize;
	}
	EXPECT_EQ(steps, 128);
}

TEST_F(PlayRules, PhotographersComeEveryFiveSeconds) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	ASSERT_EQ(main->peeps.size(), 1u);
	const int waited = framesUntil([main] { return main->peeps.size() == 2; }, 400);
	// 5 s of frames from the first, of which a few went by before this count began.
	EXPECT_GT(waited, 290);
	EXPECT_LE(waited, 302);
	tapKey(GLFW_KEY_P);
	EXPECT_EQ(main->peeps.size(), 3u) << "P brings one more at once";
}
