#pragma once

#include "core/Entity.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// A scene entity that turns its angles and the world position of its transform into a view
/// matrix, and a render-target size into a projection matrix. The scene asks its active
/// camera for both before each draw.
///
/// Angles are in degrees. The local axes are forward = +x, up = +y, right = +z, so a camera
/// with all angles 0 looks along +x. The matrices are valid after the first `update`.
/// Cameras live in the scene graph, which owns them.
class Camera : public Entity {
public:
	virtual glm::mat4 getViewMatrix();
	virtual glm::mat4 getProjectionMatrix(glm::vec2 screenSize) = 0;
	/// Window pixels (x, y) of a world point; z is the clip-space depth, not divided by w.
	virtual glm::vec3 worldToScreen(glm::vec3 world, glm::uvec2 screenSize);
	/// The world point under a screen position given as fractions of the screen (x, y) and
	/// a depth in [0, 1]; components outside [0, 1] are clamped.
	virtual glm::vec3 screenToWorld(glm::vec3 screen, glm::uvec2 screenSize);
	/// Applies an orientation to the child transform.
	virtual void setOrientation(glm::quat orientation);
	/// Recomputes the three rotated axes from their local ones.
	virtual void rotateVectors(glm::quat orientation);

	void update(Step* step) override;

	/// The orientation given by yaw, then pitch, then roll about the local axes.
	glm::quat calcOrientation() const;

	glm::vec3 forwardVectorLocal{1.0f, 0.0f, 0.0f};
	glm::vec3 forwardVectorRotated{1.0f, 0.0f, 0.0f};
	glm::vec3 upVectorLocal{0.0f, 1.0f, 0.0f};
	glm::vec3 upVectorRotated{0.0f, 1.0f, 0.0f};
	glm::vec3 rightVectorLocal{0.0f, 0.0f, 1.0f};
	glm::vec3 rightVectorRotated{0.0f, 0.0f, 1.0f};
	/// Vertical, in degrees; used by perspective cameras only.
	float fieldOfView = 60.0f;
	/// About the local right axis.
	float pitch = 0.0f;
	/// About the local up axis.
	float yaw = 0.0f;
	/// About the local forward axis.
	float roll = 0.0f;
	float nearClip = 1.0f;
	float farClip = 100.0f;
	/// World position + forward.
	glm::vec3 lookAtSpot{0.0f, 0.0f, 1.0f};
	/// World position of the camera.
	glm::vec3 lookFromSpot{0.0f, 0.0f, 0.0f};
	/// Added to `lookAtSpot` when the view matrix is built.
	glm::vec3 lookAtOffset{0.0f, 0.0f, 0.0f};
};
