// Keyboard and mouse state as the frames see it: what a frame reports as "just" happened, what
// stays held, and where the cursor is tracked.
#include "core/Engine.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/GlContext.h"

#include <GLFW/glfw3.h>

#include <functional>
#include <vector>

namespace {
// The defaulted == compares the whole struct, so one EXPECT_EQ checks held, just-down and just-up
// together.
struct KeyState {
	bool down, justDown, justUp;
	bool operator==(const KeyState&) const = default;
};

KeyState stateOf(int key) {
	const Keyboard& k = Keyboard::getInstance();
	return {k.keyDown(key), k.keyJustDown(key), k.keyJustUp(key)};
}

/// Ends a frame the way the game loop does.
void endFrame() {
	// Each update clears the one-frame flags and leaves held keys and buttons as they are.
	Keyboard::getInstance().update(nullptr);
	Mouse::getInstance().update(nullptr);
}
} // namespace

TEST(Keyboard, EachFrameSeesWhatHappenedSinceTheLastOne) {
	Keyboard& keyboard = Keyboard::getInstance();
	struct Case {
		const char* name;
		std::vector<std::function<void()>> between; // events before the frame reads
		KeyState seen;
		KeyState afterUpdate;
	};
	const int key = GLFW_KEY_SPACE;
	auto press = [&] { keyboard.keyDownListener(key); };
	auto release = [&] { keyboard.keyUpListener(key); };
	// A release clears just-down, but a press leaves just-up set: press then release reads {false,
	// false, true}, and release then press reads {true, true, true}.
	const Case cases[] = {
	    {"pressed", {press}, {true, true, false}, {true, false, false}},
	    {"pressed and released", {press, release}, {false, false, true}, {false, false, false}},
	    {"released, pressed again", {release, press}, {true, true, true}, {true, false, false}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		for (const auto& event : c.between) {
			event();
		}
		EXPECT_EQ(stateOf(key), c.seen);
		endFrame();
		EXPECT_EQ(stateOf(key), c.afterUpdate);
		// endFrame has already cleared the just flags; emptying keysDown as well starts the next
		// case with the key up.
		keyboard.keysDown.clear();
	}
}

TEST(Keyboard, AHeldKeyIsJustDownOnceAndRepeatsChangeNothing) {
	Keyboard& keyboard = Keyboard::getInstance();
	// Through the GLFW callback, a press also records the Shift modifier. The repeats below, one
	// per frame, neither raise just-down again nor drop the key.
	vesk::keyCallback(nullptr, GLFW_KEY_W, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
	EXPECT_EQ(stateOf(GLFW_KEY_W), (KeyState{true, true, false}));
	for (int frame = 0; frame < 3; ++frame) {
		endFrame();
		vesk::keyCallback(nullptr, GLFW_KEY_W, 0, GLFW_REPEAT, GLFW_MOD_SHIFT);
		EXPECT_EQ(stateOf(GLFW_KEY_W), (KeyState{true, false, false})) << "frame " << frame;
	}
	EXPECT_TRUE(keyboard.shift) << "modifiers outlive the frame";
	// A release whose mods are 0 clears shift, so the modifier follows each callback's mods rather
	// than the frame.
	vesk::keyCallback(nullptr, GLFW_KEY_W, 0, GLFW_RELEASE, 0);
	EXPECT_EQ(stateOf(GLFW_KEY_W), (KeyState{false, false, true}));
	EXPECT_FALSE(keyboard.shift);
	endFrame();
	EXPECT_EQ(stateOf(GLFW_KEY_W), (KeyState{false, false, false}));
}

TEST(Mouse, ButtonsFollowTheSameFrameRules) {
	Mouse& mouse = Mouse::getInstance();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_RIGHT);
	EXPECT_TRUE(mouse.leftJustPressed());
	endFrame();
	EXPECT_FALSE(mouse.leftJustPressed());
	EXPECT_TRUE(mouse.buttonsDown.contains(GLFW_MOUSE_BUTTON_LEFT));

	// Only the left button feeds leftJustReleased, and buttonsDown empties only once both buttons
	// are up.
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_RIGHT);
	EXPECT_FALSE(mouse.leftJustReleased()) << "only the left button counts";
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	EXPECT_TRUE(mouse.leftJustReleased());
	EXPECT_TRUE(mouse.buttonsDown.empty());
	endFrame();

	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	EXPECT_FALSE(mouse.leftJustPressed()) << "a click between two frames reads as a release";
	EXPECT_TRUE(mouse.leftJustReleased());
	endFrame();
	EXPECT_FALSE(mouse.leftJustReleased());
}

