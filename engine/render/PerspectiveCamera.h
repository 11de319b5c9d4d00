#pragma once

#include "render/Camera.h"

/// A camera with a perspective projection whose turns ease in: each update moves its
/// orientation only part of the way towards the one its angles ask for.
class PerspectiveCamera : public Camera {
public:
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override;
	/// Moves from `lastOrientation` towards the target by `interpolation`, scaled by the
	/// frame's share of the target frame duration: 0 never turns, 1 turns at once.
	void setOrientation(glm::quat target) override;
	void update(Step* step) override;

	float interpolation = 0.15f;
	/// The orientation at the start of the current update.
	glm::quat lastOrientation{1.0f, 0.0f, 0.0f, 0.0f};
};
