/*
 * Holds the replaceable controller source and its default, which reads GLFW directly.
 */
#include "input/JoystickReading.h"

#include <GLFW/glfw3.h>

namespace vesk {

std::function<JoystickReading(int slot)> readJoystick = pollJoystick;

JoystickReading pollJoystick(int slot) {
	JoystickReading reading;
	int buttonCount = 0;
	// GLFW returns null for an empty slot, which leaves the reading empty.
	if (const unsigned char* buttons = glfwGetJoystickButtons(slot, &buttonCount)) {
		reading.buttons.assign(buttons, buttons + buttonCount);
	}
	int axisCount = 0;
	if (const float* axes = glfwGetJoystickAxes(slot, &axisCount)) {
		reading.axes.assign(axes, axes + axisCount);
	}
	return reading;
}

} // namespace vesk
