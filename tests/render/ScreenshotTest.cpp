#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/RenderOptions.h"
#include "core/Scene.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"
#include "support/TempWorkDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {
/// A scene that paints the window orange with a blue top row.
class ColourScene : public Scene {
public:
	explicit ColourScene(Game* game) : Scene(game) {}
	void render(MatrixStack*, RenderOptions* renderOptions) override {
		glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		glEnable(GL_SCISSOR_TEST);
		glScissor(0, renderOptions->viewPortDimensions.height - 1, renderOptions->viewPortDimensions.width, 1);
		glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		glDisable(GL_SCISSOR_TEST);
	}
};

/// A scene in a colour of its own in every frame: its updates are counted, and each frame is
/// cleared to (20 x count, 255 - 20 x count, 0).
class ChangingScene : public Scene {
public:
	explicit ChangingScene(Game* game) : Scene(game) {}
	void update(Step* step) override {
		++updates;
		Scene::update(step);
	}
	void render(MatrixStack*, RenderOptions*) override {
		glClearColor(red(updates) / 255.0f, (255 - red(updates)) / 255.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	static int red(int frame) { return 20 * frame % 256; }
	int updates = 0;
};

/// Starts straight in its scene, without the engine's splashes.
class NoSplashGame : public Game {
public:
	using Game::Game;
	void addSplashes() override {}
};

class Screenshot : public GlTest {
protected:
	TempWorkDir dir;
	LogCapture log;
	ScriptedClock clock;
	std::unique_ptr<Game> game;

	void SetUp() override {
		GlTest::SetUp();
		std::filesystem::create_directories("data/screenshots");
		std::filesystem::create_directories("data/images");
		vesk::config.fps = 60.0;
		game = std::make_unique<NoSplashGame>("colour", nullptr, true);
		game->scenes["colour"] = new ColourScene(game.get());
		game->printFps = false;
		game->init();
	}
	void TearDown() override { game.reset(); }
	/// One frame, a period of clock time on: sixtieths summed may fall a hair short of the
	/// period, and a pass that finds less makes no frame.
	void frame() {
		const auto before = vesk::step.cycles;
		while (vesk::step.cycles == before) {
			clock.now += 1.0 / 60.0;
			game->performGameLoop();
		}
	}
	void key(int action) { vesk::keyCallback(vesk::window, GLFW_KEY_F12, 0, action, 0); }
	std::vector<std::filesystem::path> shots() const {
		std::vector<std::filesystem::path> files;
		for (const auto& entry : std::filesystem::directory_iterator("data/screenshots")) {
			files.push_back(entry.path());
		}
		return files;
	}
	int savedCount() const {
		int n = 0;
		for (const std::string& message : log.at(Log::Level::Info)) {
			n += message.rfind("Screenshot \"../screenshots/", 0) == 0 ? 1 : 0;
		}
		return n;
	}
};
} // namespace

TEST_F(Screenshot, F12WritesOneShotOfTheWindowPerPress) {
	frame();
	key(GLFW_PRESS);
	frame();
	game->finishScreenshots();
	ASSERT_EQ(savedCount(), 1);
	const auto files = shots();
	ASSERT_EQ(files.size(), 1u);
	const std::string name = files[0].filename().string();
	EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-([1-9]|1[0-2])-([1-9]|[12]\d|3[01])_\d+\.tga)"))) << name;
	EXPECT_TRUE(log.contains("Screenshot \"../screenshots/" + name + "\" saved"));
	EXPECT_TRUE(log.contains("Texture \"data/images/../screenshots/" + name + "\" saved"));

	// Held down over several frames, with the keyboard's repeats: no further shots.
	for (int i = 0; i < 5; ++i) {
		key(GLFW_REPEAT);
		frame();
	}
	game->finishScreenshots();
	EXPECT_EQ(savedCount(), 1);
	EXPECT_EQ(shots().size(), 1u);

	// Let go and press again: the next shot.
	key(GLFW_RELEASE);
	frame();
	key(GLFW_PRESS);
	frame();
	key(GLFW_RELEASE);
	game->finishScreenshots();
	EXPECT_EQ(savedCount(), 2);
}

TEST_F(Screenshot, FileIsTheWindowAsAnUprightBgraTga) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	frame();
	key(GLFW_PRESS);
	frame();
	key(GLFW_RELEASE);
	game->finishScreenshots();
	const auto files = shots();
	ASSERT_EQ(files.size(), 1u);
	const std::string file = dir.read("data/screenshots/" + files[0].filename().string());

	ASSERT_EQ(file.size(), 18u + static_cast<std::size_t>(width * height * 4));
	const auto byte = [&file](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(file[i])); };
	const int header[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	for (int i = 0; i < 12; ++i) {
		EXPECT_EQ(byte(static_cast<std::size_t>(i)), header[i]) << "header byte " << i;
	}
	EXPECT_EQ(byte(12) | byte(13) << 8, width);
	EXPECT_EQ(byte(14) | byte(15) << 8, height);
	EXPECT_EQ(byte(16), 32);
	EXPECT_EQ(byte(17), 8);
	// The frame on screen, written B, G, R, A from the bottom row up: orange first, the
	// blue top row last.
	EXPECT_EQ(byte(18), 0);
	EXPECT_NEAR(byte(19), 128, 1);
	EXPECT_EQ(byte(20), 255);
	EXPECT_EQ(byte(21), 255);
	const std::size_t last = file.size() - 4;
	EXPECT_EQ(byte(last), 255);
	EXPECT_EQ(byte(last + 1), 0);
	EXPECT_EQ(byte(last + 2), 0);
	EXPECT_EQ(byte(last - 4 * static_cast<std::size_t>(width)), 0) << "the row below the top is orange";
}

