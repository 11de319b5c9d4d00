/*
 * Tests the engine's start-up helpers, its GLFW input callbacks and its initialize/destruct
 * lifecycle. The key and scroll callbacks write into the Keyboard and Mouse singletons. The focus
 * callback and waitForClick swap the window's input callbacks in and out, so these tests read the
 * installed callbacks back to see the current state. The engine globals (focused, window,
 * cursorMode, the gains) and the two singletons persist between tests, so each fixture puts back
 * what it relies on before it starts.
 */
#include "core/Engine.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"
#include "support/VirtualDisplay.h"

#include <GLFW/glfw3.h>

#include <filesystem>
#include <sstream>

#include <stdlib.h>

using namespace vesk;

TEST(EngineStartup, MonitorIndexIsClampedToTheLastMonitor) {
	struct Case {
		int configured, count, expected;
	};
	// A configured index past the end gives the last monitor: 3 of 2 gives 1 and 5 of 1 gives 0. A
	// negative index such as -1 is returned as it is.
	const Case cases[] = {{0, 1, 0}, {3, 2, 1}, {1, 2, 1}, {5, 1, 0}, {-1, 2, -1}};
	for (const Case& c : cases) {
		EXPECT_EQ(clampMonitorIndex(c.configured, c.count), c.expected) << c.configured << " of " << c.count;
	}
}

TEST(EngineStartup, FullScreenTakesTheLargestModeAtOrAboveTheConfiguredSize) {
	auto mode = [](int w, int h) {
		GLFWvidmode m{};
		m.width = w;
		m.height = h;
		return m;
	};
	struct Case {
		const char* name;
		std::vector<GLFWvidmode> modes;
		int width, height, expectedWidth;
	};
	// Every case fits choosing the mode with the largest width plus height. With only smaller
	// modes on offer, 640x480 still beats 320x240. Equal sums, 800+600 against 600+800, keep the
	// earlier mode.
	const Case cases[] = {
	    {"larger modes only", {mode(800, 600), mode(1920, 1080)}, 640, 480, 1920},
	    {"exact and larger", {mode(640, 480), mode(1024, 768)}, 640, 480, 1024},
	    {"smaller modes only", {mode(320, 240), mode(640, 480)}, 1920, 1080, 640},
	    {"first of equal sums wins", {mode(800, 600), mode(600, 800)}, 100, 100, 800},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const GLFWvidmode* chosen =
		    chooseFullscreenMode(c.modes.data(), static_cast<int>(c.modes.size()), c.width, c.height);
		ASSERT_NE(chosen, nullptr);
		EXPECT_EQ(chosen->width, c.expectedWidth);
	}
	// An empty mode list has nothing to choose from and gives null rather than a dangling pointer.
	EXPECT_EQ(chooseFullscreenMode(nullptr, 0, 640, 480), nullptr);
}

TEST(EngineStartup, UnsetResolutionIsNinetyPercentOfTheMonitor) {
	// The result is truncated: 1920*0.9 = 1728, 1080*0.9 = 972, and 1366*0.9 = 1229.4 becomes
	// 1229.
	const Configuration::Resolution r = ninetyPercentOf(1920, 1080);
	EXPECT_EQ(r.x, 1728);
	EXPECT_EQ(r.y, 972);
	EXPECT_EQ(ninetyPercentOf(1366, 768).x, 1229);
}

