// The frame loop's side of rendering: the per-frame shader pass before each drawn scene and
// the transform indicator across a game's unload and load.
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "core/SharedResources.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/TransformIndicator.h"

#include "RenderTarget.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

/// Remembers the shader state the scene is handed.
class WatchingScene : public Scene {
public:
	explicit WatchingScene(Game* game) : Scene(game) {}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		shaderSeen = renderOptions->shader;
		Scene::render(matrixStack, renderOptions);
	}
	Shader* shaderSeen = reinterpret_cast<Shader*>(1);
};

class GameDrawTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		game.printFps = false;
	}
	void TearDown() override {
		vesk::drawTransformIndicators = false;
		vesk::releaseSharedResources();
	}

	LogCapture log;
	WatchingScene* scene = nullptr;
	Game game{"scene", scene = new WatchingScene(&game), true};
};

} // namespace

TEST_F(GameDrawTest, EveryDrawnFrameRefreshesTheLiveShadersBeforeTheScene) {
	ShaderComponentTint* tint = nullptr;
	Held<ComponentShaderBase> lit(loadedShader([&](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentDiffuse(&s));
		tint = new ShaderComponentTint(&s, 0, 0, 0);
		s.addComponent(tint);
	}));
	Held<ComponentShaderBase> neverLoaded(new ComponentShaderBase());
	MatrixStack matrixStack;
	RenderOptions renderOptions;
	renderOptions.shader = lit.get();
	glUseProgram(lit->programId);
	lit->clean(&matrixStack, &renderOptions, nullptr);

	// A changed tint reaches the program through the pass alone, with no mesh drawn.
	tint->tintRed = 0.75f;
	lit->makeDirty();
	lit->lightsDirty = false;
	neverLoaded->makeDirty();
	game.draw(nullptr);

	GLfloat sent = 0;
	glGetUniformfv(lit->programId, glGetUniformLocation(lit->programId, "tintRed"), &sent);
	EXPECT_EQ(sent, 0.75f);
	EXPECT_FALSE(lit->isDirty);
	// Raised by the pass, lowered again by the light upload of a pass that carries no lights.
	EXPECT_FALSE(lit->lightsDirty);
	EXPECT_TRUE(neverLoaded->lightsDirty);
	EXPECT_TRUE(neverLoaded->isDirty) << "a shader without a program is not cleaned";
	EXPECT_EQ(scene->shaderSeen, nullptr) << "the scene starts without a shader";
}

TEST_F(GameDrawTest, TheTransformIndicatorFollowsTheGamesUnloadAndLoad) {
	// Before any transform has drawn it, there is nothing to unload or load.
	game.unload();
	game.load();

	vesk::drawTransformIndicators = true;
	game.draw(nullptr);
	TransformIndicator* indicator = TransformIndicator::get();
	EXPECT_TRUE(indicator->loaded);

	game.unload();
	EXPECT_FALSE(indicator->shader->loaded);
	EXPECT_FALSE(indicator->mesh->loaded);
	game.load();
	EXPECT_TRUE(indicator->shader->loaded);
	EXPECT_TRUE(indicator->mesh->loaded);

	RenderTarget target;
	MatrixStack matrixStack;
	RenderOptions renderOptions;
	scene->childTransform->render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(RenderTarget::SIZE - 10, RenderTarget::SIZE / 2), {255, 0, 0, 255}));
}
