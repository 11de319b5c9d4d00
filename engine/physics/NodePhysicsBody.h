#pragma once

#include "core/Entity.h"

#include <glm/vec3.hpp>

/// An entity driven by a physics body: it can be moved, rotated and pushed, and it copies
/// the body's pose into its child transform. The body itself belongs to an implementation
/// (`NodeBulletBody`).
class NodePhysicsBody : public Entity {
public:
	/// Moves the body (relative to where it is, or to an absolute position).
	virtual void translatePhysical(float x, float y, float z, bool relative);
	/// Copies the body's pose into the child transform.
	virtual void realign();
	/// A force at a point relative to the body's centre.
	virtual void applyForce(float forceX, float forceY, float forceZ, float pointX, float pointY, float pointZ) = 0;
	virtual void applyLinearForce(float forceX, float forceY, float forceZ);
	/// An impulse at a point relative to the body's centre.
	virtual void applyImpulse(float impulseX, float impulseY, float impulseZ, float pointX, float pointY,
	                          float pointZ) = 0;
	virtual void applyLinearImpulse(float impulseX, float impulseY, float impulseZ);
	virtual glm::vec3 getPhysicsBodyCenter() = 0;

	/// The program moved or rotated the body since its pose was last copied.
	bool needsToUpdate = true;
};