TEST(InputCallbacks, KeysAndModifiersReachTheKeyboardButRepeatsDoNot) {
	Keyboard& keyboard = Keyboard::getInstance();
	// The callback only reads the key, the action and the modifier bits, so a null window is
	// enough here.
	keyCallback(nullptr, GLFW_KEY_A, 0, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_ALT);
	EXPECT_TRUE(keyboard.keyJustDown(GLFW_KEY_A));
	EXPECT_TRUE(keyboard.shift);
	EXPECT_TRUE(keyboard.alt);
	EXPECT_FALSE(keyboard.control);
	// update ends the frame, so the just-down state is cleared before the repeat arrives. The
	// repeat must then not count as a new press, yet its modifiers are still taken over, which is
	// why control reads true.
	keyboard.update(nullptr);
	keyCallback(nullptr, GLFW_KEY_A, 0, GLFW_REPEAT, GLFW_MOD_CONTROL);
	EXPECT_FALSE(keyboard.keyJustDown(GLFW_KEY_A));
	EXPECT_TRUE(keyboard.control);
	keyCallback(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
	EXPECT_TRUE(keyboard.keyJustUp(GLFW_KEY_A));
	EXPECT_FALSE(keyboard.keyDown(GLFW_KEY_A));
}

TEST(InputCallbacks, ScrollDeliversOnlyTheVerticalOffset) {
	Mouse& mouse = Mouse::getInstance();
	// Only the second offset is stored: a purely horizontal scroll of 3 leaves wheelDelta at 0.
	scrollCallback(nullptr, 3.0, 0.0);
	EXPECT_EQ(mouse.wheelDelta, 0.0);
	scrollCallback(nullptr, 1.0, -2.0);
	EXPECT_EQ(mouse.wheelDelta, -2.0);
}

class FocusTest : public GlTest {
protected:
	/// On a display of their own: the pointer belongs to the whole display, and another test
	/// program's window with the cursor disabled holds it confined to that window, so pointer
	/// placements outside it would not take. The server is started before the window's
	/// connection and so ends after everything that talks to it at exit.
	static void SetUpTestSuite() {
		// The display is a function-local static, so it is started once per program and outlives
		// every test. When its name is empty, DISPLAY is left as it was.
		static const VirtualDisplay display;
		if (!display.name().empty()) {
			setenv("DISPLAY", display.name().c_str(), 1);
		}
		GlTest::SetUpTestSuite();
	}

	GLFWwindow* w = nullptr;
	LogCapture log;
	void SetUp() override {
		GlTest::SetUp();
		w = sharedGlWindow();
		installInputCallbacks(w);
		// Another test may have left focus or mouse input off, so both are switched back on before
		// each test.
		focused = true;
		Mouse::getInstance().active = true;
	}
	// GLFW's setter returns the callback it replaces. Clearing it and putting it straight back
	// reads the current callback without changing it.
	bool inputInstalled() {
		GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
		glfwSetKeyCallback(w, key);
		return key == keyCallback;
	}
	GLFWmousebuttonfun buttonCallback() {
		GLFWmousebuttonfun button = glfwSetMouseButtonCallback(w, nullptr);
		glfwSetMouseButtonCallback(w, button);
		return button;
	}
};

TEST_F(FocusTest, LosingFocusTurnsInputOffUntilAClickInside) {
	// Losing focus removes both the key and the mouse-button callbacks. Regaining it leaves
	// focused false and installs only waitForClick, so input stays off until a click arrives.
	focusCallback(w, GLFW_FALSE);
	EXPECT_FALSE(focused);
	EXPECT_FALSE(Mouse::getInstance().active);
	EXPECT_FALSE(inputInstalled());
	EXPECT_EQ(buttonCallback(), nullptr);

	focusCallback(w, GLFW_TRUE);
	EXPECT_FALSE(focused);
	EXPECT_EQ(buttonCallback(), waitForClick);
	std::ostringstream handle;
	handle << static_cast<const void*>(w);
	EXPECT_TRUE(log.contains(handle.str() + " focused: 0"));
	EXPECT_TRUE(log.contains(handle.str() + " focused: 1"));
}

TEST_F(FocusTest, TheClickThatGivesFocusBackIsSwallowedPressAndRelease) {
	// The cursor is set to normal because a disabled cursor would hold the pointer inside the
	// window, and the outside cases could not place it there.
	cursorMode = GLFW_CURSOR_NORMAL;
	// The pointer can only be placed over a window that shows.
	glfwShowWindow(w);
	glfwPollEvents();
	int width = 0;
	int height = 0;
	glfwGetWindowSize(w, &width, &height);
	struct Case {
		const char* name;
		double x, y;
		bool inside;
	};
	// Whole pixels: the pointer is placed on them.
	const Case cases[] = {
	    {"inside", width / 2.0, height / 4.0, true},
	    {"on the top-left corner", 0, 0, true},
	    {"on the bottom-right corner", static_cast<double>(width), static_cast<double>(height), true},
	    {"right of the window", width + 20.0, height / 2.0, false},
	    {"below the window", width / 2.0, height + 20.0, false},
	};
	Mouse& mouse = Mouse::getInstance();
	// Each button event goes to whichever callback the window holds at that moment, as GLFW
	// delivers it.
	auto send = [&](int action) { buttonCallback()(w, GLFW_MOUSE_BUTTON_LEFT, action, 0); };
	// Each case first loses and regains focus so that waitForClick is the button callback again
	// before the click.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		focusCallback(w, GLFW_FALSE);
		focusCallback(w, GLFW_TRUE);
		glfwSetCursorPos(w, c.x, c.y);
		double x = -1.0;
		double y = -1.0;
		glfwGetCursorPos(w, &x, &y);
		// Checking the placement first keeps a pointer that failed to move from showing up as the
		// wrong outcome.
		ASSERT_EQ(x, c.x);
		ASSERT_EQ(y, c.y);
		// Clears any just-pressed or just-released state left by the previous case.
		mouse.update(nullptr);

		// Inside the window, the press restores the callbacks and the release then reaches
		// mouseButtonCallback, which still drops it. Outside, both events reach waitForClick and
		// nothing changes.
		send(GLFW_PRESS);
		send(GLFW_RELEASE);
		EXPECT_EQ(focused, c.inside);
		EXPECT_EQ(inputInstalled(), c.inside);
		EXPECT_EQ(mouse.active, c.inside);
		EXPECT_EQ(buttonCallback(), c.inside ? mouseButtonCallback : waitForClick);
		EXPECT_TRUE(mouse.justPressedButtons.empty()) << "the focusing press is swallowed";
		EXPECT_TRUE(mouse.justReleasedButtons.empty()) << "and so is its release";
		EXPECT_TRUE(mouse.buttonsDown.empty());
		if (c.inside) {
			// The next click is the game's, whole.
			send(GLFW_PRESS);
			EXPECT_TRUE(mouse.leftJustPressed());
			send(GLFW_RELEASE);
			EXPECT_TRUE(mouse.leftJustReleased());
		}
	}

	// Focus given back by a release (its press went to the window manager): nothing more is
	// swallowed.
	focusCallback(w, GLFW_FALSE);
	// No press is pending when this release arrives, so it only restores focus, and the next press
	// and release both count.
	focusCallback(w, GLFW_TRUE);
	glfwSetCursorPos(w, width / 2.0, height / 2.0);
	mouse.update(nullptr);
	send(GLFW_RELEASE);
	ASSERT_TRUE(focused);
	send(GLFW_PRESS);
	EXPECT_TRUE(mouse.leftJustPressed());
	send(GLFW_RELEASE);
	EXPECT_TRUE(mouse.leftJustReleased());
}

