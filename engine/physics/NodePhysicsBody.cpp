/*
 * Default behaviour for physics bodies. Moves only mark the pose for copying, realign clears that
 * mark, and the linear force and impulse push at getPhysicsBodyCenter through the point versions.
 */
#include "physics/NodePhysicsBody.h"

void NodePhysicsBody::translatePhysical(float, float, float, bool) {
	needsToUpdate = true;
}

void NodePhysicsBody::realign() {
	needsToUpdate = false;
}

void NodePhysicsBody::applyLinearForce(float forceX, float forceY, float forceZ) {
	const glm::vec3 center = getPhysicsBodyCenter();
	applyForce(forceX, forceY, forceZ, center.x, center.y, center.z);
}

void NodePhysicsBody::applyLinearImpulse(float impulseX, float impulseY, float impulseZ) {
	const glm::vec3 center = getPhysicsBodyCenter();
	applyImpulse(impulseX, impulseY, impulseZ, center.x, center.y, center.z);
}
