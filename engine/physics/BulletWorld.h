#pragma once

#include "core/NodeUpdatable.h"

#include <glm/vec3.hpp>

#include <set>

class BulletDebugDrawer;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class NodeBulletBody;

/// One Bullet dynamics world and the objects Bullet needs around it, all owned here.
/// Stepping it advances every dynamic body by the frame's time in fixed sub-steps.
///
/// Bodies of `NodeBulletBody` nodes stay owned by their nodes; whichever of world and node
/// goes first, the other is left consistent: the world detaches the nodes still in it, so
/// they never reach into a deleted world. Any other object left in the world is deleted
/// with it.
class BulletWorld final : public NodeUpdatable {
public:
	explicit BulletWorld(const glm::vec3& gravity);
	~BulletWorld() override;
	BulletWorld(const BulletWorld&) = delete;
	BulletWorld& operator=(const BulletWorld&) = delete;

	/// Steps the simulation by the frame's `deltaTime`.
	void update(Step* step) override;

	/// Bullet draws its debug picture of this world through the drawer (not owned; null
	/// for none).
	void setDebugDrawer(BulletDebugDrawer* drawer);

	/// A node's body joined or left the world; the world uses it only to detach the nodes
	/// still present when it is destroyed.
	void registerBody(NodeBulletBody* node);
	void unregisterBody(NodeBulletBody* node);

	btDefaultCollisionConfiguration* collisionConfiguration;
	btCollisionDispatcher* dispatcher;
	btBroadphaseInterface* broadphase;
	btSequentialImpulseConstraintSolver* solver;
	btDiscreteDynamicsWorld* world;
	int maxSubSteps = 1;
	float fixedTimeStep = 1.0f / 60.0f;

private:
	std::set<NodeBulletBody*> nodeBodies;
};
