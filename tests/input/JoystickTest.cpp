/*
 * Checks how a Joystick turns button listener calls into held and one-frame "just" sets, what
 * polling does when GLFW reports no controller, and which mapping a controller name selects. A
 * JoystickVirtual is then driven from the shared Keyboard singleton. Each fixture frame sends key
 * events, updates the pad, then updates the keyboard, and the tests check the buttons and axes the
 * pad derives from the keys.
 */
#include "input/Joystick.h"
#include "input/JoystickVirtual.h"
#include "input/Keyboard.h"
#include "support/GlContext.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <utility>

namespace {
// One step of the hold: whether button 3 is pressed or released, and which of the three sets must
// then contain it.
struct Frame {
	bool held;
	bool justPressed;
	bool down;
	bool justReleased;
};
} // namespace

// The pad is never updated here, so the listeners alone move the just states: a second down call
// takes button 3 out of justPressedButtons, and a second up call takes it out of
// justReleasedButtons.
TEST(Joystick, JustStatesLastOneFrameOfAHoldAndOfARelease) {
	Joystick pad(0, 0.1f);
	const Frame frames[] = {
	    {true, true, true, false},   {true, false, true, false},   {true, false, true, false},
	    {false, false, false, true}, {false, false, false, false},
	};
	for (const Frame& f : frames) {
		if (f.held) {
			pad.buttonDownListener(3);
		} else {
			pad.buttonUpListener(3);
		}
		EXPECT_EQ(pad.justPressedButtons.contains(3), f.justPressed);
		EXPECT_EQ(pad.buttonsDown.contains(3), f.down);
		EXPECT_EQ(pad.justReleasedButtons.contains(3), f.justReleased);
	}
	pad.buttonDownListener(4);
	// clearButton drops the button from both the held set and the just-pressed set.
	pad.clearButton(4);
	EXPECT_FALSE(pad.buttonsDown.contains(4));
	EXPECT_FALSE(pad.justPressedButtons.contains(4));
}

TEST(Joystick, WithoutAControllerPollingLeavesEverythingEmpty) {
	sharedGlWindow(); // GLFW must be running for joystick queries.
	Joystick pad(0, 0.25f);
	EXPECT_EQ(pad.name, "No controller found");
	EXPECT_EQ(pad.start, -1);
	// An axis written before polling shows that update copies axes into previousAxes before
	// reading the device; with no device, axes is left empty.
	pad.axes[0] = 0.5f;
	pad.update(nullptr);
	EXPECT_TRUE(pad.buttonsDown.empty());
	EXPECT_TRUE(pad.axes.empty());
	EXPECT_EQ(pad.previousAxes.at(0), 0.5f);
}

TEST(Joystick, MappingsFollowTheControllerFamily) {
	Joystick pad(0, 0.0f);
	pad.initPlayStationMapping();
	EXPECT_EQ(pad.faceButtonRight, 0);
	EXPECT_EQ(pad.homeButton, 1);
	EXPECT_EQ(pad.axisLeftX, -1);
	pad.initDefaultMapping();
	EXPECT_EQ(pad.faceButtonRight, 1);
	EXPECT_EQ(pad.homeButton, -1);
	EXPECT_EQ(pad.axisRightX, 4);
}

// The match is exact: a trailing space, a suffix, lower case or the empty name all fall back to
// the default mapping.
TEST(Joystick, OnlyTheExactPlayStationNamesGetThePlayStationMapping) {
	const std::pair<const char*, bool> names[] = {
	    {"Wireless Controller", true},
	    {"PLAYSTATION(R)3 Controller", true},
	    {"Wireless Controller ", false},
	    {"Wireless Controller 2", false},
	    {"wireless controller", false},
	    {"Microsoft PC-joystick driver", false},
	    {"", false},
	};
	for (const auto& [name, playStation] : names) {
		SCOPED_TRACE(name);
		Joystick pad(0, 0.0f);
		pad.initMappingFor(name);
		EXPECT_EQ(pad.homeButton, playStation ? 1 : -1);
		EXPECT_EQ(pad.faceButtonRight, playStation ? 0 : 1);
		EXPECT_EQ(pad.axisLeftY, playStation ? -1 : 1);
	}
}

class JoystickVirtualTest : public ::testing::Test {
protected:
	Keyboard& keyboard = Keyboard::getInstance();
	JoystickVirtual pad;
	void frame(std::initializer_list<int> down, std::initializer_list<int> up = {}) {
		for (int key : down) {
			keyboard.keyDownListener(key);
		}
		for (int key : up) {
			keyboard.keyUpListener(key);
		}
		// The pad reads the keyboard before the keyboard's own update, since that update clears
		// the just-pressed state the pad needs for justPressedButtons.
		pad.update(nullptr);
		keyboard.update(nullptr);
	}
};

TEST_F(JoystickVirtualTest, KeysDriveBothButtonsAndAxes) {
	EXPECT_EQ(pad.name, "Virtual Joystick");
	// Held buttons go under pad indexes such as dpadUp, while justPressedButtons holds the key
	// code itself; W pushes the left stick's Y axis to -1.
	frame({GLFW_KEY_W});
	EXPECT_TRUE(pad.buttonsDown.contains(pad.dpadUp));
	EXPECT_TRUE(pad.justPressedButtons.contains(GLFW_KEY_W));
	EXPECT_EQ(pad.axes.at(pad.axisLeftY), -1.0f);
	EXPECT_EQ(pad.axes.at(pad.axisLeftX), 0.0f);

	frame({GLFW_KEY_S});
	EXPECT_EQ(pad.axes.at(pad.axisLeftY), 0.0f) << "opposite keys cancel out";
	EXPECT_TRUE(pad.buttonsDown.contains(pad.dpadDown));
	EXPECT_TRUE(pad.buttonsDown.contains(pad.dpadUp));
	EXPECT_FALSE(pad.justPressedButtons.contains(GLFW_KEY_W));

	// C and L drive the trigger axis and the right stick's X axis to 1, and lifting W shows up as
	// its key code in justReleasedButtons.
	frame({GLFW_KEY_C, GLFW_KEY_L}, {GLFW_KEY_W, GLFW_KEY_S});
	EXPECT_EQ(pad.axes.at(pad.axisTriggers), 1.0f);
	EXPECT_EQ(pad.axes.at(pad.axisRightX), 1.0f);
	EXPECT_TRUE(pad.justReleasedButtons.contains(GLFW_KEY_W));
	EXPECT_TRUE(pad.previousAxes.empty()) << "the keyboard-driven update keeps no history";
}

TEST_F(JoystickVirtualTest, SpaceIsSelectAndEscapeIsStart) {
	frame({GLFW_KEY_SPACE, GLFW_KEY_ESCAPE});
	EXPECT_TRUE(pad.justPressedButtons.contains(pad.select));
	EXPECT_TRUE(pad.justPressedButtons.contains(pad.start));
	EXPECT_EQ(pad.select, GLFW_KEY_SPACE);
	EXPECT_EQ(pad.start, GLFW_KEY_ESCAPE);
}
