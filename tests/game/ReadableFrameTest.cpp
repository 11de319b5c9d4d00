// What a player must read in the 64 x 64 frame at a glance: the score's digits, whatever the
// window did between games.
#include "PoseGame.h"

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "ui/TextLabelControlled.h"

#include <algorithm>
#include <vector>

namespace {
using Pixels = std::vector<unsigned char>;

class ReadableFrame : public PoseGame {
protected:
	/// The play scene drawn again now, as the next frame would show it.
	Pixels redrawn(MY_Scene_Main* main) {
		MatrixStack matrixStack;
		RenderOptions renderOptions;
		main->render(&matrixStack, &renderOptions);
		return framePixels(main);
	}

	/// The frame pixels the score covers: those that change when the score is hidden.
	std::vector<std::vector<bool>> scoreMask(MY_Scene_Main* main) {
		const Pixels shown = redrawn(main);
		main->scoreLabel->setVisible(false);
		const Pixels hidden = redrawn(main);
		main->scoreLabel->setVisible(true);
		std::vector<std::vector<bool>> mask(64, std::vector<bool>(64, false));
		for (int y = 0; y < 64; ++y) {
			for (int x = 0; x < 64; ++x) {
				mask[x][y] = pixelAt(shown, x, y) != pixelAt(hidden, x, y);
			}
		}
		return mask;
	}

	/// Catches flashes of the first photographer while posing until the score is reached.
	void catchUntil(MY_Scene_Main* main, float score) {
		press();
		frame();
		while (main->score < score && !HasFailure()) {
			ASSERT_FALSE(main->peeps.empty());
			main->peeps.front()->flashPending = true;
			main->energy = 100.0f;
			frame();
		}
		release();
		frame();
	}

	/// Waits until the window has the size asked for.
	static void resizeWindow(int side) {
		glfwSetWindowSize(vesk::window, side, side);
		int width = 0;
		int height = 0;
		for (int i = 0; i < 100 && (width != side || height != side); ++i) {
			glfwPollEvents();
			glfwGetWindowSize(vesk::window, &width, &height);
		}
		ASSERT_EQ(width, side);
		ASSERT_EQ(height, side);
	}
};

/// Heights in pixels of the runs of columns the mask covers, left to right: one per digit.
std::vector<int> digitHeights(const std::vector<std::vector<bool>>& mask) {
	std::vector<int> heights;
	int top = -1;
	int bottom = 64;
	for (int x = 0; x <= 64; ++x) {
		int columnTop = -1;
		int columnBottom = 64;
		for (int y = 0; x < 64 && y < 64; ++y) {
			if (mask[x][y]) {
				columnTop = std::max(columnTop, y);
				columnBottom = std::min(columnBottom, y);
			}
		}
		if (columnTop >= 0) {
			top = std::max(top, columnTop);
			bottom = std::min(bottom, columnBottom);
		} else if (top >= 0) {
			heights.push_back(top - bottom + 1);
			top = -1;
			bottom = 64;
		}
	}
	return heights;
}
} // namespace

TEST_F(ReadableFrame, ScoreDigitsKeepOneSizeAfterTheWindowChangedOnTheMenu) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	catchUntil(main, 10.0f);
	tapKey(GLFW_KEY_ESCAPE);
	ASSERT_EQ(game->currentSceneKey, "menu");
	// The glyphs of "1" and "0" were rendered for the old window; "2" and "3" are new.
	resizeWindow(400);
	frames(5);
	click();
	ASSERT_EQ(game->currentSceneKey, "main");
	catchUntil(main, 130.0f);
	ASSERT_EQ(main->score, 130.0f);
	// Past the snapshot, which covers part of the wall behind the score.
	frames(45);

	const std::vector<int> heights = digitHeights(scoreMask(main));
	ASSERT_EQ(heights.size(), 3u) << "three digits apart from each other";
	for (const int height : heights) {
		EXPECT_EQ(height, 5) << "every digit is five frame pixels high";
	}
}
