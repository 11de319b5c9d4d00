/*
 * Each update moves the transform above the camera along the camera's rotated forward and right
 * axes while arrow keys are held, and turns yaw and pitch by the mouse movement since the last
 * update.
 */
#include "render/CameraController.h"

#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/Camera.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <limits>

// Starting from the mouse's present position, the first update turns the camera only by movement
// made after construction.
CameraController::CameraController(Camera* camera)
    : camera(camera), forwardKey(GLFW_KEY_UP), backwardKey(GLFW_KEY_DOWN), leftKey(GLFW_KEY_LEFT),
      rightKey(GLFW_KEY_RIGHT), keyboard(&Keyboard::getInstance()), mouse(&Mouse::getInstance()),
      lastMouseX(mouse->rawX), lastMouseY(mouse->rawY) {
}

void CameraController::update(Step*) {
	if (camera == nullptr) {
		return;
	}
	if (movementEnabled) {
		// A camera under no transform is never moved.
		if (Transform* parent = camera->firstParent()) {
			// Summed first, so opposite keys cancel exactly.
			glm::vec3 movement(0.0f);
			bool moved = false;
			auto move = [&](int key, const glm::vec3& direction) {
				if (keyboard->keyDown(key)) {
					movement += direction;
					moved = true;
				}
			};
			move(forwardKey, camera->forwardVectorRotated);
			move(backwardKey, -camera->forwardVectorRotated);
			move(leftKey, -camera->rightVectorRotated);
			move(rightKey, camera->rightVectorRotated);
			if (moved) {
				// Forward and right held together move along their sum, about 1.41 times
				// movementSpeed for unit axes.
				parent->translate(movement * movementSpeed);
			}
		}
	}
	if (rotationEnabled) {
		constexpr double epsilon = std::numeric_limits<float>::epsilon();
		if (std::abs(mouse->rawX - lastMouseX) > epsilon) {
			// Moving the mouse 20 pixels toward larger x at 0.05 degrees per pixel lowers yaw by 1
			// degree.
			camera->yaw = static_cast<float>(camera->yaw - (mouse->rawX - lastMouseX) * rotationSpeed);
		}
		if (std::abs(mouse->rawY - lastMouseY) > epsilon) {
			camera->pitch = static_cast<float>(camera->pitch + (mouse->rawY - lastMouseY) * rotationSpeed);
		}
		// Stored even when the change was below epsilon, so such small movements are dropped
		// rather than added up.
		lastMouseX = mouse->rawX;
		lastMouseY = mouse->rawY;
	}
}
