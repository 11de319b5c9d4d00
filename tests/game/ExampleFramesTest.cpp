// The example program's game in-process on the scripted clock: its first scene, once the
// splashes are skipped, compared with the picture the README shows (docs/showcase.png), and
// checked for what that picture promises: the lit logo in the middle, the UI over the scene.
// To record the picture again after an intended change, run this test with
// SHOWCASE_WRITE_PICTURE=1.
#include "Pictures.h"
#include "ShowcaseGame.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/Shader.h"
#include "support/LogCapture.h"
#include "support/ScriptedGame.h"
#include "support/TempWorkDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
constexpr int frameWidth = 640;
constexpr int frameHeight = 480;
using Pixel = std::array<int, 4>;

const std::filesystem::path picturePath = std::filesystem::path(NIMBREL_SOURCE_DIR) / "docs/showcase.png";

class ExampleFrames : public ::testing::Test, public ScriptedEngine {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stopOnError;
	ShowcaseGame* game = nullptr;

	void SetUp() override {
		dir.linkAssets();
		dir.write("data/config.json", R"({"resolution": {"x": 640, "y": 480}, "fps": 60, "title": "Showcase"})");
		startEngine();
		game = new ShowcaseGame();
		firstFrame(game);
	}
	void TearDown() override {
		delete game;
		game = nullptr;
		stopEngine();
	}

	void frame() override {
		// The script is the only pointer: the display's own must not turn the camera.
		glfwSetCursorPosCallback(vesk::window, nullptr);
		ASSERT_TRUE(makeOneFrame()) << "every pass makes one frame";
	}

	/// Enter skips a splash; the example's own scene follows the second.
	void skipSplashes() {
		for (int tap = 0; tap < 4 && game->currentSceneKey != "showcase"; ++tap) {
			tapKey(GLFW_KEY_ENTER);
		}
		ASSERT_EQ(game->currentSceneKey, "showcase");
	}

	/// The current scene as the frame draws it, over the whole window, rows from the bottom.
	Picture windowPicture() {
		glViewport(0, 0, frameWidth, frameHeight);
		MatrixStack matrixStack;
		RenderOptions renderOptions;
		renderOptions.viewPortDimensions = {0, 0, frameWidth, frameHeight};
		Shader::refreshAll(&matrixStack, &renderOptions);
		renderOptions.shader = nullptr;
		game->currentScene->render(&matrixStack, &renderOptions);
		Picture picture(static_cast<std::size_t>(frameWidth * frameHeight * 4));
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
		return picture;
	}
};

Pixel at(const Picture& picture, int x, int y) {
	const unsigned char* p = &picture[static_cast<std::size_t>((y * frameWidth + x) * 4)];
	return {p[0], p[1], p[2], p[3]};
}

/// Pixels of the box [x0, x1) x [y0, y1) that satisfy the condition.
template <typename Condition> int countIn(const Picture& picture, int x0, int y0, int x1, int y1, Condition condition) {
	int count = 0;
	for (int y = y0; y < y1; ++y) {
		for (int x = x0; x < x1; ++x) {
			count += condition(at(picture, x, y)) ? 1 : 0;
		}
	}
	return count;
}

bool near(const Pixel& p, const Pixel& q, int tolerance) {
	for (std::size_t c = 0; c < 3; ++c) {
		if (std::abs(p[c] - q[c]) > tolerance) {
			return false;
		}
	}
	return true;
}

/// The scene's clear colour (0.1, 0.12, 0.16).
const Pixel backdrop{26, 31, 41, 255};
const Pixel white{255, 255, 255, 255};

/// Some light has reached a surface: neither the backdrop, nor black, nor the UI's white.
bool lit(const Pixel& p) {
	return !near(p, backdrop, 12) && std::max({p[0], p[1], p[2]}) > 60 && !near(p, white, 12);
}

} // namespace

TEST_F(ExampleFrames, TheFirstSceneShowsTheLitLogoWithItsUiOverIt) {
	skipSplashes();
	frames(30);
	const Picture picture = windowPicture();
	if (std::getenv("SHOWCASE_WRITE_PICTURE") != nullptr) {
		savePicture(picturePath, frameWidth, frameHeight, picture);
	}

	// The logo in the middle of the window, lit (black without its light), not covered.
	const int logoPixels = countIn(picture, 220, 140, 420, 340, lit);
	EXPECT_GT(logoPixels, 4000) << "lit pixels in the logo's 200 x 200 area";
	// The backdrop shows around it: the UI layer is clear.
	EXPECT_TRUE(near(at(picture, 600, 440), backdrop, 2));
	// The orange button in the bottom-left corner.
	EXPECT_TRUE(near(at(picture, 40, 40), {230, 140, 51, 255}, 2));
	// The label's white text on the backdrop, beside the slider.
	const auto text = [](const Pixel& p) { return near(p, white, 40); };
	const auto gap = [](const Pixel& p) { return near(p, backdrop, 12); };
	EXPECT_GT(countIn(picture, 36, 80, 300, 110, text), 100) << "the label's text";
	EXPECT_GT(countIn(picture, 36, 80, 300, 110, gap), 2000) << "the backdrop between the letters";

	const Picture recorded = loadPicture(picturePath, frameWidth, frameHeight);
	ASSERT_FALSE(recorded.empty()) << "no picture " << picturePath;
	EXPECT_LE(pixelsOff(picture, recorded) * 100, frameWidth * frameHeight) << "at most 1 % of the pixels may differ";
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}
