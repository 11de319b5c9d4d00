#include "PlayScene.h"

#include "MyGame.h"
#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "render/RenderState.h"
#include "render/ShaderComponents.h"
#include "ui/TextLabel.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {
/// The world the camera shows, in world units (one per pixel of the default window).
constexpr float worldWidth = 320.0f;
constexpr float worldHeight = 240.0f;
/// World units the sprite moves per frame while an arrow key is held.
constexpr float speed = 2.0f;
constexpr float spriteHalf = 16.0f;
} // namespace

// guide:camera
PlayScene::PlayScene(MyGame* game) : Scene(game) {
	// A 2D camera: it shows the box [0, 320] x [0, 240] of the world, whatever the window's size.
	camera = new OrthographicCamera(0.0f, worldWidth, 0.0f, worldHeight, -10.0f, 10.0f);
	childTransform->addChild(camera);
	cameras.push_back(camera);
	activeCamera = camera;
	// guide:end

	// guide:sprite
	// A shader made of components: place the vertices, then colour them from a texture.
	shader = new ComponentShaderBase();
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
	shader->compileShader();
	shader->incrementReferenceCount();

	// The sprite: a square mesh with the scenario's picture on it, drawn pixel for pixel.
	QuadMesh* quad = MeshFactory::getPlaneMesh(spriteHalf, spriteHalf, true);
	quad->pushTexture2D(game->texture("fruit")->texture);
	quad->scaleModeMag = GL_NEAREST;
	quad->scaleModeMin = GL_NEAREST;
	// The entity holds the mesh (deleted with it) and a reference on the shader; `addChild`
	// wraps it in a transform of its own, the one that moves it.
	sprite = childTransform->addChild(new MeshEntity(quad, shader));
	sprite->translate(worldWidth / 2.0f, worldHeight / 2.0f, 0.0f, false);
	// guide:end

	// guide:sounds
	// The scenario's sounds: "beep" is read whole into memory, "music" is a stream, read and
	// fed a chunk at a time while it plays. Both belong to their assets.
	beep = game->audio("beep")->sound;
	music = game->audio("music")->sound;
	music->play(true);
	// guide:end

	// guide:text
	textShader = new ComponentShaderText();
	textShader->textComponent->textColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
	textShader->incrementReferenceCount();
	uiLayer = new UILayer(0.0f, 0.0f, 0.0f, 0.0f);
	// Clear, so the scene shows through around the text.
	uiLayer->setBackgroundColour(0.0f, 0.0f, 0.0f, 0.0f);
	label = new TextLabel(uiLayer->world, game->font("small")->font, textShader);
	uiLayer->addChild(label);
	label->setMarginLeft(8.0f);
	label->setMarginBottom(8.0f);
	label->setText("Arrows move, Space beeps, Escape: title");
	// guide:end
}

PlayScene::~PlayScene() {
	music->stop();
	delete uiLayer;
	textShader->decrementAndDelete();
	shader->decrementAndDelete();
}

// guide:keys
void PlayScene::update(Step* step) {
	// Keys as they were at the start of this frame: held (`keyDown`) or pressed since the last
	// frame (`keyJustDown`).
	glm::vec3 move(0.0f);
	if (keyboard.keyDown(GLFW_KEY_LEFT)) {
		move.x -= speed;
	}
	if (keyboard.keyDown(GLFW_KEY_RIGHT)) {
		move.x += speed;
	}
	if (keyboard.keyDown(GLFW_KEY_DOWN)) {
		move.y -= speed;
	}
	if (keyboard.keyDown(GLFW_KEY_UP)) {
		move.y += speed;
	}
	glm::vec3 place = sprite->getTranslationVector() + move;
	place.x = std::clamp(place.x, spriteHalf, worldWidth - spriteHalf);
	place.y = std::clamp(place.y, spriteHalf, worldHeight - spriteHalf);
	sprite->translate(place, false);

	if (keyboard.keyJustDown(GLFW_KEY_SPACE)) {
		beep->play(false);
	}
	if (keyboard.keyJustDown(GLFW_KEY_ESCAPE)) {
		// At the end of this frame; `true` deletes this scene then.
		game->switchScene("title", true);
	}

	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	uiLayer->resize(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
	Scene::update(step);
	uiLayer->update(step);
}
// guide:end

void PlayScene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	vesk::clearFrameBuffer(glm::vec4(0.15f, 0.35f, 0.2f, 1.0f));
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
}
