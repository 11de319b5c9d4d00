#include "render/PerspectiveCamera.h"

#include "core/Clock.h"
#include "core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace {
/// Spherical interpolation along the shorter arc, falling back to a linear mix where the
/// two orientations are so close that the sine of their angle is unreliable.
glm::quat shortestSlerp(glm::quat from, glm::quat to, float t) {
	float cosine = glm::dot(from, to);
	if (cosine < 0.0f) {
		to = -to;
		cosine = -cosine;
	}
	if (cosine > 0.9999999f) {
		return glm::normalize(glm::quat(glm::mix(from.w, to.w, t), glm::mix(from.x, to.x, t), glm::mix(from.y, to.y, t),
		                                glm::mix(from.z, to.z, t)));
	}
	const float angle = std::acos(cosine);
	return (std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * to) / std::sin(angle);
}
} // namespace

glm::mat4 PerspectiveCamera::getProjectionMatrix(glm::vec2 screenSize) {
	return glm::perspective(glm::radians(fieldOfView), screenSize.x / screenSize.y, nearClip, farClip);
}

void PerspectiveCamera::setOrientation(glm::quat target) {
	glm::quat orientation = target;
	if (interpolation == 0.0f) {
		orientation = lastOrientation;
	} else if (interpolation != 1.0f) {
		const auto t = static_cast<float>(interpolation * vesk::deltaTimeCorrection);
		orientation = shortestSlerp(lastOrientation, target, t);
	}
	Camera::setOrientation(orientation);
}

void PerspectiveCamera::update(Step* step) {
	lastOrientation = childTransform->getOrientationQuat();
	Camera::update(step);
}
