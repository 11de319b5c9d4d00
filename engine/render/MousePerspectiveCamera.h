#pragma once

#include "render/PerspectiveCamera.h"

class CameraController;

/// A perspective camera steered by the arrow keys and the mouse through its own controller,
/// which hangs in the camera's child transform and is owned by it.
class MousePerspectiveCamera final : public PerspectiveCamera {
public:
	MousePerspectiveCamera();

	CameraController* controller;
};
