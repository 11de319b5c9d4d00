/*
 * Keeps the mouse button sets, the wheel delta and a cursor position clamped to the window, all
 * fed by the listeners; update clears the per-frame state. Position events are ignored while
 * inactive. With the disabled cursor the tracked position moves by the change in raw position;
 * otherwise it is the raw position, clamped.
 */
#include "input/Mouse.h"

#include "core/Engine.h"

#include <GLFW/glfw3.h>

namespace {
// The range is [0, max] with max itself allowed: with max 800, 812 gives 800 and -3 gives 0.
double clampToEdge(double v, double max) {
	if (v < 0.0) {
		return 0.0;
	}
	if (v >= max) {
		return max;
	}
	return v;
}
} // namespace

Mouse& Mouse::getInstance() {
	// Deliberately leaked: input callbacks may still run during static destruction.
	static Mouse* instance = new Mouse();
	return *instance;
}

void Mouse::mouseDownListener(int button) {
	justPressedButtons.insert(button);
	buttonsDown.insert(button);
}

void Mouse::mouseUpListener(int button) {
	justReleasedButtons.insert(button);
	buttonsDown.erase(button);
	justPressedButtons.erase(button);
}

void Mouse::mousePositionListener(double x, double y) {
	if (!active) {
		return;
	}
	int width = 0;
	int height = 0;
	// Without a window, width and height stay 0, so every position clamps to 0.
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &width, &height);
	}
	if (vesk::cursorMode == GLFW_CURSOR_DISABLED) {
		// Adds the motion since the previous raw reading. With width 800, mouseX 790 and raw x
		// going from 100 to 130, mouseX reaches 820 and is clamped to 800; moving back to 120
		// gives 790 at once.
		mouseX = clampToEdge(mouseX + x - rawX, width);
		mouseY = clampToEdge(mouseY + y - rawY, height);
	}
	// Stored only after the relative step, which needs the previous raw values.
	rawX = x;
	rawY = y;
	if (vesk::cursorMode != GLFW_CURSOR_DISABLED) {
		mouseX = clampToEdge(x, width);
		mouseY = clampToEdge(y, height);
	}
}

void Mouse::mouseWheelListener(double delta) {
	wheelDelta = delta;
}

bool Mouse::leftJustPressed() const {
	return justPressedButtons.contains(GLFW_MOUSE_BUTTON_LEFT);
}

bool Mouse::leftJustReleased() const {
	return justReleasedButtons.contains(GLFW_MOUSE_BUTTON_LEFT);
}

void Mouse::update(Step*) {
	justPressedButtons.clear();
	justReleasedButtons.clear();
	// The delta lasts one frame, like the just-pressed and just-released sets.
	wheelDelta = 0.0;
}
