// What a player must read in the 64 x 64 frame at a glance: the energy bar against the room,
// every score up to 999 against what stands behind it (at one size, whatever the window did
// between games), and the "+10" of a caught flash over the snapshot.
#include "PoseGame.h"
#include "content/AssetTexture.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderText.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"
#include "ui/SliderControlled.h"
#include "ui/TextLabelControlled.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {
using Pixels = std::vector<unsigned char>;
/// One flag per frame pixel, indexed [x][y].
using Mask = std::vector<std::vector<bool>>;

template <typename Predicate> Mask maskWhere(Predicate predicate) {
	Mask mask(64, std::vector<bool>(64, false));
	for (int y = 0; y < 64; ++y) {
		for (int x = 0; x < 64; ++x) {
			mask[x][y] = predicate(x, y);
		}
	}
	return mask;
}

class ReadableFrame : public PoseGame {
protected:
	/// The play scene drawn again now, as the next frame would show it.
	Pixels redrawn(MY_Scene_Main* main) {
		MatrixStack matrixStack;
		RenderOptions renderOptions;
		main->render(&matrixStack, &renderOptions);
		return framePixels(main);
	}

	/// The frame pixels the score's glyphs cover, found by drawing it in a colour nothing else
	/// in the frame has.
	Mask scoreGlyphs(MY_Scene_Main* main) {
		glm::vec4& colour = main->textShader->textComponent->textColor;
		const glm::vec4 own = colour;
		colour = {0.0f, 1.0f, 0.0f, 1.0f};
		main->textShader->makeDirty();
		const Pixels marked = redrawn(main);
		colour = own;
		main->textShader->makeDirty();
		return maskWhere([&](int x, int y) { return pixelAt(marked, x, y) == std::array<int, 4>{0, 255, 0, 255}; });
	}

	/// Frame pixels where the node draws: those that change when it is hidden.
	Mask maskOf(MY_Scene_Main* main, NodeUI* node) {
		const Pixels shown = redrawn(main);
		node->setVisible(false);
		const Pixels hidden = redrawn(main);
		node->setVisible(true);
		return maskWhere([&](int x, int y) { return pixelAt(shown, x, y) != pixelAt(hidden, x, y); });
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
std::vector<int> digitHeights(const Mask& mask) {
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

	const std::vector<int> heights = digitHeights(scoreGlyphs(main));
	ASSERT_EQ(heights.size(), 3u) << "three digits apart from each other";
	for (const int height : heights) {
		EXPECT_EQ(height, 5) << "every digit is five frame pixels high";
	}
}

TEST_F(ReadableFrame, EveryDigitOfAThreeDigitScoreStandsOutFromWhatIsBehindIt) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	for (const float score : {100.0f, 480.0f, 880.0f, 990.0f}) {
		SCOPED_TRACE(score);
		main->score = score;
		main->energy = 100.0f;
		frame();
		const auto glyphs = scoreGlyphs(main);
		const Pixels shown = redrawn(main);
		main->scoreLabel->setVisible(false);
		const Pixels behind = redrawn(main);
		main->scoreLabel->setVisible(true);
		int inked = 0;
		int lost = 0;
		for (int y = 0; y < 64; ++y) {
			for (int x = 0; x < 64; ++x) {
				if (glyphs[x][y]) {
					++inked;
					lost += pixelAt(shown, x, y) == pixelAt(behind, x, y) ? 1 : 0;
				}
			}
		}
		EXPECT_EQ(digitHeights(glyphs).size(), 3u);
		EXPECT_GT(inked, 20);
		EXPECT_EQ(lost, 0) << "glyph pixels in the colour of what is behind them";
	}
}

TEST_F(ReadableFrame, TheEnergyBarHasColoursTheRoomAroundItDoesNotHave) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// Half full: the fill below, the emptied part above.
	main->energy = 50.0f;
	frames(2);
	const Pixels frame = redrawn(main);
	const auto bar = maskOf(main, main->energySlider);

	// The room in the frame's left strip, as the picture has it.
	const Texture* room = MY_ResourceManager::getTexture("bg")->texture;
	std::set<std::array<int, 4>> roomColours;
	for (int row = 0; row < 64; ++row) {
		for (int x = 0; x < 6; ++x) {
			const unsigned char* texel = room->data + (row * 64 + x) * 4;
			roomColours.insert({texel[0], texel[1], texel[2], texel[3]});
		}
	}
	std::set<std::array<int, 4>> barColours;
	int barPixels = 0;
	for (int y = 0; y < 64; ++y) {
		for (int x = 0; x < 64; ++x) {
			if (bar[x][y]) {
				++barPixels;
				barColours.insert(pixelAt(frame, x, y));
			}
		}
	}
	EXPECT_EQ(barPixels, 2 * 60) << "a bar two pixels wide and 60 high";
	EXPECT_EQ(barColours.size(), 2u) << "one colour for the energy left, one for the energy spent";
	for (const auto& colour : barColours) {
		EXPECT_EQ(roomColours.count(colour), 0u) << "the bar has a colour of the room beside it";
	}
	EXPECT_NE(pixelAt(frame, 2, 10), pixelAt(frame, 2, 50)) << "full below, empty above";
}

TEST_F(ReadableFrame, ThePlusTenOfACatchShowsOverTheSnapshotAllTheWayUp) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	Peep* peep = main->peeps.front();
	// In the middle of the frame, where the snapshot covers the most.
	peep->marginLeft.rationalSize = 0.0f;
	peep->autoResize();
	press();
	frame();
	peep->flashPending = true;
	frame();
	ASSERT_EQ(main->score, 10.0f);
	frame();
	ASSERT_GT(main->snapshot->backgroundColour.a, 0.9f) << "the snapshot is up";
	ASSERT_TRUE(peep->plus->visible);
	// The rise lasts 45 frames and fades on the way.
	for (int shown = 1; shown <= 40 && !HasFailure(); ++shown) {
		SCOPED_TRACE(shown);
		const auto plus = maskOf(main, peep->plus);
		int seen = 0;
		for (const auto& column : plus) {
			seen += static_cast<int>(std::count(column.begin(), column.end(), true));
		}
		EXPECT_GE(seen, 20) << "the +10 is drawn over the snapshot";
		frame();
	}
}
