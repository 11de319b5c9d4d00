// The frame loop driven through the clock seam, scene switching, drawing and the full-screen
// toggle.
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/MatrixStack.h"
#include "core/Random.h"
#include "core/RenderOptions.h"
#include "core/ReplayPlayer.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/GlContext.h"
#include "support/Journal.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"
#include "support/TempWorkDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {
// The frame period at the configured 60 fps, about 16.67 ms. The loop's waits and delta times are
// checked against it.
constexpr double period = 1.0 / 60.0;

/// A scene that writes down what the loop does to it.
class RecordingScene : public Scene {
public:
	RecordingScene(Game* game, std::vector<std::string>* journal, std::string label)
	    : Scene(game), note(journal, std::move(label)) {}
	// The journal gains "<label> deleted" entries, such as "first deleted", which tests use to
	// check which scenes were freed.
	~RecordingScene() override { note("deleted"); }

	void update(Step* step) override {
		++updates;
		deltaTimes.push_back(step->deltaTime);
		// Records what this update saw before Scene::update runs, so tests can tell which frame a
		// key press reached.
		sawSpaceJustDown.push_back(keyboard.keyJustDown(GLFW_KEY_SPACE));
		Scene::update(step);
	}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		++renders;
		viewport = renderOptions->viewPortDimensions;
		// freshState is true only when draw handed over an empty matrix stack with an identity
		// model matrix and options with no shader and no lights.
		freshState = matrixStack->savedModelMatrices.empty() && matrixStack->modelMatrix == glm::mat4(1.0f) &&
		             renderOptions->shader == nullptr && renderOptions->lights == nullptr;
	}
	void load() override {
		note("load");
		Scene::load();
	}
	void unload() override {
		note("unload");
		Scene::unload();
	}

	int updates = 0;
	int renders = 0;
	std::vector<double> deltaTimes;
	std::vector<bool> sawSpaceJustDown;
	RenderOptions::Viewport viewport;
	bool freshState = false;

private:
	JournalNote note;
};

/// A game whose first scene, "first", records; it can pretend its window is minimised.
class TestGame : public Game {
public:
	explicit TestGame(std::vector<std::string>* journal)
	    : Game("first", new RecordingScene(this, journal, "first"), true), journal(journal) {}

	/// No splashes: the loop's tests start in "first".
	void addSplashes() override {}
	void addScene(const std::string& key) { scenes[key] = new RecordingScene(this, journal, key); }
	// Throws if the key is missing (at) or the scene is not a RecordingScene (dynamic_cast to a
	// reference).
	RecordingScene& scene(const std::string& key) { return dynamic_cast<RecordingScene&>(*scenes.at(key)); }

	bool minimised = false;

protected:
	// A zero size is how the loop sees a minimised window.
	glm::ivec2 clientSize() const override { return minimised ? glm::ivec2(0) : Game::clientSize(); }

private:
	std::vector<std::string>* journal;
};

/// The loop with a hand-driven clock: time moves only when a test says so. Passes 20 ms
/// apart make one frame each.
class GameLoop : public GlTest {
protected:
	LogCapture log;
	std::vector<double> waits;
	// Each time the loop asks to wait, the time it asked for is appended to waits.
	ScriptedClock clock{[this](double secondsLeft) { waits.push_back(secondsLeft); }};
	std::vector<std::string> journal;
	std::unique_ptr<TestGame> game;

	void SetUp() override {
		GlTest::SetUp();
		// The fps is set before init, so the target period is 1/60 s.
		vesk::config.fps = 60.0;
		game = std::make_unique<TestGame>(&journal);
		game->printFps = false;
		game->init();
	}
	void TearDown() override {
		game.reset();
		// A test may ask the shared window to close; clearing the flag keeps the next test's loop
		// running.
		glfwSetWindowShouldClose(sharedGlWindow(), GLFW_FALSE);
	}
	/// One pass with the clock at t; true when it made a frame.
	bool passAt(double t) {
		clock.now = t;
		const auto before = vesk::step.cycles;
		game->performGameLoop();
		// step.cycles rises once per frame, so any change means this pass made a frame.
		return vesk::step.cycles != before;
	}
	RecordingScene& first() { return game->scene("first"); }
};
} // namespace

