// A test harness of a game's own starts the engine, plays a few frames and stops it, then does
// the same again in the same process: the second run must look exactly like the first.
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "render/ComponentShaderText.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"
#include "support/TempWorkDir.h"
#include "ui/Font.h"
#include "ui/TextLabel.h"
#include "ui/UIBackground.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string openSans = std::string(NIMBREL_SOURCE_DIR) + "/assets/engine basics/OpenSans-Regular.ttf";
constexpr int side = 128;
using Picture = std::vector<unsigned char>;

/// A sprite with a picture from a file under a 2D camera, shown after a timeout, and a line
/// of text in a UI layer;
/// after each draw it keeps the lower-left corner of the window.
class SpriteAndTextScene : public Scene {
public:
	explicit SpriteAndTextScene(Game* game) : Scene(game), font(openSans, false, PIXELS, 24.0f) {
		spriteShader->addComponent(new ShaderComponentMVP(spriteShader));
		spriteShader->addComponent(new ShaderComponentTexture(spriteShader, -1.0f));
		spriteShader->compileShader();
		spriteShader->load();
		spriteShader->incrementReferenceCount();
		textShader->incrementReferenceCount();
		textShader->textComponent->textColor = {1.0f, 1.0f, 0.0f, 1.0f};

		auto* camera = new OrthographicCamera(0.0f, side, 0.0f, side, -10.0f, 10.0f);
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;
		QuadMesh* sprite = MeshFactory::getPlaneMesh(16.0f, 16.0f, true);
		sprite->pushTexture2D(new Texture("sprite.png", true, true, false));
		sprite->textures.back()->load();
		auto* spriteEntity = new MeshEntity(sprite, spriteShader);
		childTransform->addChild(spriteEntity)->translate(32.0f, 32.0f, 0.0f);
		// The sprite comes in after a tenth of a second of play.
		spriteEntity->setVisible(false);
		auto* reveal = new Timeout(0.1, [spriteEntity](vesk::Event*) { spriteEntity->setVisible(true); });
		reveal->start();
		childTransform->addChild(reveal, false);

		layer->background->setVisible(false);
		auto* label = new TextLabel(layer->world, &font, textShader);
		label->background->setVisible(false);
		layer->addChild(label);
		label->setMarginLeft(60);
		label->setMarginBottom(70);
		label->setText("Again");
	}
	~SpriteAndTextScene() override {
		layer.reset();
		textShader->decrementAndDelete();
		spriteShader->decrementAndDelete();
	}

	void update(Step* step) override {
		Scene::update(step);
		layer->update(step);
	}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		Scene::render(matrixStack, renderOptions);
		layer->render(matrixStack, renderOptions);
		picture.assign(side * side * 4, 0);
		glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
	}

	Font font;
	ComponentShaderBase* spriteShader = new ComponentShaderBase();
	ComponentShaderText* textShader = new ComponentShaderText();
	std::unique_ptr<UILayer> layer = std::make_unique<UILayer>(0, side, 0, side);
	Picture picture;
};

/// A game of one scene and no splashes.
class SmallGame : public Game {
public:
	SmallGame() : Game("play", nullptr, true) {
		scene = new SpriteAndTextScene(this);
		scenes["play"] = scene;
		currentScene = scene;
		printFps = false;
	}
	void addSplashes() override {}

	SpriteAndTextScene* scene = nullptr;
};

/// Starts the engine, plays ten frames and stops it, as a harness would; the last frame.
Picture run() {
	ScriptedClock clock;
	vesk::initialize();
	// The script plays the game: another program's window must not take the focus and freeze it.
	glfwSetWindowFocusCallback(vesk::window, nullptr);
	vesk::regainFocus(vesk::window);
	Picture last;
	{
		SmallGame game;
		game.init();
		for (int i = 0; i < 10; ++i) {
			clock.now += (1.0 / 60.0) * (1.0 + 1e-9);
			game.performGameLoop();
		}
		last = game.scene->picture;
	}
	vesk::destruct();
	return last;
}

Picture::value_type red(const Picture& picture, int x, int y) {
	return picture[static_cast<std::size_t>((y * side + x) * 4)];
}

} // namespace

TEST(EngineLifecycle, StartedRunAndStoppedTwiceInOneProcessTheGameLooksTheSameBothTimes) {
	TempWorkDir dir;
	dir.write("data/config.json", R"({"resolution": {"x": 128, "y": 128}})");
	const unsigned char orange[4] = {255, 128, 0, 255};
	ASSERT_NE(stbi_write_png("sprite.png", 1, 1, 4, orange, 4), 0);
	LogCapture log;

	const Picture first = run();
	ASSERT_EQ(first.size(), static_cast<std::size_t>(side * side * 4));
	// The sprite is orange from (16, 16) to (48, 48); the yellow text lies right of it.
	EXPECT_EQ(Picture(&first[(32 * side + 32) * 4], &first[(32 * side + 32) * 4 + 4]), (Picture{255, 128, 0, 255}));
	int textPixels = 0;
	for (int y = 60; y < 110; ++y) {
		for (int x = 55; x < side; ++x) {
			textPixels += red(first, x, y) > 128 ? 1 : 0;
		}
	}
	EXPECT_GT(textPixels, 50);

	const Picture second = run();
	int differing = 0;
	for (std::size_t i = 0; i + 3 < std::min(first.size(), second.size()); i += 4) {
		differing += std::equal(&first[i], &first[i] + 4, &second[i]) ? 0 : 1;
	}
	EXPECT_EQ(second.size(), first.size());
	EXPECT_EQ(differing, 0) << "pixels differ in the second run";
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}
