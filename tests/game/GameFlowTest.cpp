// The way through the game's scenes: menu, play, ending and back, with the guards that keep
// one click from skipping a screen, Escape and resuming, and the square window.
#include "PoseGame.h"
#include "core/Transform.h"

#include <algorithm>
#include <vector>

using GameFlow = PoseGame;

TEST_F(GameFlow, MenuFirstAndAClickAfterHalfASecondStartsAGame) {
	EXPECT_EQ(game->currentSceneKey, "menu") << "no splash scene";
	EXPECT_EQ(game->splashCount, 0u);
	EXPECT_EQ(vesk::cursorMode, GLFW_CURSOR_NORMAL);

	click();
	EXPECT_EQ(game->currentSceneKey, "menu") << "the menu ignores clicks for 0.5 s";
	EXPECT_EQ(play(), nullptr);

	frames(30);
	EXPECT_TRUE(menu()->ready);
	// The scene changes only in the frames after the press, so two frames run before the key is
	// checked.
	press();
	frame();
	frame();
	EXPECT_EQ(game->currentSceneKey, "main");
	ASSERT_NE(play(), nullptr);
	// The press that started the game is still held, and poses stay off until it is released.
	EXPECT_FALSE(play()->inputEnabled) << "poses wait for the release of the starting click";
	release();
	frame();
	EXPECT_TRUE(play()->inputEnabled);
}

TEST_F(GameFlow, EscapeKeepsTheGameAndTheMenuResumesItAsItWas) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// The first tap leaves the game for the menu; the second, taken in the menu, must change
	// nothing.
	tapKey(GLFW_KEY_ESCAPE);
	tapKey(GLFW_KEY_ESCAPE);
	EXPECT_EQ(game->currentSceneKey, "menu") << "Escape in the menu does nothing";
	ASSERT_EQ(play(), main) << "the game left is kept";
	main->score = 40.0f;
	main->energy = 33.0f;
	frames(60);
	// An exact comparison after 60 frames shows the kept game's energy did not drain at all while
	// it was not current.
	EXPECT_EQ(main->energy, 33.0f) << "a scene that is not current stands still";

	click();
	EXPECT_EQ(game->currentSceneKey, "main");
	EXPECT_EQ(play(), main) << "the same game resumes";
	EXPECT_EQ(main->score, 40.0f);
	// This is near rather than equal because the resumed game may already have run an update that
	// moved the energy a little.
	EXPECT_NEAR(main->energy, 33.0f, 0.1f);
}

namespace {
/// Hangs in a scene's tree and notes the flag each time the scene updates.
class ResizeProbe final : public virtual NodeChild, public virtual NodeUpdatable {
public:
	// Pushes one entry per update of the scene it hangs in, recording the flag's value during that
	// frame.
	void update(Step*) override { seen.push_back(MY_Game::windowResized); }
	std::vector<bool> seen;
};

class WindowResized : public PoseGame {
protected:
	ResizeProbe* probe = nullptr;

	void SetUp() override {
		prepareFolder();
		launch();
		probe = new ResizeProbe();
		// The probe joins the menu's tree before the first frame, so its first entry records that
		// frame's flag.
		menu()->childTransform->addChild(probe, false);
		frame();
	}
};
} // namespace

TEST_F(WindowResized, IsRaisedInTheFirstFrameAndInTheFrameTheSideChanges) {
	frames(3);
	// The frame in SetUp plus three more give four entries, and only the first frame sees the flag
	// raised.
	EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, false, false})) << "the first frame finds a new side";

	probe->seen.clear();
	glfwSetWindowSize(vesk::window, 300, 300);
	ASSERT_GE(framesUntil([this] { return game->lastWindowSize == 300; }, 100), 1);
	// Two frames after the size is seen to change put the frame of the change third from the end
	// of the list.
	frames(2);
	EXPECT_EQ(std::count(probe->seen.begin(), probe->seen.end(), true), 1) << "once, in one frame";
	EXPECT_TRUE(probe->seen[probe->seen.size() - 3]) << "the frame in which the side changed";
	EXPECT_FALSE(MY_Game::windowResized) << "raised only while the scenes update";
}

TEST_F(GameFlow, TheWindowIsKeptSquare) {
	glfwSetWindowSize(vesk::window, 800, 600);
	// The window is squared to its shorter side, so 800 x 600 must become 600 x 600 within 30
	// frames.
	const int took = framesUntil(
	    [] {
		    int width = 0;
		    int height = 0;
		    glfwGetWindowSize(vesk::window, &width, &height);
		    return width == 600 && height == 600;
	    },
	    30);
	EXPECT_GE(took, 1) << "an 800 x 600 window becomes 600 x 600";
	EXPECT_EQ(game->lastWindowSize, 600);
	EXPECT_FALSE(MY_Game::windowResized) << "raised only while the scenes update";
}

TEST_F(GameFlow, KeyTwoTwiceLeavesDebugDrawingOff) {
	tapKey(GLFW_KEY_2);
	EXPECT_TRUE(vesk::drawTransformIndicators);
	tapKey(GLFW_KEY_2);
	EXPECT_FALSE(vesk::drawTransformIndicators);
}

TEST_F(GameFlow, AWholeGameLogsNoMissingAssetOrSubstitution) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// Pose through a few flashes, then let the energy run out quickly.
	press();
	frames(600);
	release();
	frame();
	// After a long pose through several flashes, energy of 0.5 lets the round end within a few
	// frames rather than a long drain.
	main->energy = 0.5f;
	ASSERT_GE(framesUntil([this] { return game->currentSceneKey == "gameover"; }, 200), 1);
	frames(40);
	click();
	EXPECT_EQ(game->currentSceneKey, "menu");
	// Every logged message at any level is scanned, not only the warnings checked below.
	for (const auto& [level, message] : log.messages) {
		EXPECT_EQ(message.find("not found"), std::string::npos) << message;
		EXPECT_EQ(message.find("No asset"), std::string::npos) << message;
		EXPECT_EQ(message.find("substitution"), std::string::npos) << message;
	}
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}