TEST_F(GameLoop, APassMakesAFrameOnlyOnceAPeriodHasAccumulated) {
	EXPECT_TRUE(passAt(0.0)) << "before the first frame the period is 0";
	// 5 ms is less than one 16.67 ms period, so the pass only waits. It asks for 16.67 - 5 = 11.67
	// ms.
	EXPECT_FALSE(passAt(0.005));
	ASSERT_EQ(waits.size(), 1u);
	EXPECT_DOUBLE_EQ(waits[0], period - 0.005) << "the wait asked for is exactly the time left";

	// At 20 ms a full period has built up. The frame is made, and 20 - 16.67 = 3.33 ms is carried
	// over.
	EXPECT_TRUE(passAt(0.020));
	EXPECT_DOUBLE_EQ(vesk::step.deltaTime, period);
	EXPECT_EQ(vesk::step.deltaTimeCorrection, 1.0);
	EXPECT_DOUBLE_EQ(vesk::step.time, 2 * period) << "game time: one period a frame";
	EXPECT_EQ(vesk::step.targetFrameDuration, period);
	EXPECT_EQ(vesk::step.cycles, 2u);

	EXPECT_FALSE(passAt(0.020)) << "only the 3.3 ms beyond one period are left";
	// 14 ms plus the 3.33 ms carried over makes 17.33 ms, one period and a little more, so this
	// pass makes a frame.
	EXPECT_TRUE(passAt(0.034)) << "14 ms later, with the 3.3 ms left over";
	EXPECT_DOUBLE_EQ(vesk::step.deltaTime, period);
	EXPECT_EQ(vesk::step.deltaTimeCorrection, 1.0);
	EXPECT_EQ(first().updates, 3);
	EXPECT_EQ(first().renders, 3);
}

TEST_F(GameLoop, AWindowAskedToCloseGetsItsLastFrameWithoutWaiting) {
	// At 1 fps the period is a whole second, so a pass at 0.1 s only waits.
	vesk::config.fps = 1.0;
	passAt(0.0);
	EXPECT_FALSE(passAt(0.1));
	EXPECT_EQ(waits.size(), 1u);

	// What Ctrl+C and SIGTERM do: the rest of the second is not waited for.
	glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
	// The closing window still gets its frame at 0.2 s, with no second wait, and the game stops
	// running.
	EXPECT_TRUE(passAt(0.2));
	EXPECT_EQ(waits.size(), 1u);
	EXPECT_EQ(first().renders, 2);
	EXPECT_FALSE(game->isRunning);
}

TEST_F(GameLoop, TimeBeforeTheGameWasMadeIsNotCaughtUp) {
	// The game is initialised with the clock already at 3 s, and the loop counts from there. 5 ms
	// later there is no frame to catch up on.
	clock.now = 3.0;
	TestGame late(nullptr);
	late.printFps = false;
	late.init();
	late.performGameLoop();
	const auto cycles = vesk::step.cycles;
	clock.now = 3.005;
	late.performGameLoop();
	EXPECT_EQ(vesk::step.cycles, cycles) << "3 s of start-up are no backlog of frames";
	clock.now = 3.02;
	late.performGameLoop();
	EXPECT_EQ(vesk::step.cycles, cycles + 1);
}

TEST_F(GameLoop, FpsLineCountsFramesAndItsWindowAdvancesByExactlyOneSecond) {
	game->printFps = true;
	passAt(0.0);
	// Two frames fall in the first second, so "2FPS" is logged once. The window start moves by
	// exactly one second, to 1.0, not to 1.25.
	passAt(1.25);
	EXPECT_EQ(log.count("2FPS"), 1);
	EXPECT_EQ(game->fpsTimestamp, 1.0) << "not moved to the clock's 1.25";

	clock.now = 1.9;
	// At 1.9 s less than a second has passed since 1.0, so nothing is logged.
	game->logFps();
	EXPECT_EQ(log.count("1FPS"), 0);
	clock.now = 2.0;
	game->logFps();
	EXPECT_EQ(log.count("2FPS"), 2);
	EXPECT_EQ(game->fpsTimestamp, 2.0);
	EXPECT_EQ(game->fpsFrames, 0);

	game->printFps = false;
	// With printFps off no new info line appears, which leaves only the two FPS lines.
	passAt(3.5);
	EXPECT_EQ(log.at(Log::Level::Info).size(), 2u);
}

