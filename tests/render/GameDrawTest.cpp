// The frame loop's side of rendering: the per-frame shader pass before each drawn scene, lit
// shaders across frames, and the transform indicator across a game's unload and load.
#include "RenderTarget.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "core/SharedResources.h"
#include "core/Transform.h"
#include "render/Light.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/PerspectiveCamera.h"
#include "render/QuadMesh.h"
#include "render/TransformIndicator.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>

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
	// Raised by the pass and left raised: the pass carries no lights to send.
	EXPECT_TRUE(lit->lightsDirty);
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
	EXPECT_TRUE(near(target.pixel(RenderTarget::size - 10, RenderTarget::size / 2), {255, 0, 0, 255}));
}

namespace {

/// A white unit cube seen by a camera at (0, 0, 4) looking along -z, drawn with the lit
/// shader of the game and the example (MVP, Diffuse, Texture) under the scene's one light. After each drawn frame it
/// keeps the pixel at the window's centre, which shows the middle of the cube's front face: the world point (0, 0, 0.5)
/// with the normal (0, 0, 1).
class LitCubeScene : public Scene {
public:
	LitCubeScene(Game* game, Light* light) : Scene(game), shader(new ComponentShaderBase()) {
		shader->addComponent(new ShaderComponentMVP(shader));
		shader->addComponent(new ShaderComponentDiffuse(shader));
		// The texture component, with no texture on the cube, changes no colour.
		shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
		shader->compileShader();
		shader->incrementReferenceCount();
		childTransform->addChild(new MeshEntity(MeshFactory::getCubeMesh(0.5f), shader));

		auto* camera = new PerspectiveCamera();
		camera->interpolation = 1.0f;
		camera->yaw = 90.0f;
		childTransform->addChild(camera)->translate(0.0f, 0.0f, 4.0f);
		cameras.push_back(camera);
		activeCamera = camera;

		childTransform->addChild(light);
		lights.push_back(light);
	}
	~LitCubeScene() override { shader->decrementAndDelete(); }

	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		// Blue where the cube is missing, black where it is drawn without light.
		glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		Scene::render(matrixStack, renderOptions);
		unsigned char rgba[4] = {};
		glReadPixels(128, 128, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
		centre = {rgba[0], rgba[1], rgba[2], rgba[3]};
	}

	ComponentShaderBase* shader;
	RenderTarget::Pixel centre{};
};

/// Real frames of a game over a lit cube, on a clock that moves one period per pass.
class LitFrames : public GlTest {
protected:
	/// A game whose only scene is the lit cube under `light`, which the scene's tree takes.
	std::unique_ptr<Game> gameUnder(Light* light) {
		auto game = std::make_unique<Game>("lit", nullptr, true);
		game->printFps = false;
		scene = new LitCubeScene(game.get(), light);
		game->scenes["lit"] = scene;
		game->currentScene = scene;
		return game;
	}
	/// One pass that makes one frame; the centre pixel it drew.
	RenderTarget::Pixel frame(Game& game) {
		const auto before = vesk::step.cycles;
		clock.now += (1.0 / 60.0) * (1.0 + 1e-9);
		game.performGameLoop();
		EXPECT_EQ(vesk::step.cycles, before + 1);
		return scene->centre;
	}

	ScriptedClock clock;
	LitCubeScene* scene = nullptr;
	LogCapture log;
};

} // namespace

TEST_F(LitFrames, ADirectionalLightLightsTheCubeOnTheFirstSecondAndHundredthFrame) {
	auto* light = new Light();
	light->type = Light::DIRECTIONAL;
	light->position = glm::vec3(0.0f, 0.0f, 1.0f);
	light->intensities = glm::vec3(1.0f, 0.25f, 0.0f);
	const std::unique_ptr<Game> game = gameUnder(light);

	// The gamma-corrected light on the white face: 0.25 ^ 0.4545 = 0.5325.
	const RenderTarget::Pixel lit{255, 136, 0, 255};
	for (int number = 1; number <= 100; ++number) {
		const RenderTarget::Pixel centre = frame(*game);
		if (number == 1 || number == 2 || number == 100) {
			EXPECT_TRUE(near(centre, lit, 2)) << "frame " << number;
		}
	}
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}