TEST(InputCallbacks, OnlyAClickInsideTheClientAreaOrOnItsEdgeCounts) {
	struct Case {
		double x, y;
		bool inside;
	};
	// With a 100x50 client area the edges are inclusive: (0,0) and (100,50) count, while 100.5,
	// 50.1 and any negative coordinate do not.
	const Case cases[] = {{0, 0, true},       {100, 50, true}, {50, 25, true},   {-0.5, 10, false},
	                      {100.5, 10, false}, {10, -1, false}, {10, 50.1, false}};
	for (const Case& c : cases) {
		EXPECT_EQ(insideClientArea(c.x, c.y, 100, 50), c.inside) << c.x << ", " << c.y;
	}
}

TEST(EngineLifecycle, StartsWithDefaultsAndShutsDownInOrder) {
	// The temporary directory keeps the created data folder and default configuration away from
	// the real working directory.
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	initialize();

	namespace fs = std::filesystem;
	EXPECT_TRUE(fs::is_directory("data/screenshots"));
	EXPECT_TRUE(fs::is_directory("data/images"));
	EXPECT_TRUE(fs::exists("data/config.json"));

	const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	// With no resolution configured, the window is 90% of the primary monitor's mode, truncated as
	// in ninetyPercentOf.
	EXPECT_EQ(width, static_cast<int>(mode->width * 0.9));
	EXPECT_EQ(height, static_cast<int>(mode->height * 0.9));
	EXPECT_EQ(title, "Untitled");
	EXPECT_NE(freetypeLibrary, nullptr);
	EXPECT_TRUE(log.contains("Seeded RNG with: 0"));
	EXPECT_EQ(log.messages.back().second, "*** Vesk Initialization ***");

	// destruct must null the window and the FreeType handle, and its banner must be the last
	// message logged.
	destruct();
	EXPECT_EQ(window, nullptr);
	EXPECT_EQ(freetypeLibrary, nullptr);
	EXPECT_EQ(log.messages.back().second, "*** Vesk Destruction ***");
}

TEST(EngineLifecycle, GainsFromTheConfigurationReachTheAudioState) {
	TempWorkDir dir;
	// "master" goes to masterGain and not into the categorical map, and "sfx" is absent from the
	// file yet reads 1.0. useLibOVR is requested, but no headset becomes active.
	dir.write("data/config.json", R"({"gain": {"master": 0.25, "music": 0.5, "ambient": 0.1}, "useLibOVR": true})");
	LogCapture log;
	StopOnError stop;
	initialize();
	EXPECT_FLOAT_EQ(masterGain, 0.25f);
	EXPECT_FLOAT_EQ(categoricalGain.at("music"), 0.5f);
	EXPECT_FLOAT_EQ(categoricalGain.at("ambient"), 0.1f);
	EXPECT_FLOAT_EQ(categoricalGain.at("sfx"), 1.0f);
	EXPECT_EQ(categoricalGain.count("master"), 0u);
	EXPECT_FALSE(headsetActive) << "no headset runtime on this platform";
	destruct();
}

// GLFW reports from inside its own calls, where no exception may pass: even with warnings set to
// stop the program, its errors only reach the log.
TEST(EngineLifecycle, GlfwErrorsAreLoggedAsWarningsAndNeverStop) {
	// Makes sure GLFW is initialised and a window exists, so that the bad key reaches GLFW's error
	// reporting.
	sharedGlWindow();
	LogCapture log;
	Log::throwOnWarning = true;
	EXPECT_NO_THROW(glfwGetKey(window, -5));
	// Reset straight after the call, so that later code and tests run with warnings that do not
	// throw.
	Log::throwOnWarning = false;
	EXPECT_EQ(log.at(Log::Level::Warning), std::vector<std::string>{"Invalid key -5"});
}