// The back buffer is read before the swap, when it holds the frame just drawn; after the swap
// its contents are undefined on most drivers (this one keeps the previous frame there).
TEST_F(Screenshot, IsOfTheFrameInWhichF12WasPressed) {
	auto* changing = new ChangingScene(game.get());
	game->scenes["changing"] = changing;
	game->switchScene("changing", true);
	frame();
	ASSERT_EQ(game->currentScene, changing);
	for (int i = 0; i < 3; ++i) {
		frame();
	}
	key(GLFW_PRESS);
	frame();
	const int pressedIn = changing->updates;
	key(GLFW_RELEASE);
	frame();
	frame();
	game->finishScreenshots();

	const auto files = shots();
	ASSERT_EQ(files.size(), 1u);
	const std::string file = dir.read("data/screenshots/" + files[0].filename().string());
	ASSERT_GT(file.size(), 22u);
	const auto byte = [&file](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(file[i])); };
	// The first pixel, B, G, R, A.
	EXPECT_EQ(byte(20), ChangingScene::red(pressedIn)) << "red of the frame of the press";
	EXPECT_EQ(byte(19), 255 - ChangingScene::red(pressedIn));
	EXPECT_EQ(byte(18), 0);
}

// The shot is written on a thread of its own; ending the game in order waits for it, so a shot
// taken in the very last frame is on disk whole, and said to be.
TEST_F(Screenshot, TheLastFramesShotIsWholeOnDiskAfterAnOrderlyStop) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	frame();
	key(GLFW_PRESS);
	glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
	frame();
	glfwSetWindowShouldClose(vesk::window, GLFW_FALSE);
	ASSERT_FALSE(game->isRunning) << "the frame with the press was the last";
	game.reset();

	const auto files = shots();
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(std::filesystem::file_size(files[0]), 18u + static_cast<std::size_t>(width * height * 4));
	EXPECT_TRUE(log.contains("Screenshot \"../screenshots/" + files[0].filename().string() + "\" saved"));
}

namespace {
/// A game of the kind that draws its frame itself: it clears the window to its own colour and
/// swaps, never calling the engine's `draw`; with `callsForShot` it takes F12's shot where the
/// override point asks it to.
class OwnDrawGame : public NoSplashGame {
public:
	explicit OwnDrawGame(bool callsForShot) : NoSplashGame("colour", nullptr, true), callsForShot(callsForShot) {}
	void draw(Scene*) override {
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		if (callsForShot) {
			takeRequestedScreenshot();
		}
		glfwSwapBuffers(vesk::window);
	}
	bool callsForShot;
};
} // namespace

// F12 in a game that replaces the engine's draw: its frame is saved when the override takes the
// shot before its swap, and a press it lets pass is said, not lost without a word.
TEST_F(Screenshot, InAGameThatDrawsItsOwnFrame) {
	for (const bool callsForShot : {true, false}) {
		SCOPED_TRACE(callsForShot ? "takes the shot" : "only swaps");
		game = std::make_unique<OwnDrawGame>(callsForShot);
		game->scenes["colour"] = new ColourScene(game.get());
		game->printFps = false;
		game->init();
		std::filesystem::remove_all("data/screenshots");
		std::filesystem::create_directories("data/screenshots");
		log.messages.clear();
		frame();
		key(GLFW_PRESS);
		frame();
		key(GLFW_RELEASE);
		frame();
		game->finishScreenshots();

		const auto files = shots();
		const bool warned = log.contains("Screenshot not taken: the game's draw swapped buffers without calling "
		                                 "Game::draw or Game::takeRequestedScreenshot before its swap");
		if (!callsForShot) {
			EXPECT_TRUE(files.empty());
			EXPECT_TRUE(warned);
			continue;
		}
		EXPECT_FALSE(warned);
		ASSERT_EQ(files.size(), 1u);
		const std::string file = dir.read("data/screenshots/" + files[0].filename().string());
		ASSERT_GT(file.size(), 22u);
		const auto byte = [&file](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(file[i])); };
		// The first pixel, B, G, R: the game's own colour.
		EXPECT_NEAR(byte(18), 153, 1);
		EXPECT_NEAR(byte(19), 102, 1);
		EXPECT_NEAR(byte(20), 51, 1);
	}
}