TEST(Mouse, TwoScrollsInOneFrameLeaveTheSecondUntilTheFrameEnds) {
	Mouse& mouse = Mouse::getInstance();
	mouse.mouseWheelListener(1.0);
	mouse.mouseWheelListener(-2.0);
	// The wheel keeps the last delta, not the sum: 1 then -2 reads -2 until endFrame resets it to
	// 0.
	EXPECT_EQ(mouse.wheelDelta, -2.0);
	endFrame();
	EXPECT_EQ(mouse.wheelDelta, 0.0);
}

namespace {
/// Cursor events against the shared 256 x 256 window.
class Cursor : public GlTest {
protected:
	Mouse& mouse = Mouse::getInstance();
	// The mouse is a singleton that earlier tests leave moved or inactive, so each cursor test
	// starts it active at the origin.
	void SetUp() override {
		GlTest::SetUp();
		mouse.active = true;
		mouse.mouseX = mouse.mouseY = mouse.rawX = mouse.rawY = 0.0;
	}
	// cursorMode is global; setting it back to disabled keeps one test's mode from reaching the
	// next.
	void TearDown() override { vesk::cursorMode = GLFW_CURSOR_DISABLED; }
};
} // namespace

TEST_F(Cursor, TheNormalCursorIsClampedToTheClientArea) {
	vesk::cursorMode = GLFW_CURSOR_NORMAL;
	struct Case {
		double x, y, mouseX, mouseY;
	};
	// Each axis is clamped to [0, 256] on its own, with 256 included. y is not flipped here, and
	// rawX and rawY keep the event as given: (-10, 300) gives (0, 256).
	const Case cases[] = {
	    {100, 50, 100, 50}, {-10, 300, 0, 256}, {256, 0, 256, 0}, {300, -5, 256, 0}, {255.5, 0.5, 255.5, 0.5},
	};
	for (const Case& c : cases) {
		mouse.mousePositionListener(c.x, c.y);
		EXPECT_EQ(mouse.mouseX, c.mouseX) << c.x << ", " << c.y;
		EXPECT_EQ(mouse.mouseY, c.mouseY) << c.x << ", " << c.y;
		EXPECT_EQ(mouse.rawX, c.x);
		EXPECT_EQ(mouse.rawY, c.y);
	}
}

TEST_F(Cursor, TheDisabledCursorMovesByRelativeMotionAndTurnsBackAtOnce) {
	vesk::cursorMode = GLFW_CURSOR_DISABLED;
	mouse.rawX = 1000.0;
	mouse.rawY = 1000.0;
	mouse.mouseX = 128.0;
	mouse.mouseY = 128.0;
	struct Move {
		double x, y, mouseX, mouseY;
	};
	// The position moves by the change in raw coordinates and is then clamped, so any excess is
	// not stored. Going from 1400 back to 1390 moves 256 to 246 at once, and y falling by 490
	// stops at 0.
	const Move path[] = {
	    {1010, 990, 138, 118}, // moved by (+10, -10)
	    {1200, 990, 256, 118}, // stops at the right edge
	    {1400, 990, 256, 118}, // pushing further changes nothing
	    {1390, 990, 246, 118}, // moving back moves it again at once
	    {1390, 500, 246, 0},   // down to the bottom edge
	};
	for (const Move& s : path) {
		mouse.mousePositionListener(s.x, s.y);
		EXPECT_EQ(mouse.mouseX, s.mouseX) << s.x << ", " << s.y;
		EXPECT_EQ(mouse.mouseY, s.mouseY) << s.x << ", " << s.y;
	}
}

TEST_F(Cursor, AnInactiveMouseIgnoresCursorEvents) {
	vesk::cursorMode = GLFW_CURSOR_NORMAL;
	mouse.mousePositionListener(10.0, 20.0);
	mouse.active = false;
	mouse.mousePositionListener(200.0, 30.0);
	// While the mouse is inactive, both the listener and the GLFW callback are ignored, so
	// position and raw values stay where they were.
	vesk::cursorPositionCallback(sharedGlWindow(), 200.0, 30.0);
	EXPECT_EQ(mouse.mouseX, 10.0);
	EXPECT_EQ(mouse.mouseY, 20.0);
	EXPECT_EQ(mouse.rawX, 10.0);
	EXPECT_EQ(mouse.rawY, 20.0);

	mouse.active = true;
	vesk::cursorPositionCallback(sharedGlWindow(), 200.0, 30.0);
	EXPECT_EQ(mouse.mouseX, 200.0);
	// The callback flips y against the 256-pixel-high window, so 30 becomes 256 - 30 = 226, while
	// x passes through as 200.
	EXPECT_EQ(mouse.mouseY, 226.0) << "the window counts y from the top, the mouse from the bottom";
}
