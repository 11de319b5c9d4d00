/*
 * Drives a controller from the keyboard. Its button fields hold GLFW key codes, so the inherited
 * sets are keyed by key, and each axis reads -1, 0 or 1 from a pair of keys.
 */
#include "input/JoystickVirtual.h"

#include "input/Keyboard.h"

#include <GLFW/glfw3.h>

// The base constructor runs first on slot 0 and may pick a name and mapping; the constructor body
// then overwrites both.
JoystickVirtual::JoystickVirtual() : Joystick(0, 0.25f), keyboard(Keyboard::getInstance()) {
	name = "Virtual Joystick";
	initVirtualMapping();
}

void JoystickVirtual::initVirtualMapping() {
	axisLeftX = 0;
	axisLeftY = 1;
	axisTriggers = 2;
	axisRightY = 3;
	axisRightX = 4;
	faceButtonDown = GLFW_KEY_KP_2;
	faceButtonUp = GLFW_KEY_KP_8;
	faceButtonLeft = GLFW_KEY_KP_4;
	faceButtonRight = GLFW_KEY_KP_6;
	shoulderLeft = GLFW_KEY_Q;
	shoulderRight = GLFW_KEY_E;
	select = GLFW_KEY_SPACE;
	start = GLFW_KEY_ESCAPE;
	dpadUp = GLFW_KEY_W;
	dpadDown = GLFW_KEY_S;
	dpadLeft = GLFW_KEY_A;
	dpadRight = GLFW_KEY_D;
}

// Holding both keys cancels to 0, and holding neither also gives 0.
void JoystickVirtual::updateAxis(int axis, int subtractKey, int addKey) {
	float value = 0.0f;
	if (keyboard.keyDown(subtractKey)) {
		value -= 1.0f;
	}
	if (keyboard.keyDown(addKey)) {
		value += 1.0f;
	}
	axes[axis] = value;
}

void JoystickVirtual::updateButton(int key) {
	if (keyboard.keyDown(key)) {
		buttonDownListener(key);
	} else {
		buttonUpListener(key);
	}
}

// Replaces the base poll, so no controller is read. Buttons follow the keyboard through the same
// listeners, so just-pressed and just-released behave as they do for a real controller.
void JoystickVirtual::update(Step*) {
	updateAxis(axisLeftY, axisLeftYSubtractKey, axisLeftYAddKey);
	updateAxis(axisLeftX, axisLeftXSubtractKey, axisLeftXAddKey);
	updateAxis(axisRightY, axisRightYSubtractKey, axisRightYAddKey);
	updateAxis(axisRightX, axisRightXSubtractKey, axisRightXAddKey);
	updateAxis(axisTriggers, axisTriggersSubtractKey, axisTriggersAddKey);
	for (int key : {shoulderLeft, shoulderRight, faceButtonUp, faceButtonDown, faceButtonLeft, faceButtonRight, select,
	                start, dpadUp, dpadDown, dpadLeft, dpadRight}) {
		updateButton(key);
	}
}
