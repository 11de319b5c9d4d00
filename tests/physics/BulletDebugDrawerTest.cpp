#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "physics/NodeBulletBody.h"
#include "render/GlCheck.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/RenderState.h"
#include "render/RenderTarget.h"
#include "render/TriMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

/// A static square collider from (16, 16) to (48, 48) in a world seen through a camera that
/// maps world units to the pixels of the 64 x 64 target. The depth buffer is cleared to
/// the near plane, so anything drawn with the depth test on would be hidden.
class BulletDebugDrawerTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		target = std::make_unique<RenderTarget>();
		glClearDepth(0.0);
		glClear(GL_DEPTH_BUFFER_BIT);
		glClearDepth(1.0);
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_LESS);
		glLineWidth(1.5f);

		Held<TriMesh> square(new TriMesh(true));
		for (auto [x, y] : {std::pair{16, 48}, {48, 48}, {48, 16}, {48, 16}, {16, 16}, {16, 16}}) {
			square->pushVert(Vertex(static_cast<float>(x), static_cast<float>(y), 0));
		}
		body.setColliderAsMesh(square.get());
		body.createRigidBody(0.0f, 1, 0xFFFF);
		world.setDebugDrawer(&drawer);
		stack.projectionMatrix = glm::ortho(0.0f, 64.0f, 0.0f, 64.0f, -10.0f, 10.0f);
		stack.markCachesDirty();
	}
	void TearDown() override {
		glDisable(GL_DEPTH_TEST);
		glLineWidth(1.0f);
	}

	bool lit(int x, int y) const {
		const RenderTarget::Pixel p = target->pixel(x, y);
		return p[0] + p[1] + p[2] > 0;
	}
	int litPixels() const {
		int count = 0;
		for (int y = 0; y < RenderTarget::size; ++y) {
			for (int x = 0; x < RenderTarget::size; ++x) {
				count += lit(x, y) ? 1 : 0;
			}
		}
		return count;
	}

	std::unique_ptr<RenderTarget> target;
	BulletWorld world{glm::vec3(0.0f)};
	NodeBulletBody body{&world};
	BulletDebugDrawer drawer{world.world};
	MatrixStack stack;
	RenderOptions options;
};

GLfloat lineWidth() {
	GLfloat width = 0.0f;
	glGetFloatv(GL_LINE_WIDTH, &width);
	return width;
}

} // namespace

TEST_F(BulletDebugDrawerTest, ModeZeroDrawsNothingAndLeavesTheStateAsItWas) {
	drawer.setDebugMode(0);
	drawer.render(&stack, &options);
	EXPECT_EQ(litPixels(), 0);
	EXPECT_FLOAT_EQ(lineWidth(), 1.5f);
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_EQ(options.shader, nullptr);
	EXPECT_EQ(drawer.currentMatrixStack, nullptr);

	vesk::setDepthTest(&options, false);
	drawer.render(&stack, &options);
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(options.depthTest);
	EXPECT_TRUE(noGlError());
}

TEST_F(BulletDebugDrawerTest, WireframeDrawsTheHullEdgesWideAndOverEverything) {
	drawer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	drawer.render(&stack, &options);
	EXPECT_TRUE(noGlError());
	// Each edge of the square, seen through a depth buffer that would hide it.
	EXPECT_TRUE(lit(16, 32));
	EXPECT_TRUE(lit(47, 32));
	EXPECT_TRUE(lit(32, 16));
	EXPECT_TRUE(lit(32, 47));
	EXPECT_FALSE(lit(32, 32));
	EXPECT_FALSE(lit(8, 8));
	// 2.5 pixels wide: more than one column across a vertical edge.
	int across = 0;
	for (int x = 12; x < 20; ++x) {
		across += lit(x, 32) ? 1 : 0;
	}
	EXPECT_GE(across, 2);
	EXPECT_FLOAT_EQ(lineWidth(), 1.5f);
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

	// Nothing is kept from one draw to the next.
	target->clear({0, 0, 0, 0});
	drawer.setDebugMode(0);
	drawer.render(&stack, &options);
	EXPECT_EQ(litPixels(), 0);
}

