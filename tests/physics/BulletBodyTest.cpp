/*
 * Exercises NodeBulletBody against a BulletWorld: velocity limits, program-made moves and
 * rotations reaching the child transform on the next update, a static body beside a falling one,
 * and impulses and forces. It also covers swapping and destroying colliders, tearing down world
 * and bodies in either order, and refusing a body with no collider. Bodies come from bodyOf, which
 * gives a node a unit-cube mesh collider in the gravity-free fixture world or in a given one.
 * Updates run with a fixed 1/60 s step.
 */
#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "physics/NodeBulletBody.h"
#include "render/RenderTarget.h"
#include "render/TriMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// A world without gravity unless a test asks for it, and a unit cube collider.
class BulletBodyTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		// These are the eight corners of the unit cube, so the collider spans 0 to 1 on each axis:
		// a ray at x = 0.5 hits it and one at x = 3.5 misses.
		for (float x : {0.0f, 1.0f}) {
			for (float y : {0.0f, 1.0f}) {
				for (float z : {0.0f, 1.0f}) {
					cube->pushVert(Vertex(x, y, z));
				}
			}
		}
		step.deltaTime = 1.0 / 60.0;
	}

	std::unique_ptr<NodeBulletBody> bodyOf(float mass, BulletWorld* in = nullptr) {
		auto node = std::make_unique<NodeBulletBody>(in != nullptr ? in : &world);
		// The collider must come first, since createRigidBody refuses to make a body without one.
		// The caller owns the returned node, and destroying it takes its body out of the world.
		node->setColliderAsMesh(cube.get());
		node->createRigidBody(mass, 1, 0xFFFF);
		return node;
	}

	BulletWorld world{glm::vec3(0.0f)};
	Held<TriMesh> cube{new TriMesh(true)};
	Step step;
};

::testing::AssertionResult sameVector(const glm::vec3& actual, const glm::vec3& expected) {
	if (glm::all(glm::epsilonEqual(actual, expected, 1e-5f))) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
	                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected) {
	// q and -q are the same rotation.
	if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
	                                     << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
	                                     << ", " << expected.w << ")";
}

glm::vec3 velocityOf(const NodeBulletBody& node) {
	const btVector3& v = node.body->getLinearVelocity();
	return glm::vec3(v.x(), v.y(), v.z());
}

} // namespace

TEST_F(BulletBodyTest, RealignHoldsEachLimitedAxisToItsLimit) {
	struct Case {
		glm::vec3 limit;
		glm::vec3 velocity;
		glm::vec3 expected;
	};
	// A negative limit leaves that axis free. Otherwise the speed is capped at the limit with its
	// sign kept, so -8 against 5 becomes -5, and a limit of 0 stops the axis.
	const Case cases[] = {
	    {{-1, 5, -1}, {10, -8, 3}, {10, -5, 3}},
	    {{2, 2, 2}, {-3, 0, 1}, {-2, 0, 1}},
	    {{0, -1, 0}, {-4, 7, 0}, {0, 7, 0}},
	};
	for (const Case& c : cases) {
		auto node = bodyOf(1.0f);
		node->maxVelocity = c.limit;
		node->body->setLinearVelocity(btVector3(c.velocity.x, c.velocity.y, c.velocity.z));
		node->realign();
		EXPECT_TRUE(sameVector(velocityOf(*node), c.expected));
	}
}

