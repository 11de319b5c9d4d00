#pragma once

#include <functional>
#include <vector>

/// What one poll of a controller gives: every button's GLFW state (press, release) and every
/// axis, in the controller's own numbering. Empty when no controller is in the slot.
struct JoystickReading {
	std::vector<unsigned char> buttons;
	std::vector<float> axes;

	bool operator==(const JoystickReading&) const = default;
};

namespace vesk {
/// Where `Joystick::update` reads its controller: GLFW's state of the slot unless replaced.
/// A replay being recorded notes every reading; a replay being played hands back the
/// recorded ones instead of the device's.
extern std::function<JoystickReading(int slot)> readJoystick;
/// GLFW's state of the controller in `slot`, the default `readJoystick`.
JoystickReading pollJoystick(int slot);
} // namespace vesk
