#include "render/OrthographicCamera.h"

#include "core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

OrthographicCamera::OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip)
    : left(left), top(top), bottom(bottom), right(right) {
	this->nearClip = nearClip;
	this->farClip = farClip;
	// Turned to look along +z; that mirrors x in view space, which the projection undoes.
	yaw = -90.0f;
	Camera::update(&vesk::step);
}

glm::mat4 OrthographicCamera::getProjectionMatrix(glm::vec2) {
	return glm::ortho(-left, -right, bottom, top, nearClip, farClip);
}
