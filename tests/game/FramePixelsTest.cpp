// What the player sees: the 64 x 64 frame shows the poser upright and changes with a pose,
// and every screen reaches the window as the largest centred square, the rest of the window
// one dark colour.
#include "PoseGame.h"
#include "content/AssetTexture.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/Texture.h"

#include <GL/glew.h>

namespace {
class FramePixels : public PoseGame {
protected:
	/// Draws the current scene into a window that is wider than high and holds a stale picture
	/// (the scene itself must clear the bars), and checks the largest centred square shows the
	/// frame and the rest of the window is one dark colour.
	void expectTheSquareBetweenDarkBars(const char* screen) {
		SCOPED_TRACE(screen);
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		ASSERT_GT(width, height);
		const int offset = (width - height) / 2;
		glViewport(0, 0, width, height);
		glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);

		MatrixStack matrixStack;
		RenderOptions renderOptions;
		game->currentScene->render(&matrixStack, &renderOptions);
		EXPECT_EQ(renderOptions.viewPortDimensions.x, offset);
		EXPECT_EQ(renderOptions.viewPortDimensions.y, 0);
		EXPECT_EQ(renderOptions.viewPortDimensions.width, height);
		EXPECT_EQ(renderOptions.viewPortDimensions.height, height);

		const auto windowPixel = [](int x, int y) {
			std::array<unsigned char, 4> pixel{};
			glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
			return pixel;
		};
		const std::array<unsigned char, 4> bar{36, 20, 43, 255};
		const std::array<unsigned char, 4> stale{0, 255, 0, 255};
		for (const int y : {1, height / 2, height - 2}) {
			SCOPED_TRACE(y);
			for (const int x : {0, offset / 2, offset - 1, offset + height, width - offset / 2, width - 1}) {
				EXPECT_EQ(windowPixel(x, y), bar) << "x " << x;
			}
			for (const int x : {offset, offset + height - 1}) {
				EXPECT_NE(windowPixel(x, y), bar) << "x " << x;
				EXPECT_NE(windowPixel(x, y), stale) << "x " << x;
			}
		}
	}

	/// Runs `check` with the screen's name on the title screen, the play scene and an ending,
	/// playing from one to the next.
	void onEveryScreen(const std::function<void(const char*)>& check) {
		check("menu");
		MY_Scene_Main* main = startPlaying();
		ASSERT_NE(main, nullptr);
		check("play");
		main->energy = 0.0f;
		frames(2);
		ASSERT_EQ(game->currentSceneKey, "gameover");
		check("ending");
	}

	/// Frame pixels that show the picture's opaque texels unchanged (picture rows run from
	/// the top, frame rows from the bottom), and how many opaque texels were compared. The
	/// score and the energy bar in the top-left and along the left edge are left out.
	std::pair<int, int> matchesOpaqueTexels(const std::vector<unsigned char>& frame, const char* textureId) {
		const Texture* picture = MY_ResourceManager::getTexture(textureId)->texture;
		EXPECT_EQ(picture->width, 64);
		EXPECT_EQ(picture->numChannels, 4);
		int matching = 0;
		int opaque = 0;
		for (int row = 0; row < 64; ++row) {
			for (int x = 8; x < 64; ++x) {
				const unsigned char* texel = picture->data + (row * 64 + x) * 4;
				if (texel[3] != 255) {
					continue;
				}
				++opaque;
				const auto shown = pixelAt(frame, x, 63 - row);
				matching += shown[0] == texel[0] && shown[1] == texel[1] && shown[2] == texel[2] ? 1 : 0;
			}
		}
		return {matching, opaque};
	}
};
} // namespace

TEST_F(FramePixels, TheFrameShowsThePoserAndAPoseChangesIt) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	const auto relaxed = framePixels(main);
	const auto [poserShown, poserOpaque] = matchesOpaqueTexels(relaxed, "poser");
	ASSERT_GT(poserOpaque, 50);
	// A photographer may walk in front of a few texels.
	EXPECT_GE(poserShown, poserOpaque * 9 / 10) << "the poser stands upright in the frame";

	press();
	frame();
	ASSERT_TRUE(main->posing);
	const auto posing = framePixels(main);
	int changed = 0;
	for (int y = 0; y < 64; ++y) {
		for (int x = 8; x < 64; ++x) {
			changed += pixelAt(relaxed, x, y) != pixelAt(posing, x, y) ? 1 : 0;
		}
	}
	EXPECT_GT(changed, 20) << "the posing picture replaces the poser";
	int shownAsPosing = 0;
	for (int n = 1; n <= 3; ++n) {
		const std::string id = "poser-posing_" + std::to_string(n);
		const auto [shown, opaque] = matchesOpaqueTexels(posing, id.c_str());
		shownAsPosing += shown >= opaque * 9 / 10 ? 1 : 0;
	}
	EXPECT_EQ(shownAsPosing, 1) << "one of the three posing pictures";
}

TEST_F(FramePixels, AWideWindowShowsEveryScreenInTheCentredSquareBetweenDarkBars) {
	// Each screen drawn into a 1000 x 600 window; the game squares it again at its next update.
	const auto wide = [this](const char* screen) {
		glfwSetWindowSize(vesk::window, 1000, 600);
		int width = 0;
		int height = 0;
		for (int i = 0; i < 50 && (width != 1000 || height != 600); ++i) {
			glfwPollEvents();
			glfwGetWindowSize(vesk::window, &width, &height);
		}
		ASSERT_EQ(width, 1000);
		ASSERT_EQ(height, 600);
		expectTheSquareBetweenDarkBars(screen);
	};
	onEveryScreen(wide);
}

TEST_F(FramePixels, FullScreenShowsEveryScreenInTheCentredSquareBetweenDarkBars) {
	tapKey(GLFW_KEY_F11);
	onEveryScreen([this](const char* screen) { expectTheSquareBetweenDarkBars(screen); });
}
