#include "MY_Scene_Base.h"

#include "MY_ResourceManager.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/RenderOptions.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "input/JoystickVirtual.h"
#include "input/Keyboard.h"
#include "physics/BulletDebugDrawer.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/LowResolutionFrame.h"
#include "render/MeshInterface.h"
#include "render/MousePerspectiveCamera.h"
#include "render/Plane.h"
#include "render/ShaderComponents.h"
#include "ui/UILayer.h"
#include "ui/VerticalLinearLayout.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace {
/// Bullet's wireframe plus normals.
constexpr int debugDrawWireframeAndNormals = 16385;

/// The window beside the square: the palette's darkest ink.
constexpr glm::vec4 barColour{36.0f / 255.0f, 20.0f / 255.0f, 43.0f / 255.0f, 1.0f};
} // namespace

MY_Scene_Base::MY_Scene_Base(Game* game)
    : Scene(game), baseShader(new ComponentShaderBase()), textShader(new ComponentShaderText()),
      font(MY_ResourceManager::getFont("DEFAULT")->font), camera(new MousePerspectiveCamera()),
      uiLayer(new UILayer(0.0f, 0.0f, 0.0f, 0.0f)), joystick(new JoystickVirtual()),
      frame(new LowResolutionFrame(frameSize, frameSize)) {
	frame->barColour = barColour;

	baseShader->addComponent(new ShaderComponentMVP(baseShader));
	baseShader->addComponent(new ShaderComponentDiffuse(baseShader));
	baseShader->addComponent(new ShaderComponentTexture(baseShader, -1.0f));
	baseShader->compileShader();
	baseShader->name = "MY_Scene_Base base shader";

	textShader->textComponent->textColor = {160.0f / 255.0f, 72.0f / 255.0f, 92.0f / 255.0f, 1.0f};
	textShader->makeDirty();
	textShader->name = "MY_Scene_Base text shader";

	cameras.push_back(camera);
	childTransform->addChild(camera, true);
	activeCamera = camera;
	camera->farClip = 1000.0f;
	camera->nearClip = 0.01f;
	camera->firstParent()->translate(5.0f, 1.5f, 22.5f, true);
	camera->yaw = 90.0f;
	camera->pitch = -10.0f;

	baseShader->incrementReferenceCount();
	textShader->incrementReferenceCount();
}

MY_Scene_Base::~MY_Scene_Base() {
	delete frame;
	baseShader->decrementAndDelete();
	textShader->decrementAndDelete();
	delete uiLayer;
	delete joystick;
}

void MY_Scene_Base::enableDebug() {
	vesk::drawTransformIndicators = true;
	uiLayer->debugDrawer->setDebugMode(debugDrawWireframeAndNormals);
}

void MY_Scene_Base::disableDebug() {
	vesk::drawTransformIndicators = false;
	uiLayer->debugDrawer->setDebugMode(0);
}

void MY_Scene_Base::update(Step* step) {
	joystick->update(step);

	if (keyboard.keyJustDown(GLFW_KEY_ESCAPE)) {
		const auto menu = game->scenes.find("menu");
		if (menu == game->scenes.end() || menu->second != this) {
			// The scene left stays in the table, so the menu can resume it.
			game->switchScene("menu", false);
		}
	}
	if (keyboard.keyJustDown(GLFW_KEY_F11)) {
		game->toggleFullScreen();
	}
	if (keyboard.keyJustDown(GLFW_KEY_1)) {
		cycleCamera();
	}
	if (keyboard.keyJustDown(GLFW_KEY_2)) {
		if (vesk::drawTransformIndicators) {
			disableDebug();
		} else {
			enableDebug();
		}
	}

	// Laid out in the square the frame is shown in, so a picture of the whole frame fills it.
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	const RenderOptions::Viewport shown = frame->shownArea(width, height);
	uiLayer->resize(0.0f, static_cast<float>(shown.width), 0.0f, static_cast<float>(shown.height));

	Scene::update(step);
	uiLayer->update(step);
}

void MY_Scene_Base::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	frame->begin(renderOptions);
	Scene::render(matrixStack, renderOptions);
	uiLayer->render(matrixStack, renderOptions);
	frame->end();
	frame->present(renderOptions);
}

void MY_Scene_Base::load() {
	baseShader->load();
	textShader->load();
	Scene::load();
	uiLayer->load();
	frame->load();
}

void MY_Scene_Base::unload() {
	frame->unload();
	uiLayer->unload();
	Scene::unload();
	// A scene without labels never draws with them, so nothing in its tree unloads them; a
	// program kept past a context change would later delete whatever reuses its name.
	textShader->unload();
	baseShader->unload();
}

NodeUI* MY_Scene_Base::addCentredPicture(const std::string& textureId) {
	auto* layout = new VerticalLinearLayout(uiLayer->world);
	uiLayer->addChild(layout, true);
	layout->setRationalHeight(1.0f, uiLayer);
	layout->setRationalWidth(1.0f, uiLayer);
	layout->horizontalAlignment = LinearLayout::CENTER;
	layout->verticalAlignment = LinearLayout::MIDDLE;

	auto* picture = new NodeUI(uiLayer->world, false);
	layout->addChild(picture, true);
	picture->setRationalHeight(1.0f, layout);
	picture->setSquareWidth(1.0f);
	showPicture(picture, textureId);
	return picture;
}

float MY_Scene_Base::ruleFrames(const Step* step) {
	// The configured period, not the measured time: frames made back to back after a stall
	// still stand for a whole period each, and at 60 every frame counts exactly one.
	const double period = step->targetFrameDuration;
	return period > 0.0 && std::isfinite(period) ? static_cast<float>(period * ruleRate) : 1.0f;
}

void MY_Scene_Base::showPicture(NodeUI* node, const std::string& textureId) {
	node->background->mesh->clearTextures();
	node->background->mesh->pushTexture2D(MY_ResourceManager::getTexture(textureId)->texture);
	nearestFiltering(node);
}

void MY_Scene_Base::nearestFiltering(NodeUI* node) {
	node->background->mesh->scaleModeMin = GL_NEAREST;
	node->background->mesh->scaleModeMag = GL_NEAREST;
}