TEST_F(BulletBodyTest, MovesByTheProgramReachTheTransformEvenWhileTheBodySleeps) {
	auto node = bodyOf(0.0f);
	node->update(&step);
	EXPECT_FALSE(node->needsToUpdate);
	node->body->setActivationState(ISLAND_SLEEPING);

	// With the last argument true, the move adds to the position, so two calls give (2, 4, 6). The
	// body moves at once; the child transform follows only on the next update.
	node->translatePhysical(1, 2, 3, true);
	node->translatePhysical(1, 2, 3, true);
	EXPECT_TRUE(sameVector(node->getPhysicsBodyCenter(), {2, 4, 6}));
	EXPECT_TRUE(sameVector(node->childTransform->getTranslationVector(), {0, 0, 0}));
	node->update(&step);
	EXPECT_TRUE(sameVector(node->childTransform->getTranslationVector(), {2, 4, 6}));
	EXPECT_TRUE(sameVector(node->internalPos, {2, 4, 6}));
	EXPECT_FALSE(node->needsToUpdate);

	// Moved behind the node's back, a sleeping body is not looked at again.
	node->body->getWorldTransform().setOrigin(btVector3(9, 9, 9));
	node->update(&step);
	EXPECT_TRUE(sameVector(node->childTransform->getTranslationVector(), {2, 4, 6}));

	// With false, the move sets the position outright, and it reaches the transform even though
	// the body still sleeps.
	node->translatePhysical(5, 0, 0, false);
	node->update(&step);
	EXPECT_TRUE(sameVector(node->childTransform->getTranslationVector(), {5, 0, 0}));
}

TEST_F(BulletBodyTest, RotationsFromAnglesAndQuaternionsComposeAfterTheCurrentOne) {
	auto node = bodyOf(0.0f);
	// An absolute rotation given in degrees about an axis: 90 about y is the quaternion (0,
	// 0.7071, 0, 0.7071), the sine and cosine of 45.
	node->rotatePhysical(90, 0, 1, 0, false);
	node->update(&step);
	const glm::quat quarterAboutY = node->childTransform->getOrientationQuat();
	EXPECT_NEAR(quarterAboutY.x, 0.0f, 1e-6f);
	EXPECT_NEAR(quarterAboutY.y, 0.70710678f, 1e-6f);
	EXPECT_NEAR(quarterAboutY.z, 0.0f, 1e-6f);
	EXPECT_NEAR(quarterAboutY.w, 0.70710678f, 1e-6f);

	const glm::quat quarterAboutX = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
	// A relative rotation sets needsToUpdate and is applied after the current one, giving
	// quarterAboutX * quarterAboutY.
	node->rotatePhysical(quarterAboutX, true);
	EXPECT_TRUE(node->needsToUpdate);
	node->update(&step);
	EXPECT_TRUE(sameRotation(node->childTransform->getOrientationQuat(), quarterAboutX * quarterAboutY));

	// An unnormalised quaternion still gives a pure rotation.
	node->rotatePhysical(glm::quat(2, 0, 0, 0), false);
	node->update(&step);
	EXPECT_TRUE(sameRotation(node->childTransform->getOrientationQuat(), glm::quat(1, 0, 0, 0)));
}

TEST_F(BulletBodyTest, AMasslessBodyStaysWhileAHeavyOneFallsAndIsFollowed) {
	BulletWorld falling(glm::vec3(0, -9.8f, 0));
	auto fixed = bodyOf(0.0f, &falling);
	auto heavy = bodyOf(1.0f, &falling);
	// Mass 0 makes a static object with zero inverse mass and no inertia, while mass 1 gets its
	// inertia from the cube.
	EXPECT_TRUE(fixed->body->isStaticObject());
	EXPECT_EQ(fixed->body->getInvMass(), 0.0f);
	EXPECT_TRUE(fixed->body->getLocalInertia().isZero());
	EXPECT_GT(heavy->body->getLocalInertia().x(), 0.0f);

	// The world steps before the nodes, so each node copies the stepped position. Thirty steps of
	// 1/60 s under 9.8 fall about 0.5 × 9.8 × 0.5² ≈ 1.2, past the -1 checked below.
	for (int frame = 0; frame < 30; ++frame) {
		falling.update(&step);
		fixed->update(&step);
		heavy->update(&step);
	}
	EXPECT_TRUE(sameVector(fixed->getPhysicsBodyCenter(), {0, 0, 0}));
	EXPECT_LT(heavy->getPhysicsBodyCenter().y, -1.0f);
	EXPECT_TRUE(sameVector(heavy->childTransform->getTranslationVector(), heavy->getPhysicsBodyCenter()));
}

