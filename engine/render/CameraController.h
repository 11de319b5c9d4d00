#pragma once

#include "core/NodeChild.h"
#include "core/NodeUpdatable.h"

class Camera;
class Keyboard;
class Mouse;

/// Moves a camera with four keys and turns it with the mouse. It hangs in the camera's own
/// child transform, so the camera's update runs it; it moves the transform the camera
/// hangs under. It does not own the camera.
class CameraController final : public NodeUpdatable, public NodeChild {
public:
	explicit CameraController(Camera* camera);

	/// Movement is per frame, not per second; the new angles reach the orientation at the
	/// camera's next update.
	void update(Step* step) override;

	bool movementEnabled = true;
	bool rotationEnabled = true;
	Camera* camera;
	int forwardKey;
	int backwardKey;
	int leftKey;
	int rightKey;
	/// World units per frame.
	float movementSpeed = 1.0f;
	/// Degrees per pixel of mouse movement.
	float rotationSpeed = 0.05f;
	Keyboard* keyboard;
	Mouse* mouse;
	double lastMouseX;
	double lastMouseY;
};
