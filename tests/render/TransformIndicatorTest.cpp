/*
 * Draws Transform trees into a RenderTarget while the global vesk::drawTransformIndicators flag is
 * set, and checks the axis lines by pixel colour. It also checks that drawing them leaves the line
 * width and the caller's shader as they were. Finally, it checks that all transforms share one
 * TransformIndicator held by shared resources until they are released.
 */
#include "RenderTarget.h"
#include "core/Engine.h"
#include "core/SharedResources.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/TransformIndicator.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

namespace {

class TransformIndicatorTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		// Binding the target sends every draw in the test into its pixels.
		target.bind();
	}
	void TearDown() override {
		// The flag is global, so it is reset and shared resources are released, keeping the
		// indicator from carrying over into the next test.
		vesk::drawTransformIndicators = false;
		vesk::releaseSharedResources();
	}

	RenderTarget target;
	MatrixStack matrixStack;
	RenderOptions renderOptions;
};

// The target's centre pixel, where the root's origin, and so the start of its axes, lands.
constexpr int middle = RenderTarget::size / 2;

} // namespace

TEST_F(TransformIndicatorTest, EveryTransformDrawsItsAxesWhileTheFlagIsOn) {
	Transform root;
	auto* child = new Transform();
	root.addChild(child, false);
	child->translate(-0.5f, -0.5f, 0.0f);
	child->scale(0.25f, 0.25f, 0.25f);

	root.render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(middle + 10, middle), {0, 0, 0, 0})) << "the flag is off";

	vesk::drawTransformIndicators = true;
	// A line width and an outer shader set before drawing, checked afterwards to be unchanged.
	glLineWidth(2.0f);
	Held<ComponentShaderBase> outer(texturedShader());
	renderOptions.shader = outer.get();
	root.render(&matrixStack, &renderOptions);

	// The root's unit axes reach from the middle to the right and top edges, five pixels wide.
	int redAcross = 0;
	int greenAcross = 0;
	// Scanning straight across each axis 20 pixels from the centre counts how many pixels thick
	// the line is.
	for (int i = 0; i < RenderTarget::size; ++i) {
		redAcross += near(target.pixel(middle + 20, i), {255, 0, 0, 255}) ? 1 : 0;
		greenAcross += near(target.pixel(i, middle + 20), {0, 255, 0, 255}) ? 1 : 0;
	}
	EXPECT_EQ(redAcross, 5);
	EXPECT_EQ(greenAcross, 5);
	EXPECT_TRUE(near(target.pixel(middle + 20, middle), {255, 0, 0, 255}));
	EXPECT_TRUE(near(target.pixel(middle, middle + 20), {0, 255, 0, 255}));
	// Left of the centre stays clear: the axes run only in the positive directions.
	EXPECT_TRUE(near(target.pixel(middle - 20, middle), {0, 0, 0, 0}));
	// The child's axes are a quarter long from the lower-left quarter's centre.
	EXPECT_TRUE(near(target.pixel(middle / 2 + 4, middle / 2), {255, 0, 0, 255}));
	EXPECT_TRUE(near(target.pixel(middle / 2 + 12, middle / 2), {0, 0, 0, 0}));

	GLfloat width = 0;
	glGetFloatv(GL_LINE_WIDTH, &width);
	EXPECT_EQ(width, 2.0f);
	EXPECT_EQ(renderOptions.shader, outer.get());
	glLineWidth(1.0f);
}

TEST_F(TransformIndicatorTest, OneSharedIndicatorHeldByTheEngineUntilShutdown) {
	vesk::drawTransformIndicators = true;
	const std::size_t shadersBefore = Shader::allShaders.size();
	Transform a;
	Transform b;
	a.render(&matrixStack, &renderOptions);
	b.render(&matrixStack, &renderOptions);
	TransformIndicator* indicator = TransformIndicator::get();
	// Two transforms were rendered, yet only one shader was added, so the indicator is made once
	// and shared.
	EXPECT_EQ(Shader::allShaders.size(), shadersBefore + 1);
	EXPECT_EQ(indicator->referenceCount, 1);
	EXPECT_EQ(indicator->shader->name, "Transform Indicator Shader");
	EXPECT_EQ(indicator->mesh->name, "Transform Indicator");
	// GL_LINES with six indices draws three separate segments, one per axis.
	EXPECT_EQ(indicator->mesh->polygonalDrawMode, static_cast<GLenum>(GL_LINES));
	EXPECT_EQ(indicator->mesh->indices, (std::vector<GLuint>{0, 1, 2, 3, 4, 5}));

	// Around a context change it is unloaded and loaded again and still draws.
	TransformIndicator::unloadShared();
	EXPECT_FALSE(indicator->shader->loaded);
	EXPECT_FALSE(indicator->mesh->loaded);
	TransformIndicator::loadShared();
	target.clear({0, 0, 0, 0});
	a.render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(middle + 20, middle), {255, 0, 0, 255}));

	// Releasing shared resources takes the indicator's shader out of the list again.
	vesk::releaseSharedResources();
	EXPECT_EQ(Shader::allShaders.size(), shadersBefore);
	// A later draw makes a new one.
	a.render(&matrixStack, &renderOptions);
	EXPECT_EQ(Shader::allShaders.size(), shadersBefore + 1);
}
