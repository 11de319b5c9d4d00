/*
 * Builds Bullet's collision configuration, dispatcher, broadphase, solver and dynamics world in
 * dependency order and deletes them in reverse. Nodes that add bodies register themselves. On
 * destruction their bodies are only taken out of the world and the nodes are told to stop using
 * it. Constraints and every other object still in the world are deleted here. Each update steps
 * the simulation by the frame's time.
 */
#include "physics/BulletWorld.h"

#include "core/Step.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/NodeBulletBody.h"

#include <btBulletDynamicsCommon.h>

BulletWorld::BulletWorld(const glm::vec3& gravity)
    : collisionConfiguration(new btDefaultCollisionConfiguration()),
      dispatcher(new btCollisionDispatcher(collisionConfiguration)), broadphase(new btDbvtBroadphase()),
      solver(new btSequentialImpulseConstraintSolver()),
      world(new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration)) {
	world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

BulletWorld::~BulletWorld() {
	// Constraints go first because they refer to bodies. Walking from the last index means each
	// removal leaves the indices still to visit unchanged.
	for (int i = world->getNumConstraints() - 1; i >= 0; --i) {
		btTypedConstraint* constraint = world->getConstraint(i);
		world->removeConstraint(constraint);
		delete constraint;
	}
	// Bodies of nodes stay with their nodes, which release them without this world.
	for (NodeBulletBody* node : nodeBodies) {
		world->removeRigidBody(node->body);
		node->detachFromWorld();
	}
	nodeBodies.clear();
	// Walked from the end for the same reason. A rigid body does not delete its motion state, so
	// it is deleted here.
	for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
		btCollisionObject* object = world->getCollisionObjectArray()[i];
		if (btRigidBody* rigidBody = btRigidBody::upcast(object); rigidBody != nullptr) {
			delete rigidBody->getMotionState();
		}
		world->removeCollisionObject(object);
		delete object;
	}
	// The world goes before the parts it was built on.
	delete world;
	delete solver;
	delete broadphase;
	delete dispatcher;
	delete collisionConfiguration;
}

void BulletWorld::update(Step* step) {
	// Advances in fixed steps of fixedTimeStep, with at most maxSubSteps of them per call.
	world->stepSimulation(static_cast<float>(step->deltaTime), maxSubSteps, fixedTimeStep);
}

void BulletWorld::setDebugDrawer(BulletDebugDrawer* drawer) {
	world->setDebugDrawer(drawer);
}

void BulletWorld::registerBody(NodeBulletBody* node) {
	nodeBodies.insert(node);
}

void BulletWorld::unregisterBody(NodeBulletBody* node) {
	nodeBodies.erase(node);
}
