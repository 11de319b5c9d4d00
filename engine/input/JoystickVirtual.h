#pragma once

#include "input/Joystick.h"

class Keyboard;

/// A joystick driven by the keyboard, so game code written against the joystick fields works
/// without a controller: its button numbers are key codes and each axis comes from a pair of
/// keys (both held cancel out). W, A, S and D drive both the directional pad and the left stick.
class JoystickVirtual final : public Joystick {
public:
	JoystickVirtual();

	void initVirtualMapping();
	/// Reads the keyboard; never polls a controller.
	void update(Step* step) override;

	Keyboard& keyboard;
	int axisLeftYAddKey = 83;         // S
	int axisLeftYSubtractKey = 87;    // W
	int axisLeftXSubtractKey = 65;    // A
	int axisLeftXAddKey = 68;         // D
	int axisRightYAddKey = 75;        // K
	int axisRightYSubtractKey = 73;   // I
	int axisRightXSubtractKey = 74;   // J
	int axisRightXAddKey = 76;        // L
	int axisTriggersSubtractKey = 90; // Z
	int axisTriggersAddKey = 67;      // C

private:
	void updateAxis(int axis, int subtractKey, int addKey);
	void updateButton(int key);
};
