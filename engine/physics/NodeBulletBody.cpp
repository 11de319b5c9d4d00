/*
 * Ties a node to one Bullet rigid body. createRigidBody builds the body and its motion state on
 * the current shape at internalPos and adds it to the world; destroyRigidBody undoes that and
 * frees the shape. Program moves write the body's transform and set needsToUpdate, and update then
 * calls realign, which copies position and rotation into the child transform and clamps the
 * velocity. A shape must exist before a body is made, and the move and push methods dereference
 * the body.
 */
#include "physics/NodeBulletBody.h"

#include "core/Log.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/MeshInterface.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {

btVector3 toBullet(const glm::vec3& v) {
	return btVector3(v.x, v.y, v.z);
}

glm::vec3 toGlm(const btVector3& v) {
	return glm::vec3(v.x(), v.y(), v.z());
}

} // namespace

NodeBulletBody::NodeBulletBody(BulletWorld* world) : world(world) {
}

NodeBulletBody::~NodeBulletBody() {
	destroyRigidBody();
}

void NodeBulletBody::createRigidBody(float mass, std::uint16_t group, std::uint16_t mask) {
	// Bullet reads the shape as soon as the body is made or joins the world.
	if (shape == nullptr) {
		Log::error("Cannot create a rigid body without a collider");
		return;
	}
	// destroyRigidBody also deletes the shape, so the shape pointer is hidden from it and put back
	// afterwards.
	if (body != nullptr) {
		// Keep the collider: only the body is replaced.
		btCollisionShape* keptShape = shape;
		shape = nullptr;
		destroyRigidBody();
		shape = keptShape;
	}
	collisionGroup = group;
	collisionMask = mask;

	btTransform start;
	start.setIdentity();
	start.setOrigin(toBullet(internalPos));
	auto* motionState = new btDefaultMotionState(start);

	btVector3 inertia(0, 0, 0);
	// Inertia is computed only for a dynamic body with a convex shape. Mass 0 (static) and concave
	// shapes keep zero inertia.
	if (mass != 0.0f && !shape->isConcave()) {
		shape->calculateLocalInertia(mass, inertia);
	}
	btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, inertia);
	body = new btRigidBody(info);
	// Without a world the body exists but is not simulated. Registering lets the world detach this
	// node if the world is destroyed first.
	if (world != nullptr) {
		world->world->addRigidBody(body, group, mask);
		world->registerBody(this);
	}
	// Lets Bullet's callbacks get back from the body to this node.
	body->setUserPointer(this);
}

void NodeBulletBody::destroyRigidBody() {
	// The body leaves the world before it is deleted, so the world never holds a deleted body.
	if (body != nullptr) {
		if (world != nullptr) {
			world->world->removeRigidBody(body);
			world->unregisterBody(this);
		}
		delete body->getMotionState();
		delete body;
		body = nullptr;
	}
	// The shape is freed even when no body exists; deleting a null shape does nothing.
	delete shape;
	shape = nullptr;
}

void NodeBulletBody::detachFromWorld() {
	world = nullptr;
}

void NodeBulletBody::setColliderAsMesh(const MeshInterface* mesh) {
	// Bullet reads the points with a 16-byte stride; this shape copies them as they come.
	auto* hull = new btConvexHullShape(nullptr, 0, sizeof(btVector3));
	for (const Vertex& vertex : mesh->vertices) {
		hull->addPoint(btVector3(vertex.x, vertex.y, vertex.z), true);
	}
	btCollisionShape* old = shape;
	shape = hull;
	if (body != nullptr) {
		// The body must never refer to a deleted shape, so it takes the new one first.
		if (world != nullptr) {
			world->world->removeRigidBody(body);
		}
		body->setCollisionShape(shape);
		if (world != nullptr) {
			world->world->addRigidBody(body);
		}
	}
	// Deleted only after the body has taken the new shape; a null old shape is harmless.
	delete old;
}

void NodeBulletBody::translatePhysical(float x, float y, float z, bool relative) {
	btTransform& transform = body->getWorldTransform();
	const btVector3 v(x, y, z);
	transform.setOrigin(relative ? transform.getOrigin() + v : v);
	// The base sets needsToUpdate, so the next update copies the new pose even if the body sleeps.
	NodePhysicsBody::translatePhysical(x, y, z, relative);
}

