// The way through the game's scenes: menu, play, ending and back, with the guards that keep
// one click from skipping a screen, Escape and resuming, and the square window.
#include "PoseGame.h"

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
	press();
	frame();
	frame();
	EXPECT_EQ(game->currentSceneKey, "main");
	ASSERT_NE(play(), nullptr);
	EXPECT_FALSE(play()->inputEnabled) << "poses wait for the release of the starting click";
	release();
	frame();
	EXPECT_TRUE(play()->inputEnabled);
}