TEST_F(LitFrames, PointAndSpotLightsReachTheShaderWithEveryField) {
	// The face's middle is (0, 0, 0.5). A light 1 above and 1 in front of it reaches it at 45
	// degrees from the straight-down cone (0, 0, -1), with the diffuse share cos 45 = 0.7071.
	// Without ambient, a colour c shows as c ^ 0.4545: 0.25 -> 136, 0.5 -> 186, 0.7071 -> 218.
	struct Case {
		const char* name;
		glm::vec3 position;
		float ambientCoefficient, attenuation, cutoff, coneAngle;
		glm::vec3 coneDirection;
		int expected;
	};
	const Case cases[] = {
	    // (1 * (1 - 1 / 2))^2 = 0.25 within the cut-off distance 2; 1 / (1 + 1 * 1^2) = 0.5 without one.
	    {"point light with a cut-off", {0, 0, 1.5f}, 0.0f, 1.0f, 2.0f, 180.0f, {0, 0, -1}, 136},
	    {"point light without a cut-off", {0, 0, 1.5f}, 0.0f, 1.0f, 0.0f, 180.0f, {0, 0, -1}, 186},
	    {"spot light whose cone takes the face in", {0, 1, 1.5f}, 0.0f, 0.0f, 0.0f, 60.0f, {0, 0, -1}, 218},
	    {"spot light turned onto the face", {0, 1, 1.5f}, 0.0f, 0.0f, 0.0f, 30.0f, {0, -1, -1}, 218},
	    // Outside the cone only the ambient share is left: 0.25 -> 136.
	    {"spot light whose cone misses the face", {0, 1, 1.5f}, 0.25f, 0.0f, 0.0f, 30.0f, {0, 0, -1}, 136},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto* light = new Light();
		light->type = Light::POINT;
		light->position = c.position;
		light->ambientCoefficient = c.ambientCoefficient;
		light->attenuation = c.attenuation;
		light->cutoff = c.cutoff;
		light->coneAngle = c.coneAngle;
		light->coneDirection = c.coneDirection;
		const std::unique_ptr<Game> game = gameUnder(light);
		const RenderTarget::Pixel expected{c.expected, c.expected, c.expected, 255};
		EXPECT_TRUE(near(frame(*game), expected, 2)) << "frame 1";
		EXPECT_TRUE(near(frame(*game), expected, 2)) << "frame 2";
	}
}

TEST_F(LitFrames, TheLightsReachTheProgramsRebuiltWhenTheGameReloads) {
	auto* light = new Light();
	light->position = glm::vec3(0.0f, 0.0f, 1.0f);
	light->intensities = glm::vec3(1.0f, 0.25f, 0.0f);
	const std::unique_ptr<Game> game = gameUnder(light);
	const RenderTarget::Pixel lit{255, 136, 0, 255};
	EXPECT_TRUE(near(frame(*game), lit, 2));
	EXPECT_TRUE(near(frame(*game), lit, 2));
	// The light has not changed since it was last sent, but the rebuilt program has never had it.
	game->unload();
	game->load();
	EXPECT_TRUE(near(frame(*game), lit, 2)) << "first frame after the reload";
	EXPECT_TRUE(near(frame(*game), lit, 2)) << "second frame after the reload";
}

// The engine user's own GL objects (and the engine's) live in the window's one context, which
// the toggle keeps: after full screen and back, the scene draws as before and a buffer made
// with raw GL calls is still there.
TEST_F(LitFrames, TheFullScreenToggleKeepsTheContextAndEverythingInIt) {
	auto* light = new Light();
	light->position = glm::vec3(0.0f, 0.0f, 1.0f);
	light->intensities = glm::vec3(1.0f, 0.25f, 0.0f);
	const std::unique_ptr<Game> game = gameUnder(light);
	const RenderTarget::Pixel lit{255, 136, 0, 255};
	EXPECT_TRUE(near(frame(*game), lit, 2));
	// Bound on a target the engine never uses, so its record of bindings stays true.
	GLuint own = 0;
	glGenBuffers(1, &own);
	glBindBuffer(GL_COPY_READ_BUFFER, own);
	glBindBuffer(GL_COPY_READ_BUFFER, 0);
	const GLuint program = scene->shader->programId;

	game->toggleFullScreen();
	frame(*game);
	game->toggleFullScreen();
	EXPECT_TRUE(near(frame(*game), lit, 2)) << "drawn as before the toggles";
	EXPECT_EQ(glIsBuffer(own), GL_TRUE) << "the user's buffer is still in the context";
	EXPECT_EQ(scene->shader->programId, program) << "the program was not built again";
	glDeleteBuffers(1, &own);
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}