void NodeBulletBody::rotatePhysical(const glm::quat& rotation, bool relative) {
	btTransform& transform = body->getWorldTransform();
	btQuaternion q(rotation.x, rotation.y, rotation.z, rotation.w);
	if (relative) {
		q = q * transform.getRotation();
	}
	transform.setRotation(q);
	// Nothing wakes the body here, so this flag is what makes the next update realign.
	needsToUpdate = true;
}

void NodeBulletBody::rotatePhysical(float angleDegrees, float axisX, float axisY, float axisZ, bool relative) {
	// The factor 0.017453292 is pi/180. For example, 90 degrees gives half = 0.785 rad and a
	// quaternion with w = cos(0.785) = 0.707 and the axis scaled by 0.707.
	const float half = angleDegrees * 0.017453292f * 0.5f;
	const float s = std::sin(half);
	rotatePhysical(glm::quat(std::cos(half), s * axisX, s * axisY, s * axisZ), relative);
}

void NodeBulletBody::applyForce(float forceX, float forceY, float forceZ, float pointX, float pointY, float pointZ) {
	// Woken first, so a sleeping body takes the push.
	body->activate();
	body->applyForce(btVector3(forceX, forceY, forceZ), btVector3(pointX, pointY, pointZ));
}

void NodeBulletBody::applyLinearForce(float forceX, float forceY, float forceZ) {
	body->activate();
	// Pushes at the centre of mass directly, instead of the base version's point at
	// getPhysicsBodyCenter.
	body->applyCentralForce(btVector3(forceX, forceY, forceZ));
}

void NodeBulletBody::applyImpulse(float impulseX, float impulseY, float impulseZ, float pointX, float pointY,
                                  float pointZ) {
	body->activate();
	body->applyImpulse(btVector3(impulseX, impulseY, impulseZ), btVector3(pointX, pointY, pointZ));
}

void NodeBulletBody::applyLinearImpulse(float impulseX, float impulseY, float impulseZ) {
	body->activate();
	body->applyCentralImpulse(btVector3(impulseX, impulseY, impulseZ));
}

glm::vec3 NodeBulletBody::getPhysicsBodyCenter() {
	return toGlm(body->getWorldTransform().getOrigin());
}

void NodeBulletBody::update(Step*) {
	if (body == nullptr) {
		return;
	}
	// A sleeping or disabled body does not move by itself; only the program can have moved it.
	const int state = body->getActivationState();
	// An awake body realigns every frame. A sleeping or disabled one realigns only once, after a
	// program move.
	if ((state != ISLAND_SLEEPING && state != DISABLE_SIMULATION) || needsToUpdate) {
		realign();
	}
}

void NodeBulletBody::realign() {
	const btTransform& transform = body->getWorldTransform();
	const btQuaternion rotation = transform.getRotation();
	internalPos = toGlm(transform.getOrigin());
	childTransform->translate(internalPos, false);

	btVector3 velocity = body->getLinearVelocity();
	for (int axis = 0; axis < 3; ++axis) {
		const float limit = maxVelocity[axis];
		// With a limit of 5, a speed of -7.3 becomes -5 and 4 stays 4; -1 skips the axis.
		if (limit != -1.0f && std::abs(velocity[axis]) > limit) {
			velocity[axis] = velocity[axis] < 0.0f ? -limit : limit;
		}
	}
	// Written back on every realign, even when no axis was clamped.
	body->setLinearVelocity(velocity);

	// glm::quat takes w first, while Bullet's accessors are x, y, z, w; the components are
	// reordered to match.
	childTransform->setOrientation(glm::quat(rotation.w(), rotation.x(), rotation.y(), rotation.z()));
	// The base clears needsToUpdate once the pose has been copied.
	NodePhysicsBody::realign();
}

bool NodeBulletBody::rayHits(const glm::vec3& from, const glm::vec3& to) const {
	if (body == nullptr || shape == nullptr) {
		return false;
	}
	btTransform fromTransform;
	fromTransform.setIdentity();
	fromTransform.setOrigin(toBullet(from));
	btTransform toTransform;
	toTransform.setIdentity();
	toTransform.setOrigin(toBullet(to));
	btCollisionWorld::AllHitsRayResultCallback hits(toBullet(from), toBullet(to));
	// Tests against this one object only, not the whole world; any hit along the segment counts.
	btCollisionWorld::rayTestSingle(fromTransform, toTransform, body, shape, body->getWorldTransform(), hits);
	return hits.hasHit();
}
