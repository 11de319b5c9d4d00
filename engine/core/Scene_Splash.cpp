/*
 * Builds one splash: a shader with a fade component, a window-sized orthographic camera, an image
 * quad, and a timeout whose listeners load the picture and start the sound on "start", fade on
 * "progress" and switch to `nextScene` on "complete". Each frame `update` refits the camera and
 * image to the window and handles a skip, and `render` clears to the background. The timeout sits
 * in the tree and drives the rest. The destructor gives back the references the constructor took.
 */
#include "core/Scene_Splash.h"

#include "audio/OpenAL_Sound.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/Game.h"
#include "core/RenderOptions.h"
#include "core/Scene_Splash_Engine.h"
#include "core/Scene_Splash_Quorrin.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/ComponentShaderBase.h"
#include "render/GlCheck.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

Scene_Splash::Scene_Splash(Game* game, Texture* texture, OpenAL_Sound* sound, float duration, float r, float g, float b)
    : Scene(game), backgroundColour(r, g, b), sound(sound), texture(texture) {
	shader = new ComponentShaderBase();
	// Starts at alpha 0, so the image stays invisible until the first progress event sets it.
	alphaComponent = new ShaderComponentAlpha(shader, 0.0f);
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
	shader->addComponent(alphaComponent);
	shader->compileShader();
	shader->name = "Splash Scene base shader";

	// The extents start at zero; `update` sets them to the window size every frame.
	camera = new OrthographicCamera(0.0f, 0.0f, 0.0f, 0.0f, -1000.0f, 1000.0f);
	childTransform->addChild(camera);
	cameras.push_back(camera);
	activeCamera = camera;
	camera->name = "Splash Scene ortho cam";

	// A unit square; `update` scales it to the image's size in window pixels.
	imageEntity = new MeshEntity(MeshFactory::getPlaneMesh(0.5f, 0.5f, true), shader);
	childTransform->addChild(imageEntity);
	imageEntity->mesh->pushTexture2D(texture);

	// The key is read when the timeout completes: the game sets it after construction.
	timeout = new Timeout(static_cast<double>(duration), [this](vesk::Event*) {
		if (this->game != nullptr) {
			this->game->switchScene(nextScene, true);
		}
	});
	timeout->eventManager->addEventListener("progress", [this](vesk::Event* event) {
		const float p = event->getFloatArg("progress");
		// Ten percent of the duration each way: at p = 0.05 alpha is 0.5, from 0.1 to 0.9 it is 1,
		// and at p = 0.95 it is 0.5 again.
		if (p <= 0.1f) {
			alphaComponent->alpha = p * 10.0f;
		} else if (p >= 0.9f) {
			alphaComponent->alpha = (1.0f - p) * 10.0f;
		} else {
			alphaComponent->alpha = 1.0f;
		}
		alphaComponent->dirty = true;
	});
	timeout->eventManager->addEventListener("start", [this](vesk::Event*) {
		this->texture->load();
		// Computed after `load`, so it uses the size of the decoded texture.
		aspectRatio = static_cast<float>(this->texture->width) / static_cast<float>(this->texture->height);
		this->sound->play(false);
	});
	// "start" waits in the queue until the splash is first updated as the current scene.
	timeout->start();
	// Added without a wrapper transform, directly into the scene's tree.
	childTransform->addChild(timeout, false);

	// Dropped in the destructor.
	sound->incrementReferenceCount();
	texture->incrementReferenceCount();
	shader->incrementReferenceCount();
}

Scene_Splash::~Scene_Splash() {
	sound->decrementAndDelete();
	texture->decrementAndDelete();
	shader->decrementAndDelete();
}

void Scene_Splash::addEngineSplashes(Game* game) {
	game->addSplash(new Scene_Splash_Engine(game));
	game->addSplash(new Scene_Splash_Quorrin(game));
}

void Scene_Splash::rollImage(float offset) {
	MeshInterface* mesh = imageEntity->mesh;
	// The first two vertices take `offset` and the last two `offset + 1`, so one full texture
	// height always spans the quad: an offset of 0.25 shows v from 0.25 to 1.25.
	mesh->vertices.at(0).v = offset;
	mesh->vertices.at(1).v = offset;
	mesh->vertices.at(2).v = offset + 1.0f;
	mesh->vertices.at(3).v = offset + 1.0f;
	mesh->dirty = true;
}

void Scene_Splash::update(Step* step) {
	int windowWidth = 0;
	int windowHeight = 0;
	glfwGetWindowSize(vesk::window, &windowWidth, &windowHeight);
	const auto w = static_cast<float>(windowWidth);
	const auto h = static_cast<float>(windowHeight);
	camera->left = 0.0f;
	camera->bottom = 0.0f;
	camera->right = w;
	camera->top = h;

	// Wider than the window: full width; otherwise full height. The bands left over show the
	// background. (Compared without dividing, so a minimised window just gives size 0.)
	const bool wider = aspectRatio * h > w;
	// For a 2:1 image in an 800 x 600 window, 2 × 600 = 1200 > 800, so the image is 800 x 400,
	// centred at (400, 300), with bands above and below.
	const float width = wider ? w : h * aspectRatio;
	const float height = wider ? w / aspectRatio : h;
	imageEntity->childTransform->scale(width, height, 1.0f);
	imageEntity->childTransform->translate(w * 0.5f, h * 0.5f, 0.0f, false);

	if (acceptsSkip && (keyboard.keyJustUp(GLFW_KEY_ENTER) || mouse.leftJustReleased())) {
		sound->stop();
		// Reaches the switch listener when the timeout updates below, in this same frame.
		timeout->eventManager->triggerEvent("complete");
	}
	// Set after the check, so the first update never skips.
	acceptsSkip = true;

	Scene::update(step);
}

void Scene_Splash::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	renderOptions->clearColour = glm::vec4(backgroundColour, 1.0f);
	glCheck(glClearColor(backgroundColour.r, backgroundColour.g, backgroundColour.b, 1.0f));
	// Depth and stencil are cleared as well as colour, so nothing drawn in the previous frame
	// remains under the image.
	glCheck(glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
	Scene::render(matrixStack, renderOptions);
}

void Scene_Splash::load() {
	// Tested before `Scene::load` runs, so the shader is loaded only on a call made while the
	// scene is unloaded.
	if (!loaded) {
		shader->load();
	}
	Scene::load();
}

void Scene_Splash::unload() {
	if (loaded) {
		shader->unload();
	}
	Scene::unload();
}
