#pragma once

#include "physics/NodePhysicsBody.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

class btCollisionShape;
class btRigidBody;
class BulletWorld;
class MeshInterface;

/// A physics body node backed by one Bullet rigid body in one `BulletWorld`. The body's
/// pose is copied into the entity's child transform whenever the body moves or the program
/// moves it.
///
/// The node owns its collision shape, its body and the body's motion state, and releases
/// them (after taking the body out of the world) when the body is destroyed or the node is.
/// The world is not owned. The physics part is a virtual base, so classes that combine
/// several body-driven bases share one.
class NodeBulletBody : public virtual NodePhysicsBody {
public:
	explicit NodeBulletBody(BulletWorld* world);
	~NodeBulletBody() override;

	/// Creates the body on the current collider at `internalPos` and adds it to the world with
	/// the collision filter. Mass 0 makes a static body. A body made earlier is destroyed
	/// first. Without a collider it is an error (a stop); going on, nothing changes.
	virtual void createRigidBody(float mass, std::uint16_t group, std::uint16_t mask);
	/// Sets the body's rotation; relative applies it after the current rotation. Needs a body.
	virtual void rotatePhysical(const glm::quat& rotation, bool relative);
	/// As above from an angle in degrees about an axis, which is not normalised.
	virtual void rotatePhysical(float angleDegrees, float axisX, float axisY, float axisZ, bool relative);

	/// Needs a body; the body is not woken.
	void translatePhysical(float x, float y, float z, bool relative) override;
	/// Copies the body's pose to the child transform, holding the body to `maxVelocity`.
	void realign() override;
	void applyForce(float forceX, float forceY, float forceZ, float pointX, float pointY, float pointZ) override;
	void applyLinearForce(float forceX, float forceY, float forceZ) override;
	void applyImpulse(float impulseX, float impulseY, float impulseZ, float pointX, float pointY,
	                  float pointZ) override;
	void applyLinearImpulse(float impulseX, float impulseY, float impulseZ) override;
	/// The origin of the body's world transform.
	glm::vec3 getPhysicsBodyCenter() override;
	/// Realigns while the body is awake, or once after the program moved it.
	void update(Step* step) override;

	/// Replaces the collider by the convex hull of the mesh's vertex positions. A body that
	/// exists takes the new shape (it leaves the world and rejoins it with the default
	/// filter of its kind) before the old shape is deleted.
	void setColliderAsMesh(const MeshInterface* mesh);
	/// Takes the body out of the world and deletes it with its motion state and the collider.
	void destroyRigidBody();
	/// A ray from one point to the other meets the collider in the body's current pose.
	/// False without a body.
	bool rayHits(const glm::vec3& from, const glm::vec3& to) const;
	/// Called by the world being destroyed: the body has left it, and the node must not
	/// use the world again.
	void detachFromWorld();

	/// Where the body was last seen; the start position of a body made later.
	glm::vec3 internalPos{0.0f};
	/// Not owned; null once the world is gone.
	BulletWorld* world;
	btRigidBody* body = nullptr;
	btCollisionShape* shape = nullptr;
	/// Per-axis limit of the linear speed; -1 means no limit on that axis.
	glm::vec3 maxVelocity{-1.0f};
	std::uint16_t collisionGroup = 0;
	std::uint16_t collisionMask = 0;
};
