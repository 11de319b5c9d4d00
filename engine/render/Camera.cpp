/*
 * Turns the camera's yaw, pitch and roll into an orientation on its child transform, rotates the
 * three local axes by what the transform then holds, and takes the eye point from the transform's
 * cumulative matrix with the target one forward axis ahead. The view matrix is built from these
 * points, and the screen conversions combine it with the subclass's projection.
 */
#include "render/Camera.h"

#include "core/Transform.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

glm::mat4 Camera::getViewMatrix() {
	return glm::lookAt(lookFromSpot, lookAtSpot + lookAtOffset, upVectorRotated);
}

glm::vec3 Camera::worldToScreen(glm::vec3 world, glm::uvec2 screenSize) {
	const glm::vec2 size(screenSize);
	const glm::vec4 clip = getProjectionMatrix(size) * getViewMatrix() * glm::vec4(world, 1.0f);
	// The divided x and y in [-1, 1] map to [0, size]: on an 800-pixel-wide target, x/w = 0 gives
	// 400 and x/w = -1 gives 0.
	return glm::vec3((clip.x / clip.w + 1.0f) * size.x * 0.5f, (clip.y / clip.w + 1.0f) * size.y * 0.5f, clip.z);
}

glm::vec3 Camera::screenToWorld(glm::vec3 screen, glm::uvec2 screenSize) {
	// Fractions map to normalised coordinates by (s - 0.5) * 2: 0 becomes -1, 0.5 becomes 0 and 1
	// becomes 1, depth included.
	const glm::vec3 ndc = (glm::clamp(screen, 0.0f, 1.0f) - 0.5f) * 2.0f;
	const glm::mat4 inverse = glm::inverse(getProjectionMatrix(glm::vec2(screenSize)) * getViewMatrix());
	const glm::vec4 p = inverse * glm::vec4(ndc, 1.0f);
	// Dividing by w undoes the perspective divide of the projection.
	return glm::vec3(p) / p.w;
}

void Camera::setOrientation(glm::quat orientation) {
	childTransform->setOrientation(orientation);
}

void Camera::rotateVectors(glm::quat orientation) {
	forwardVectorRotated = orientation * forwardVectorLocal;
	upVectorRotated = orientation * upVectorLocal;
	rightVectorRotated = orientation * rightVectorLocal;
}

glm::quat Camera::calcOrientation() const {
	glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
	// Each factor multiplies on the right, so pitch turns about the right axis as already yawed,
	// and roll about the forward axis as yawed and pitched.
	q = q * glm::angleAxis(glm::radians(yaw), glm::normalize(upVectorLocal));
	q = q * glm::angleAxis(glm::radians(pitch), glm::normalize(rightVectorLocal));
	q = q * glm::angleAxis(glm::radians(roll), glm::normalize(forwardVectorLocal));
	return q;
}

void Camera::update(Step* step) {
	setOrientation(calcOrientation());
	// The axes follow the orientation the transform holds, not the value just computed.
	rotateVectors(childTransform->getOrientationQuat());
	// The child transform's origin carried through every ancestor's matrix.
	lookFromSpot = glm::vec3(childTransform->getCumulativeModelMatrix()[3]);
	lookAtSpot = lookFromSpot + forwardVectorRotated;
	Entity::update(step);
}
