#include "ShowcaseGame.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/Log.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "render/CameraController.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/Light.h"
#include "render/MeshEntity.h"
#include "render/MousePerspectiveCamera.h"
#include "render/ObjLoader.h"
#include "render/RenderState.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "ui/Font.h"
#include "ui/NodeUI.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>

ShowcaseScene::ShowcaseScene(Game* game) : Scene(game) {
	// A shader generated from components: transform, light, then texture.
	shader = new ComponentShaderBase();
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentDiffuse(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
	shader->compileShader();
	shader->incrementReferenceCount();

	// The camera turns with the mouse and moves with the arrow keys. `addChild` wraps it in
	// a transform of its own, which is what moving the camera moves.
	camera = new MousePerspectiveCamera();
	Transform* cameraPlace = childTransform->addChild(camera);
	// Level with the logo, near enough for it to fill the middle of the window.
	cameraPlace->translate(0.0f, 0.0f, 2.5f);
	camera->yaw = 90.0f;
	// World units per frame: the logo is one unit wide, so the controller's default of one
	// would fly past it in a frame.
	camera->controller->movementSpeed = 0.05f;
	camera->farClip = 100.0f;
	camera->nearClip = 0.05f;
	cameras.push_back(camera);
	activeCamera = camera;

	// A light hangs in the tree like any node; the scene's list tells the shaders about it.
	auto* sun = new Light();
	sun->position = glm::vec3(0.4f, 1.0f, 0.8f);
	sun->ambientCoefficient = 0.25f;
	childTransform->addChild(sun);
	lights.push_back(sun);

	// The logo mesh from an OBJ file, with a picture on it.
	texture = new Texture("assets/engine basics/img_tindle.jpg", false, true, true);
	texture->incrementReferenceCount();
	texture->load();
	for (TriMesh* mesh : loadMeshFromObj("assets/engine basics/Nimbrel_logo.obj", true)) {
		mesh->pushTexture2D(texture);
		auto* part = new MeshEntity(mesh, shader);
		logo.push_back(childTransform->addChild(part));
	}

	sound = new OpenAL_SoundSimple("assets/engine basics/SCENE.ogg", false, true, "sfx");
	sound->incrementReferenceCount();

	// A timeout reports its progress every frame and says when it is complete; restarting
	// it in its own "complete" makes it repeat.
	spinFlip = new Timeout(3.0, [this](vesk::Event*) {
		spinDirection = -spinDirection;
		Log::info("The logo turns the other way");
		spinFlip->restart();
	});
	spinFlip->start();
	childTransform->addChild(spinFlip, false);

	// The UI layer draws over the scene in window pixels, origin bottom-left. Its nodes are
	// built on the layer's physics world, which is how the layer finds what the pointer is
	// over. The layer owns the nodes added to it; the scene owns the layer.
	uiLayer = new UILayer(0.0f, 0.0f, 0.0f, 0.0f);
	// Like every UI node the layer has an opaque white background, which would cover the
	// whole scene: a clear one lets the scene show through around the controls.
	uiLayer->setBackgroundColour(0.0f, 0.0f, 0.0f, 0.0f);
	auto* button = new NodeUI(uiLayer->world, true);
	button->setPixelWidth(48.0f);
	button->setPixelHeight(48.0f);
	button->setBackgroundColour(0.9f, 0.55f, 0.2f, 1.0f);
	uiLayer->addChild(button);
	button->setMarginLeft(16.0f);
	button->setMarginBottom(16.0f);
	// UI events arrive at the node's next update.
	button->eventManager->addEventListener("click", [this](vesk::Event*) { sound->play(false); });
	button->eventManager->addEventListener(
	    "mousein", [button](vesk::Event*) { button->setBackgroundColour(1.0f, 0.8f, 0.4f, 1.0f); });
	button->eventManager->addEventListener(
	    "mouseout", [button](vesk::Event*) { button->setBackgroundColour(0.9f, 0.55f, 0.2f, 1.0f); });

	// Text needs a font and the text shader; both are shared, so the scene holds them.
	font = new Font("assets/engine basics/OpenSans-Regular.ttf", true, PIXELS, 20.0f);
	font->incrementReferenceCount();
	textShader = new ComponentShaderText();
	textShader->textComponent->textColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
	textShader->incrementReferenceCount();
	label = new TextLabel(uiLayer->world, font, textShader);
	uiLayer->addChild(label);
	// Beside the foot of the slider it describes, clear of the logo.
	label->setMarginLeft(36.0f);
	label->setMarginBottom(80.0f);

	// The slider raises "change" whenever its value moves, also for its initial value.
	slider = new Slider(uiLayer->world, spinSpeed, 0.0f, 5.0f);
	slider->setPixelHeight(150.0f);
	uiLayer->addChild(slider);
	slider->setMarginLeft(16.0f);
	slider->setMarginBottom(80.0f);
	slider->eventManager->addEventListener("change", [this](vesk::Event*) {
		spinSpeed = slider->value;
		char text[48];
		std::snprintf(text, sizeof text, "Spin: %.1f degrees a frame", static_cast<double>(spinSpeed));
		label->setText(text);
	});
}

ShowcaseScene::~ShowcaseScene() {
	// The layer first: its labels use the font and the text shader.
	delete uiLayer;
	font->decrementAndDelete();
	textShader->decrementAndDelete();
	sound->decrementAndDelete();
	texture->decrementAndDelete();
	shader->decrementAndDelete();
}

void ShowcaseScene::update(Step* step) {
	if (keyboard.keyJustDown(GLFW_KEY_SPACE)) {
		sound->play(false);
	}
	if (keyboard.keyJustDown(GLFW_KEY_TAB)) {
		// Kept in the table: coming back finds the scene as it was left.
		game->switchScene("pause", false);
	}
	angle += spinDirection * spinSpeed;
	for (Transform* part : logo) {
		part->setOrientation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)));
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	uiLayer->resize(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
	Scene::update(step);
	uiLayer->update(step);
}

void ShowcaseScene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	vesk::clearFrameBuffer(glm::vec4(0.1f, 0.12f, 0.16f, 1.0f));
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
}

PauseScene::PauseScene(Game* game) : Scene(game) {
}

void PauseScene::update(Step* step) {
	if (keyboard.keyJustDown(GLFW_KEY_TAB)) {
		game->switchScene("showcase", false);
	}
	Scene::update(step);
}

void PauseScene::render(MatrixStack*, RenderOptions*) {
	vesk::clearFrameBuffer(glm::vec4(0.3f, 0.1f, 0.2f, 1.0f));
}

ShowcaseGame::ShowcaseGame() : Game("showcase", new ShowcaseScene(this), true) {
	// The table owns every scene in it and deletes what is left with the game.
	scenes["pause"] = new PauseScene(this);
}