TEST(StepTime, SlowFramesCountAsOnePeriodAndTimeRunningBackIsMarked) {
	struct Case {
		const char* name;
		double previous, now, deltaTime, correction;
		bool reverse;
	};
	// A fast 10 ms frame keeps its time, and the correction is 0.010 / 0.01667 = 0.6. A frame of
	// 0.5 s or 3 s is capped at one period with correction 1. A clock running back gives -0.010
	// and -0.6, with reverse set.
	const Case cases[] = {
	    {"fast frame", 1.0, 1.010, 0.010, 0.6, false},
	    {"slow frame", 1.0, 1.5, period, 1.0, false},
	    {"clock went back", 1.0, 0.99, -0.010, -0.6, true},
	    {"first frame after a long start", 0.0, 3.0, period, 1.0, false},
	};
	vesk::config.fps = 60.0;
	ScriptedClock clock;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		vesk::lastStepTime = c.previous;
		clock.now = c.now;
		const auto cycles = vesk::step.cycles;
		vesk::stepTime();
		EXPECT_NEAR(vesk::step.deltaTime, c.deltaTime, 1e-12);
		EXPECT_NEAR(vesk::step.deltaTimeCorrection, c.correction, 1e-9);
		EXPECT_EQ(vesk::deltaTimeCorrection, vesk::step.deltaTimeCorrection);
		EXPECT_EQ(vesk::step.reverse, c.reverse);
		EXPECT_EQ(vesk::step.time, c.now);
		EXPECT_EQ(vesk::step.lastTimestamp, c.now);
		EXPECT_EQ(vesk::lastStepTime, c.now);
		EXPECT_EQ(vesk::step.targetFrameDuration, period);
		EXPECT_EQ(vesk::step.cycles, cycles + 1);
	}
}

TEST_F(GameLoop, AnUnknownKeyWarnsAndCancelsThePendingSwitch) {
	game->addScene("other");
	passAt(0.0);
	game->switchScene("other", true);
	EXPECT_TRUE(log.contains("newSceneKey: other"));
	game->switchScene("nowhere", false);
	// An unknown key cancels the pending switch to "other" as well, so the next frame stays in
	// "first".
	EXPECT_TRUE(log.contains("Scene \"nowhere\" does not exist, newSceneKey is now null"));
	EXPECT_FALSE(game->switchingScene);
	EXPECT_EQ(game->newSceneKey, "");

	passAt(0.02);
	EXPECT_EQ(game->currentSceneKey, "first");
	EXPECT_EQ(first().renders, 2);
	EXPECT_EQ(game->scene("other").updates, 0);
}

TEST_F(GameLoop, TheLastRequestOfAFrameWinsWithItsDeleteFlag) {
	game->addScene("a");
	game->addScene("b");
	passAt(0.0);
	game->switchScene("a", false);
	// Only the last request of the frame counts, with its own delete flag. "first" is deleted, and
	// "a" is never loaded or deleted.
	game->switchScene("b", true);
	passAt(0.02);

	EXPECT_EQ(game->currentSceneKey, "b");
	EXPECT_EQ(game->currentScene, &game->scene("b"));
	EXPECT_FALSE(game->scenes.contains("first"));
	EXPECT_TRUE(game->scenes.contains("a"));
	EXPECT_EQ(journal, (std::vector<std::string>{"first deleted"}));

	game->switchScene("first", false);
	// Once deleted, "first" is gone from the map, and a switch back to it is refused with the same
	// warning.
	EXPECT_TRUE(log.contains("Scene \"first\" does not exist, newSceneKey is now null"));
}

TEST_F(GameLoop, ASwitchingFrameIsNotDrawnAndLeavesInputAndTheCloseFlagToTheNextFrame) {
	game->addScene("next");
	RecordingScene& next = game->scene("next");
	passAt(0.0);
	game->switchScene("next", false);
	game->keyboard.keyDownListener(GLFW_KEY_SPACE);
	glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);

	// In the switching frame the old scene updates but neither scene is drawn. The space press
	// stays just-down, and the close flag waits for the next frame.
	passAt(0.02);
	EXPECT_EQ(first().updates, 2) << "the scene being left still updates in the switching frame";
	EXPECT_EQ(first().renders, 1);
	EXPECT_EQ(next.renders, 0);
	EXPECT_EQ(game->currentSceneKey, "next");
	EXPECT_TRUE(game->keyboard.keyJustDown(GLFW_KEY_SPACE));
	EXPECT_TRUE(game->isRunning);

	passAt(0.04);
	ASSERT_EQ(next.updates, 1);
	EXPECT_TRUE(next.sawSpaceJustDown[0]) << "the press reaches the new scene's first update";
	EXPECT_EQ(next.renders, 1);
	EXPECT_EQ(first().updates, 2);
	EXPECT_FALSE(game->keyboard.keyJustDown(GLFW_KEY_SPACE));
	// The new scene's first frame consumes the press and honours the close flag.
	EXPECT_FALSE(game->isRunning);
}

