#include "core/Scene.h"

#include "core/Game.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/Camera.h"
#include "render/GlCheck.h"
#include "render/Light.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

Scene::Scene(Game* game) : game(game), mouse(Mouse::getInstance()), keyboard(Keyboard::getInstance()) {
}

void Scene::update(Step* step) {
	// Only the frame the key goes down in: holding it takes no further shots. The shot is of
	// this frame, once it is drawn.
	if (keyboard.keyJustDown(GLFW_KEY_F12) && game != nullptr) {
		game->requestScreenshot();
	}
	Entity::update(step);
}

void Scene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	if (renderOptions->depthTest) {
		glCheck(glEnable(GL_DEPTH_TEST));
		glCheck(glDepthFunc(GL_LEQUAL));
	} else {
		glCheck(glDisable(GL_DEPTH_TEST));
	}
	// Without alpha blending only the alpha test would be switched off, and the core profile
	// has none (shaders discard instead); blending itself is left as it was.
	if (renderOptions->alphaBlending) {
		glCheck(glEnable(GL_BLEND));
		glCheck(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
		glCheck(glBlendEquation(GL_FUNC_ADD));
	}
	renderOptions->lights = &lights;

	matrixStack->pushMatrix();
	matrixStack->resetCurrentMatrix();
	if (activeCamera == nullptr) {
		// Drawing goes on with whatever view and projection the stack already holds (a scene
		// of UI alone needs none): said once, not at every frame.
		if (!warnedNoCamera) {
			Log::warn("No active camera; scene cannot be rendered.");
			warnedNoCamera = true;
		}
	} else {
		warnedNoCamera = false;
		const RenderOptions::Viewport& viewport = renderOptions->viewPortDimensions;
		matrixStack->projectionMatrix = activeCamera->getProjectionMatrix(
		    glm::vec2(static_cast<float>(viewport.width), static_cast<float>(viewport.height)));
		matrixStack->viewMatrix = activeCamera->getViewMatrix();
		matrixStack->markCachesDirty();
	}
	// Draws of one mesh in a row may go out together; all are out before the scene returns.
	const bool batchedAround = renderOptions->batchDraws;
	renderOptions->batchDraws = true;
	Entity::render(matrixStack, renderOptions);
	vesk::sendHeldDrawsFirst();
	renderOptions->batchDraws = batchedAround;
	matrixStack->popMatrix();
	// A light is sent to the shaders once per change; whoever changes it raises the flag again.
	for (Light* light : lights) {
		light->lightDirty = false;
	}
}

Camera* Scene::cycleCamera() {
	if (!cameras.empty() && activeCamera == cameras.back()) {
		activeCamera = cameras.front();
	} else if (auto found = std::find(cameras.begin(), cameras.end(), activeCamera); found != cameras.end()) {
		activeCamera = *std::next(found);
	}
	return activeCamera;
}
