/*
 * Keeps one controller's per-frame button and axis state. `update` takes a reading through
 * vesk::readJoystick and passes each button's state to the listeners, which keep the held,
 * just-pressed and just-released sets by comparing with the previous frame. The constructor names
 * the node after the controller in the slot and picks a button layout by that name.
 */
#include "input/Joystick.h"

#include "core/Log.h"
#include "input/JoystickReading.h"

#include <GLFW/glfw3.h>

#include <string>

Joystick::Joystick(int slot, float deadZone) : deadZone(deadZone), slot(slot) {
	// If the slot is empty at construction, this stays the name and every mapping field stays at
	// -1.
	name = "No controller found";
	if (!glfwJoystickPresent(slot)) {
		return;
	}
	const char* controllerName = glfwGetJoystickName(slot);
	// A null name becomes empty and therefore gets the default mapping.
	name = controllerName != nullptr ? controllerName : "";
	initMappingFor(name);
	Log::info("Controller connected to slot " + std::to_string(slot) + ": " + name);
}

void Joystick::initMappingFor(const std::string& controllerName) {
	if (controllerName == "Wireless Controller" || controllerName == "PLAYSTATION(R)3 Controller") {
		initPlayStationMapping();
	} else {
		initDefaultMapping();
	}
}

// A button held twice in a row loses its just-pressed mark, so a press counts for one frame: the
// frames down, down, up, up give justPressed {b}, then {}, then justReleased {b}, then {}.
void Joystick::buttonDownListener(int button) {
	justReleasedButtons.erase(button);
	if (!buttonsDown.contains(button)) {
		justPressedButtons.insert(button);
	} else {
		justPressedButtons.erase(button);
	}
	buttonsDown.insert(button);
}

void Joystick::buttonUpListener(int button) {
	// Erased first so that a release shows for one frame only; a button that was not held changes
	// nothing else.
	justReleasedButtons.erase(button);
	if (!buttonsDown.contains(button)) {
		return;
	}
	buttonsDown.erase(button);
	justPressedButtons.erase(button);
	justReleasedButtons.insert(button);
}

void Joystick::clearButton(int button) {
	buttonsDown.erase(button);
	justPressedButtons.erase(button);
	justReleasedButtons.erase(button);
}

void Joystick::initDefaultMapping() {
	faceButtonDown = 0;
	faceButtonUp = 3;
	faceButtonLeft = 2;
	faceButtonRight = 1;
	leftStickClick = 8;
	rightStickClick = 9;
	shoulderLeft = 4;
	shoulderRight = 5;
	select = 6;
	homeButton = -1;
	start = 7;
	dpadDown = 11;
	dpadUp = 10;
	dpadLeft = 12;
	dpadRight = 13;
	axisLeftX = 0;
	axisLeftY = 1;
	axisTriggers = 2;
	axisRightY = 3;
	axisRightX = 4;
}

void Joystick::initPlayStationMapping() {
	faceButtonDown = -1;
	faceButtonUp = -1;
	faceButtonLeft = 3;
	faceButtonRight = 0;
	leftStickClick = 4;
	rightStickClick = 6;
	shoulderLeft = -1;
	shoulderRight = -1;
	select = -1;
	homeButton = 1;
	start = 7;
	dpadDown = -1;
	dpadUp = 5;
	dpadLeft = -1;
	dpadRight = -1;
	axisLeftX = -1;
	axisLeftY = -1;
	axisTriggers = -1;
	axisRightY = -1;
	axisRightX = -1;
}

void Joystick::update(Step*) {
	const JoystickReading reading = vesk::readJoystick(slot);
	// Button numbers are positions in the reading; a state other than press or release drops the
	// button from every set.
	for (int i = 0; i < static_cast<int>(reading.buttons.size()); ++i) {
		if (reading.buttons[i] == GLFW_PRESS) {
			buttonDownListener(i);
		} else if (reading.buttons[i] == GLFW_RELEASE) {
			buttonUpListener(i);
		} else {
			clearButton(i);
		}
	}

	previousAxes = axes;
	// The axes are rebuilt rather than updated, so an axis missing from this reading disappears.
	axes.clear();
	for (int i = 0; i < static_cast<int>(reading.axes.size()); ++i) {
		axes[i] = reading.axes[i];
	}
}
