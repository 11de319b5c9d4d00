// Pictures of a seeded run compared with stored references: the menu, play with
// photographers, a caught flash (as drawn, and as shown after the surface shader's effects)
// and an ending, each as 64 x 64 pixels. A change in drawing, layout, timing, the random
// sequence or the effects shows up here. To record new references after an
// intended change, run this test with POSE_WRITE_REFERENCES=1.
#include "Pictures.h"
#include "PoseGame.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>

namespace {
const std::filesystem::path references = std::filesystem::path(NIMBREL_SOURCE_DIR) / "tests/game/reference";

/// At most 1 % of the 4 096 pixels may be off.
::testing::AssertionResult looksLike(const Picture& picture, const Picture& reference) {
	if (picture.size() != reference.size()) {
		return ::testing::AssertionFailure() << "sizes differ";
	}
	const int off = pixelsOff(picture, reference);
	if (off * 100 > 64 * 64) {
		return ::testing::AssertionFailure() << off << " of 4096 pixels differ";
	}
	return ::testing::AssertionSuccess() << off << " pixels differ";
}

/// Pixels off in the top right corner, where the sign that teaches the button shows.
int signPixelsOff(const Picture& picture, const Picture& reference) {
	int off = 0;
	for (int row = 0; row < 20; ++row) {
		for (int x = 40; x < 64; ++x) {
			const std::size_t at = static_cast<std::size_t>(((63 - row) * 64 + x) * 4);
			const Picture a(picture.begin() + at, picture.begin() + at + 4);
			const Picture b(reference.begin() + at, reference.begin() + at + 4);
			off += pixelsOff(a, b);
		}
	}
	return off;
}

Picture load(const std::string& name) {
	return loadPicture(references / (name + ".png"), 64, 64);
}

class ReferenceFrames : public PoseGame {
protected:
	/// The current scene drawn into the 256 x 256 window, one pixel of every 4 x 4 block,
	/// rows from the bottom like the frame buffer.
	Picture windowPicture() {
		glViewport(0, 0, 256, 256);
		MatrixStack matrixStack;
		RenderOptions renderOptions;
		renderOptions.viewPortDimensions = {0, 0, 256, 256};
		game->currentScene->render(&matrixStack, &renderOptions);
		Picture full(256 * 256 * 4);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
		Picture picture;
		for (int y = 0; y < 64; ++y) {
			for (int x = 0; x < 64; ++x) {
				const unsigned char* p = &full[static_cast<std::size_t>(((y * 4 + 2) * 256 + x * 4 + 2) * 4)];
				picture.insert(picture.end(), p, p + 4);
			}
		}
		return picture;
	}

	void check(const std::string& name, const Picture& picture) {
		SCOPED_TRACE(name);
		ASSERT_EQ(picture.size(), 64u * 64u * 4u);
		if (std::getenv("POSE_WRITE_REFERENCES") != nullptr) {
			savePicture(references / (name + ".png"), 64, 64, picture);
		}
		const Picture reference = load(name);
		ASSERT_FALSE(reference.empty()) << "no reference picture " << name;
		EXPECT_TRUE(looksLike(picture, reference));
	}
};
} // namespace

TEST_F(ReferenceFrames, ASeededRunLooksAsRecorded) {
	check("menu", windowPicture());

	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	frames(600);
	const Picture play = framePixels(main);
	check("play", play);

	press();
	frame();
	ASSERT_FALSE(main->peeps.empty());
	main->peeps.front()->flashPending = true;
	frames(3);
	check("flash", framePixels(main));
	// The same moment as the window shows it, through the surface shader: the flash whites
	// the picture out, the centre first.
	check("flash-shown", windowPicture());

	main->energy = 0.0f;
	frames(45);
	ASSERT_EQ(game->currentSceneKey, "gameover");
	check("ending", windowPicture());

	// The comparison bites: a 10 x 10 block painted over the play picture fails it.
	Picture altered = play;
	for (int y = 20; y < 30; ++y) {
		for (int x = 20; x < 30; ++x) {
			unsigned char* p = &altered[static_cast<std::size_t>((y * 64 + x) * 4)];
			p[0] = static_cast<unsigned char>(255 - p[0]);
			p[1] = static_cast<unsigned char>(p[1] ^ 0x40);
		}
	}
	EXPECT_FALSE(looksLike(altered, load("play")));
}

// A first round teaches the button when the first camera lifts; the round's score becomes the
// best, kept for the next run, which shows it on the title and no longer teaches.
TEST_F(ReferenceFrames, AFirstRoundTeachesAndItsBestIsKeptForTheNextRun) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	ASSERT_TRUE(main->teaching) << "a new player";
	const auto lifted = [this] { return play() != nullptr && aboutToLift(play()); };
	ASSERT_GT(framesUntil(lifted, 1200), 0) << "a camera lifts";
	frame();
	check("hint", framePixels(main));

	// Posing takes the sign away; the pose then catches the flash.
	press();
	frame();
	EXPECT_GT(signPixelsOff(framePixels(main), load("hint")), 200) << "the sign is gone";
	ASSERT_GT(framesUntil([main] { return main->score > 0.0f; }, 120), 0) << "the pose caught the flash";
	release();
	main->energy = 0.0f;
	frames(45);
	ASSERT_EQ(game->currentSceneKey, "gameover");
	check("ending-best", windowPicture());
	click();
	frames(40);
	ASSERT_EQ(game->currentSceneKey, "menu");
	check("menu-best", windowPicture());
	EXPECT_EQ(dir.read("data/player.json"), "{\n\t\"best\" : 10,\n\t\"caught\" : true,\n\t\"rounds\" : 1\n}\n");

	// The next run, with the record the first one left.
	stop();
	restart();
	check("menu-best", windowPicture());
	main = startPlaying();
	ASSERT_NE(main, nullptr);
	EXPECT_FALSE(main->teaching);
	ASSERT_GT(framesUntil(lifted, 1200), 0) << "a camera lifts";
	frame();
	EXPECT_GT(signPixelsOff(framePixels(main), load("hint")), 200) << "no sign";
	EXPECT_FALSE(main->hint->visible);
	EXPECT_EQ(game->record.best, 10);
	EXPECT_EQ(game->record.rounds, 2);
}
