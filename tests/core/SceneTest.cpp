// The engine part of a scene: GL state from the render options, the matrix stack around the
// tree, the missing-camera path and the camera list.
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "render/Light.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {
/// A part of the tree that writes down the model matrix and saved depth it is drawn with.
class Probe : public NodeChild, public NodeRenderable, public NodeUpdatable {
public:
	// Records the model matrix of each draw and the lights pointer passed in the options, so the
	// tests can see what the scene hands down to its tree.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		modelMatrices.push_back(matrixStack->modelMatrix);
		lights = renderOptions->lights;
	}
	// Counts updates so a test can tell whether the scene passed an update on to its tree.
	void update(Step*) override { ++updates; }

	std::vector<glm::mat4> modelMatrices;
	std::vector<Light*>* lights = nullptr;
	int updates = 0;
};

// Each test gets a fresh scene whose tree holds the probe moved one unit up y, so the probe's
// expected model matrix is a translation by (0, 1, 0).
class SceneTest : public GlTest {
protected:
	LogCapture log;
	Scene scene{nullptr};
	// Kept as a raw pointer after SetUp adds it to the tree, so tests can read what it recorded.
	Probe* probe = new Probe();
	MatrixStack stack;
	RenderOptions options;

	void SetUp() override {
		GlTest::SetUp();
		scene.childTransform->addChild(probe)->translate(0.0f, 1.0f, 0.0f);
	}
};
} // namespace

// The stack starts with a scale of 3 and one saved matrix; the probe must still see only its own
// translation, so the scene draws from the identity and then restores the scale, leaving one saved
// matrix.
TEST_F(SceneTest, DrawsFromAFreshModelMatrixAndLeavesTheStackAsItWas) {
	const glm::mat4 outside = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
	stack.pushMatrix();
	stack.setModelMatrix(outside);
	const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -2.0f));
	stack.viewMatrix = view;

	scene.render(&stack, &options);

	ASSERT_EQ(probe->modelMatrices.size(), 1u);
	EXPECT_EQ(probe->modelMatrices[0], glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
	EXPECT_EQ(stack.modelMatrix, outside);
	EXPECT_EQ(stack.savedModelMatrices.size(), 1u);
	EXPECT_EQ(probe->lights, &scene.lights);
	EXPECT_EQ(options.lights, &scene.lights);
	// No camera is set, so one warning is expected, yet the tree is still drawn and the view
	// matrix is left as it was.
	EXPECT_EQ(log.count("No active camera; scene cannot be rendered."), 1) << "and it still draws";
	EXPECT_EQ(stack.viewMatrix, view) << "without a camera the stack keeps its view";
	EXPECT_TRUE(noGlError());
}

TEST_F(SceneTest, GlStateFollowsTheRenderOptions) {
	struct Case {
		const char* name;
		bool depthTest, alphaBlending, blendBefore;
		bool depthAfter, blendAfter;
	};
	// The two rows without blending expect GL_BLEND to keep whatever blendBefore set, on or off.
	const Case cases[] = {
	    {"both on", true, true, false, true, true},
	    {"no depth test", false, true, false, false, true},
	    {"no blending keeps blending on", true, false, true, true, true},
	    {"no blending keeps blending off", true, false, false, true, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		c.blendBefore ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
		// Reset to values other than the expected ones, so a pass shows that the scene set LEQUAL
		// and the alpha blend itself rather than finding them left over.
		glBlendFunc(GL_ONE, GL_ZERO);
		glDepthFunc(GL_LESS);
		options.depthTest = c.depthTest;
		options.alphaBlending = c.alphaBlending;
		scene.render(&stack, &options);
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depthAfter ? GL_TRUE : GL_FALSE);
		EXPECT_EQ(glIsEnabled(GL_BLEND), c.blendAfter ? GL_TRUE : GL_FALSE);
		GLint value = 0;
		// The depth function and blend factors are checked only when their option is on.
		if (c.depthTest) {
			glGetIntegerv(GL_DEPTH_FUNC, &value);
			EXPECT_EQ(value, GL_LEQUAL);
		}
		if (c.alphaBlending) {
			glGetIntegerv(GL_BLEND_SRC_RGB, &value);
			EXPECT_EQ(value, GL_SRC_ALPHA);
			glGetIntegerv(GL_BLEND_DST_RGB, &value);
			EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
			glGetIntegerv(GL_BLEND_EQUATION_RGB, &value);
			EXPECT_EQ(value, GL_FUNC_ADD);
		}
		EXPECT_TRUE(noGlError());
	}
}

TEST_F(SceneTest, AnInvisibleSceneDoesNothing) {
	// Depth test is turned off first, so any enabling by the invisible scene would show.
	glDisable(GL_DEPTH_TEST);
	scene.setVisible(false);
	scene.render(&stack, &options);
	EXPECT_TRUE(probe->modelMatrices.empty());
	EXPECT_TRUE(log.messages.empty());
	// The lights pointer is still null, so the scene returned before writing the options.
	EXPECT_EQ(options.lights, nullptr);
	EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
}

TEST_F(SceneTest, UpdateReachesTheTreeOnlyWhileAskedTo) {
	scene.update(nullptr);
	EXPECT_EQ(probe->updates, 1);
	// With this flag off, update no longer reaches the tree and the count stays at 1.
	scene.updateChildTransform = false;
	scene.update(nullptr);
	EXPECT_EQ(probe->updates, 1);
}

TEST(Scene, CycleCameraWalksTheListAndWrapsRound) {
	// Stand-ins: the scene only compares camera pointers, it never follows them.
	int storage[3] = {};
	auto* a = reinterpret_cast<Camera*>(&storage[0]);
	auto* b = reinterpret_cast<Camera*>(&storage[1]);
	auto* stranger = reinterpret_cast<Camera*>(&storage[2]);
	Scene scene(nullptr);

	// With {a, b} and a active, cycling gives b and then wraps back to a.
	scene.cameras = {a, b};
	scene.activeCamera = a;
	EXPECT_EQ(scene.cycleCamera(), b);
	EXPECT_EQ(scene.cycleCamera(), a);
	EXPECT_EQ(scene.activeCamera, a);

	scene.activeCamera = nullptr;
	EXPECT_EQ(scene.cycleCamera(), nullptr) << "a camera not in the list stays";
	scene.activeCamera = stranger;
	EXPECT_EQ(scene.cycleCamera(), stranger);

	// A list of one camera gives that same camera back.
	scene.cameras = {a};
	scene.activeCamera = a;
	EXPECT_EQ(scene.cycleCamera(), a);
}

// A new light starts dirty; a render clears the flag.
TEST_F(SceneTest, LightsAreMarkedSentOnceTheTreeHasDrawn) {
	Light light;
	scene.lights.push_back(&light);
	ASSERT_TRUE(light.lightDirty);
	scene.render(&stack, &options);
	EXPECT_FALSE(light.lightDirty);
	// The light is local and ends before the fixture's scene, so the list is emptied to hold no
	// pointer to it.
	scene.lights.clear();
}
