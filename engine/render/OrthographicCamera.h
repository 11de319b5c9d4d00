#pragma once

#include "render/Camera.h"

/// A camera for flat layers: it looks along +z with world +x to the right of the screen and
/// shows the box [left, right] x [bottom, top]. The bounds may change at any time and take
/// effect at the next `getProjectionMatrix`.
class OrthographicCamera final : public Camera {
public:
	/// Ready to use at once: the constructor runs one update.
	OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip);

	/// Ignores the screen size: the bounds alone decide what is shown.
	glm::mat4 getProjectionMatrix(glm::vec2 screenSize) override;

	float left;
	float top;
	float bottom;
	float right;
};