TEST_F(GameLoop, AKeptSceneResumesWithItsState) {
	game->addScene("pause");
	RecordingScene* kept = &first();
	auto* marker = new Transform();
	kept->childTransform->addChild(marker, false);
	passAt(0.0);
	game->switchScene("pause", false);
	// Counted: "first" updates at 0.0 and in the switching frame at 0.02. "pause" updates at 0.04
	// and in the switching frame at 0.06. "first" updates a third time at 0.08, after renders at
	// 0.0 and 0.08 only.
	passAt(0.02);
	passAt(0.04);
	game->switchScene("first", false);
	passAt(0.06);
	passAt(0.08);

	EXPECT_EQ(game->currentScene, kept);
	EXPECT_EQ(kept->updates, 3) << "it carries on counting from where it was left";
	EXPECT_EQ(kept->renders, 2);
	EXPECT_TRUE(kept->childTransform->hasChild(marker));
	EXPECT_EQ(game->scene("pause").updates, 2);
	EXPECT_TRUE(journal.empty()) << "nothing was deleted";
}

TEST_F(GameLoop, AMinimisedWindowSkipsDrawingButStillUpdatesAndClearsInput) {
	game->minimised = true;
	game->keyboard.keyDownListener(GLFW_KEY_A);
	game->mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	passAt(0.0);
	// The update still runs and ends the frame's input, so just-down is cleared while the key
	// stays held.
	EXPECT_EQ(log.count("Window size 0 -- Draw skipped"), 1);
	EXPECT_EQ(first().updates, 1);
	EXPECT_EQ(first().renders, 0);
	EXPECT_FALSE(game->keyboard.keyJustDown(GLFW_KEY_A));
	EXPECT_TRUE(game->keyboard.keyDown(GLFW_KEY_A));
	EXPECT_FALSE(game->mouse.leftJustPressed());

	glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
	passAt(0.02);
	// The warning comes once per skipped frame, and the close request is still honoured while
	// minimised.
	EXPECT_EQ(log.count("Window size 0 -- Draw skipped"), 2) << "one warning per frame";
	EXPECT_FALSE(game->isRunning);
}

TEST_F(GameLoop, DrawCoversTheWholeWindowWithAFreshStackAndOptions) {
	passAt(0.0);
	EXPECT_TRUE(first().freshState);
	const RenderOptions::Viewport v = first().viewport;
	// With fullWindowViewport on, both the options and the GL viewport cover the whole 256x256
	// window.
	EXPECT_EQ((std::vector<int>{v.x, v.y, v.width, v.height}), (std::vector<int>{0, 0, 256, 256}));
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 256);
	EXPECT_EQ(viewport[3], 256);

	game->fullWindowViewport = false;
	// With fullWindowViewport off, draw leaves the GL viewport as it was set here.
	glViewport(1, 2, 3, 4);
	passAt(0.02);
	EXPECT_EQ(first().viewport.width, 1) << "the options keep their default viewport";
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ((std::vector<GLint>{viewport[0], viewport[1], viewport[2], viewport[3]}),
	          (std::vector<GLint>{1, 2, 3, 4}));

	game->addScene("other");
	// draw renders the scene it is given, not the current one, so "first" keeps 2 renders.
	game->draw(&game->scene("other"));
	EXPECT_EQ(game->scene("other").renders, 1);
	EXPECT_EQ(first().renders, 2);
}

TEST_F(GameLoop, AnUnfocusedWindowFreezesTheSceneButStillDraws) {
	// An unfocused window skips the update but still renders.
	vesk::focused = false;
	passAt(0.0);
	EXPECT_EQ(first().updates, 0);
	EXPECT_EQ(first().renders, 1);
	vesk::focused = true;
	passAt(0.02);
	EXPECT_EQ(first().updates, 1);
}

TEST(Game, DestructorDeletesEveryScene) {
	std::vector<std::string> journal;
	{
		TestGame game(&journal);
		game.addScene("b");
		game.addScene("a");
		// The alias points at the same scene as "a", yet each scene is deleted exactly once.
		game.scenes["alias"] = game.scenes.at("a");
	}
	EXPECT_EQ(journal, (std::vector<std::string>{"a deleted", "b deleted", "first deleted"}));
}

