#include "TitleScene.h"

#include "MyGame.h"
#include "PlayScene.h"
#include "content/AssetFont.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Transform.h"
#include "render/ComponentShaderText.h"
#include "render/OrthographicCamera.h"
#include "render/RenderState.h"
#include "render/ShaderComponents.h"
#include "ui/NodeUI.h"
#include "ui/TextLabel.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>

namespace {
const glm::vec4 buttonColour(0.2f, 0.5f, 0.3f, 1.0f);
const glm::vec4 buttonHoverColour(0.3f, 0.7f, 0.4f, 1.0f);
} // namespace

// guide:title-ui
TitleScene::TitleScene(MyGame* game) : Scene(game), myGame(game) {
	// UI is clicked where it is drawn only with the normal, visible cursor. The engine's
	// default hides it and reports relative motion (for mouse-look); windows made later (F11)
	// take `vesk::cursorMode`, so set both.
	vesk::cursorMode = GLFW_CURSOR_NORMAL;
	glfwSetInputMode(vesk::window, GLFW_CURSOR, vesk::cursorMode);

	// The layer lays its nodes out in window pixels from the bottom-left corner. It owns the
	// nodes added to it; the scene owns the layer.
	uiLayer = new UILayer(0.0f, 0.0f, 0.0f, 0.0f);
	uiLayer->setBackgroundColour(0.1f, 0.1f, 0.2f, 1.0f);

	// Text draws with a font (the scenario's, which owns it) and the text shader, which is
	// shared: the scene holds a reference and drops it when it goes.
	textShader = new ComponentShaderText();
	textShader->textComponent->textColor = glm::vec4(1.0f, 1.0f, 0.8f, 1.0f);
	textShader->incrementReferenceCount();
	Font* font = game->font("text")->font;

	auto* title = new TextLabel(uiLayer->world, font, textShader);
	uiLayer->addChild(title);
	title->setMarginLeft(24.0f);
	title->setMarginBottom(150.0f);
	title->setText("My Nimbrel Game");

	// A button is any node built "mouse enabled"; its events arrive in its next update.
	button = new NodeUI(uiLayer->world, true);
	button->setBackgroundColour(buttonColour.r, buttonColour.g, buttonColour.b, buttonColour.a);
	button->setPixelWidth(96.0f);
	button->setPixelHeight(40.0f);
	uiLayer->addChild(button);
	button->setMarginLeft(24.0f);
	button->setMarginBottom(60.0f);
	auto* label = new TextLabel(uiLayer->world, font, textShader);
	button->addChild(label);
	label->setMarginLeft(24.0f);
	label->setMarginBottom(4.0f);
	label->setText("Play");

	button->eventManager->addEventListener("mousein", [this](vesk::Event*) {
		button->setBackgroundColour(buttonHoverColour.r, buttonHoverColour.g, buttonHoverColour.b, 1.0f);
	});
	button->eventManager->addEventListener("mouseout", [this](vesk::Event*) {
		button->setBackgroundColour(buttonColour.r, buttonColour.g, buttonColour.b, 1.0f);
	});
	button->eventManager->addEventListener("click", [this](vesk::Event*) {
		// A fresh round each time: the play scene left with Escape was deleted. (Two clicks in
		// one frame must not make two.)
		if (!this->game->scenes.contains("play")) {
			this->game->scenes["play"] = new PlayScene(myGame);
		}
		this->game->switchScene("play", false);
	});

	// A scene draws through its active camera, even when all it shows is its UI.
	auto* camera = new OrthographicCamera(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
	childTransform->addChild(camera);
	cameras.push_back(camera);
	activeCamera = camera;
}

TitleScene::~TitleScene() {
	// The layer first: its labels draw with the text shader.
	delete uiLayer;
	textShader->decrementAndDelete();
}

void TitleScene::update(Step* step) {
	// The layer follows the window's size (F11, a resized window).
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	uiLayer->resize(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
	Scene::update(step);
	uiLayer->update(step);
}

void TitleScene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	vesk::clearFrameBuffer(glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
	// The scene's nodes first, then the UI over them (the layer sets the blending its text needs).
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
}
// guide:end