TEST_F(BulletBodyTest, ImpulsesAndForcesWakeTheBody) {
	auto node = bodyOf(2.0f);
	node->body->setActivationState(ISLAND_SLEEPING);
	// Velocity changes by impulse over mass, so 4 / 2 = 2 along z, and the sleeping body wakes.
	node->applyLinearImpulse(0, 0, 4);
	EXPECT_TRUE(node->body->isActive());
	EXPECT_TRUE(sameVector(velocityOf(*node), {0, 0, 2}));

	// A vector along y and one along x have a cross product along z, so this off-centre impulse
	// must spin the body about z.
	node->applyImpulse(0, 2, 0, 1, 0, 0);
	EXPECT_GT(std::abs(node->body->getAngularVelocity().z()), 0.0f);

	node->body->setActivationState(ISLAND_SLEEPING);
	node->applyLinearForce(6, 0, 0);
	EXPECT_TRUE(node->body->isActive());
	EXPECT_FLOAT_EQ(node->body->getTotalForce().x(), 6.0f);
}

TEST_F(BulletBodyTest, ANewColliderReplacesTheOldOneUnderTheSameBody) {
	auto node = bodyOf(0.0f);
	btRigidBody* body = node->body;
	EXPECT_TRUE(node->rayHits({0.5f, 0.5f, -10}, {0.5f, 0.5f, 10}));
	EXPECT_FALSE(node->rayHits({3.5f, 0.5f, -10}, {3.5f, 0.5f, 10}));

	Held<TriMesh> moved(new TriMesh(true));
	for (const Vertex& v : cube->vertices) {
		moved->pushVert(Vertex(v.x + 3, v.y, v.z));
	}
	// The new collider goes under the same btRigidBody, and the world still counts one object.
	// Rays now hit the cube shifted 3 along x.
	node->setColliderAsMesh(moved.get());
	EXPECT_EQ(node->body, body);
	EXPECT_EQ(body->getCollisionShape(), node->shape);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);
	EXPECT_FALSE(node->rayHits({0.5f, 0.5f, -10}, {0.5f, 0.5f, 10}));
	EXPECT_TRUE(node->rayHits({3.5f, 0.5f, -10}, {3.5f, 0.5f, 10}));

	// Destroying the body clears body and shape and empties the world; a later update must still
	// cope with a node that has no body.
	node->destroyRigidBody();
	EXPECT_EQ(node->body, nullptr);
	EXPECT_EQ(node->shape, nullptr);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
	EXPECT_FALSE(node->rayHits({3.5f, 0.5f, -10}, {3.5f, 0.5f, 10}));
	node->update(&step);
}

TEST_F(BulletBodyTest, WorldAndBodiesMayBeDestroyedInEitherOrder) {
	auto early = bodyOf(1.0f);
	early.reset();
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);

	auto other = std::make_unique<BulletWorld>(glm::vec3(0, -9.8f, 0));
	auto survivor = bodyOf(1.0f, other.get());
	// A body that belongs to no node is the world's to delete.
	auto* loose = new btRigidBody(0.0f, new btDefaultMotionState(), survivor->shape);
	other->world->addRigidBody(loose);
	// Dropping the world first clears the node's world pointer but keeps its body, which can still
	// take a new collider and be updated.
	other.reset();
	EXPECT_EQ(survivor->world, nullptr);
	EXPECT_NE(survivor->body, nullptr);
	survivor->setColliderAsMesh(cube.get());
	survivor->update(&step);
}

TEST_F(BulletBodyTest, ABodyWithoutAColliderIsRefused) {
	const std::string message = "Cannot create a rigid body without a collider";
	for (const float mass : {0.0f, 1.0f}) {
		SCOPED_TRACE(mass);
		NodeBulletBody node(&world);
		{
			// The braces scope this, so the second attempt below runs without it and only logs the
			// message.
			StopOnError stop;
			try {
				node.createRigidBody(mass, 1, 0xFFFF);
				ADD_FAILURE() << "no stop";
			} catch (const EngineStop& e) {
				EXPECT_EQ(e.what(), message);
			}
		}
		LogCapture log;
		// Without StopOnError, the refusal is logged, no body is made and the world stays empty;
		// updating the node and the world afterwards must still work.
		node.createRigidBody(mass, 1, 0xFFFF);
		EXPECT_TRUE(log.contains(message));
		EXPECT_EQ(node.body, nullptr);
		EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
		node.update(&step);
		world.update(&step);
	}
}