namespace {
/// Whether the current context is OpenGL 3.3 or later with the core profile, and what it is.
::testing::AssertionResult currentContextIsCore33() {
	GLint major = 0;
	GLint minor = 0;
	GLint profile = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
	// For example 4.1 passes through major > 3, while 3.2 fails.
	const bool atLeast33 = major > 3 || (major == 3 && minor >= 3);
	const bool core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
	if (atLeast33 && core) {
		return ::testing::AssertionSuccess();
	}
	// The failure names the version and profile found, so a wrong context shows what was made
	// instead.
	return ::testing::AssertionFailure() << "OpenGL " << major << "." << minor << ", profile mask " << profile << " ("
	                                     << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << ")";
}
} // namespace

TEST(GameWindow, StartUpAndTheFullScreenToggleMakeA33CoreContext) {
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	vesk::initialize();
	EXPECT_TRUE(currentContextIsCore33()) << "the window initialize makes";
	{
		TestGame game(nullptr);
		game.init();
		game.toggleFullScreen();
		EXPECT_TRUE(currentContextIsCore33()) << "the full-screen window";
		game.toggleFullScreen();
		EXPECT_TRUE(currentContextIsCore33()) << "the window back from full screen";
	}
	vesk::destruct();
}

TEST(GameWindow, FullScreenToggleSwitchesTheWindowInPlaceWithoutReloading) {
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	vesk::initialize();
	{
		std::vector<std::string> journal;
		TestGame game(&journal);
		game.init();
		game.load();
		journal.clear();
		GLFWwindow* const window = vesk::window;
		const glm::ivec2 configured(vesk::config.resolution.x, vesk::config.resolution.y);
		const GLFWvidmode* screen = glfwGetVideoMode(vesk::monitor);
		ASSERT_NE(screen, nullptr);

		const auto size = [] {
			glm::ivec2 size(0);
			glfwGetWindowSize(vesk::window, &size.x, &size.y);
			return size;
		};
		game.toggleFullScreen();
		EXPECT_TRUE(vesk::config.fullscreen);
		EXPECT_NE(glfwGetWindowMonitor(vesk::window), nullptr);
		// Full screen takes the size of the monitor's current video mode.
		EXPECT_EQ(size(), glm::ivec2(screen->width, screen->height)) << "the largest video mode";

		game.toggleFullScreen();
		EXPECT_FALSE(vesk::config.fullscreen);
		EXPECT_EQ(glfwGetWindowMonitor(vesk::window), nullptr);
		EXPECT_EQ(size(), configured) << "the configured size again";

		EXPECT_EQ(vesk::window, window) << "the same window, and with it the same context";
		EXPECT_EQ(glfwGetCurrentContext(), vesk::window);
		EXPECT_TRUE(journal.empty()) << "nothing unloaded or loaded again";
		EXPECT_TRUE(game.loaded);
		// The setter returns the callback it replaces. Putting keyCallback back shows it was still
		// installed, and leaves it as it was.
		GLFWkeyfun key = glfwSetKeyCallback(vesk::window, vesk::keyCallback);
		EXPECT_EQ(key, vesk::keyCallback) << "the window keeps its input callbacks";
	}
	vesk::destruct();
}

namespace {
/// A scene whose state after each step depends on everything a replay must bring back: the
/// random source, the step's time and the keys and buttons it sees.
class TracingScene : public Scene {
public:
	explicit TracingScene(Game* game) : Scene(game) {}
	void update(Step* step) override {
		// Each step folds one more value into the running number, multiplying by 31 before adding.
		// A single difference in any input therefore changes every later entry of the trace.
		value = value * 31 + static_cast<std::uint64_t>(vesk::randomInt(0, 1000));
		value = value * 31 + static_cast<std::uint64_t>(std::llround(step->time * 1e9));
		value = value * 31 + static_cast<std::uint64_t>(std::llround(step->deltaTime * 1e9));
		// A just-down A adds 7 and any held button adds 13.
		value = value * 31 + (keyboard.keyJustDown(GLFW_KEY_A) ? 7 : 0) + (mouse.buttonsDown.empty() ? 0 : 13);
		// Mouse look's input.
		value = value * 31 + static_cast<std::uint64_t>(std::llround(mouse.rawX * 8 + mouse.rawY));
		trace.push_back(value);
		Scene::update(step);
	}
	std::uint64_t value = 0;
	std::vector<std::uint64_t> trace;
};

class TracingGame : public Game {
public:
	// FPS logging is turned off so the log does not fill with FPS lines.
	TracingGame() : Game("trace", new TracingScene(this), true) { printFps = false; }
	void addSplashes() override {}
	TracingScene& scene() { return dynamic_cast<TracingScene&>(*scenes.at("trace")); }
};

class GameReplay : public GlTest {
protected:
	TempWorkDir dir;
	LogCapture log;
	ScriptedClock clock;
	void SetUp() override {
		GlTest::SetUp();
		vesk::config.fps = 60.0;
		// What the engine's start-up makes in the folder it works in.
		std::filesystem::create_directory("data");
	}
	bool pass(TracingGame& game) {
		const auto before = vesk::step.cycles;
		game.performGameLoop();
		return vesk::step.cycles != before;
	}
};
} // namespace