TEST_F(BulletDebugDrawerTest, SpheresTrianglesAndContactsHandedOverWhileDrawingAreShown) {
	/// Adds one of each other kind of shape when Bullet hands over its first line, and notes
	/// the GL state Bullet draws under.
	struct ProbeDrawer : BulletDebugDrawer {
		using BulletDebugDrawer::BulletDebugDrawer;
		void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
			if (!probed) {
				probed = true;
				widthWhileDrawing = lineWidth();
				depthTestWhileDrawing = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
				drawSphere(btVector3(8, 8, 0), 4, btVector3(1, 0, 0));
				drawTriangle(btVector3(52, 52, 0), btVector3(62, 52, 0), btVector3(52, 62, 0), btVector3(0, 1, 0), 1);
				drawContactPoint(btVector3(56, 4, 0), btVector3(0, 6, 0), 0.5f, 3, btVector3(0, 0, 1));
			}
			BulletDebugDrawer::drawLine(from, to, colour);
		}
		bool probed = false;
		GLfloat widthWhileDrawing = 0.0f;
		bool depthTestWhileDrawing = true;
	};
	ProbeDrawer probe(world.world);
	world.setDebugDrawer(&probe);
	probe.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	probe.render(&stack, &options);

	EXPECT_FLOAT_EQ(probe.widthWhileDrawing, 2.5f);
	EXPECT_FALSE(probe.depthTestWhileDrawing);
	EXPECT_TRUE(near(target->pixel(8, 8), {255, 0, 0, 255}));
	EXPECT_TRUE(near(target->pixel(54, 54), {0, 255, 0, 255}));
	EXPECT_TRUE(near(target->pixel(56, 7), {0, 0, 255, 255}));
	EXPECT_FALSE(lit(56, 12));
	EXPECT_TRUE(lit(16, 32));
}

TEST_F(BulletDebugDrawerTest, SpritesDrawnBeforeItKeepTheirDepthTestWhenTheWalkSendsThemTogether) {
	// A crowd of one mesh in a batching walk is held back until the next engine GL call; the
	// drawer switching the depth test off must not reach those sprites, which the depth buffer
	// hides.
	Held<ComponentShaderBase> shader(texturedShader());
	Held<QuadMesh> sprite(MeshFactory::getPlaneMesh(3.0f, 3.0f, true));
	Transform walk;
	for (int i = 0; i < 4; ++i) {
		walk.addChild(new MeshEntity(sprite.get(), shader.get()))->translate(4.0f + 8.0f * i, 6.0f, 0.0f);
	}
	walk.addChild(&drawer, false);
	walk.load();
	drawer.setDebugMode(btIDebugDraw::DBG_DrawWireframe);
	options.batchDraws = true;
	walk.render(&stack, &options);
	vesk::sendHeldDrawsFirst();
	walk.removeChild(&drawer);

	EXPECT_TRUE(noGlError());
	EXPECT_TRUE(lit(16, 32)) << "the drawer draws";
	for (int i = 0; i < 4; ++i) {
		EXPECT_FALSE(lit(4 + 8 * i, 6)) << "sprite " << i;
	}
}

// Bullet reports from inside its own calls: its texts reach the log as warnings, one line each,
// and never stop the program.
TEST_F(BulletDebugDrawerTest, BulletsReportsAreLoggedAsWarningsAndNeverStop) {
	LogCapture log;
	Log::throwOnWarning = true;
	EXPECT_NO_THROW(drawer.reportErrorWarning("something to say\n"));
	Log::throwOnWarning = false;
	EXPECT_EQ(log.at(Log::Level::Warning), std::vector<std::string>{"something to say"});
}