TEST_F(GameReplay, ARunOfUnevenFramesPlaysBackTheSameFromItsFirstStep) {
	std::vector<std::uint64_t> recorded;
	{
		// The recorded run uses this seed; the replay later uses another, so matching traces show
		// the random draws were replayed.
		vesk::seedRandom(4242);
		TracingGame game;
		game.init();
		ASSERT_TRUE(game.startRecording("run.jsonl"));
		Keyboard& keyboard = Keyboard::getInstance();
		Mouse& mouse = Mouse::getInstance();
		for (int i = 0; i < 240; ++i) {
			// Frames as a busy machine makes them: late, early, and now and then a stall.
			clock.now += period * (1.0 + 0.4 * std::sin(i * 0.7)) + (i % 50 == 49 ? 0.1 : 0.0);
			// A goes down on passes 5, 35, 65 and so on, and comes up four passes later. The left
			// button is held from pass 20 to pass 30 of every 45.
			if (i % 30 == 5) {
				keyboard.keyDownListener(GLFW_KEY_A);
			}
			if (i % 30 == 9) {
				keyboard.keyUpListener(GLFW_KEY_A);
			}
			if (i % 45 == 20) {
				mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
			}
			if (i % 45 == 30) {
				mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
			}
			mouse.mousePositionListener(1000.0 + i * 3.0, -i * 2.0);
			pass(game);
		}
		EXPECT_TRUE(game.stopRecording());
		recorded = game.scene().trace;
	}
	// More than 200 frames came from 240 passes, so short passes did not all produce frames.
	ASSERT_GT(recorded.size(), 200u);

	// Another seed, another clock, and live input during the replay: none of it counts.
	vesk::seedRandom(1);
	clock.now = 1000.0;
	TracingGame game;
	game.init();
	ASSERT_TRUE(game.playReplay("run.jsonl", ReplaySpeed::Fastest));
	// The live key, button and pointer input sent on each pass must be ignored while the replay
	// runs.
	while (game.replaying() && !HasFatalFailure()) {
		Keyboard::getInstance().keyDownListener(GLFW_KEY_A);
		Mouse::getInstance().mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
		Mouse::getInstance().mousePositionListener(5.0, 5.0);
		ASSERT_TRUE(pass(game)) << "as fast as it goes, every pass makes a frame";
		// The loop stops at the recorded length, so extra frames after the replay cannot spoil the
		// comparison.
		if (game.scene().trace.size() == recorded.size()) {
			break;
		}
	}
	EXPECT_EQ(game.scene().trace, recorded);
}

TEST_F(GameReplay, TheSettingsRecordTheWholeRunOrPlayOneFromItsFirstStep) {
	// With recordReplays on, init starts a recording by itself. It is written under data/replays
	// with a name made of the date and time, checked below.
	vesk::config.recordReplays = true;
	std::vector<std::uint64_t> recorded;
	{
		TracingGame game;
		game.init();
		for (int i = 0; i < 30; ++i) {
			// 1.3 periods per pass here, but 1.01 during playback: the trace must still match,
			// since recorded step times replace the clock's.
			clock.now += period * 1.3;
			pass(game);
		}
		recorded = game.scene().trace;
	}
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator("data/replays")) {
		names.push_back(entry.path().filename().string());
	}
	ASSERT_EQ(names.size(), 1u);
	EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.jsonl)"))) << names[0];

	vesk::config.recordReplays = false;
	vesk::config.replay = "data/replays/" + names[0];
	// Set before init so that init starts the replay, and replaying() is already true afterwards.
	vesk::config.replaySpeed = "recorded";
	TracingGame game;
	game.init();
	EXPECT_TRUE(game.replaying());
	for (int i = 0; i < 30; ++i) {
		clock.now += period * 1.01;
		pass(game);
	}
	EXPECT_EQ(game.scene().trace, recorded);
	// Cleared so that games created later do not start in replay.
	vesk::config.replay.clear();
}
