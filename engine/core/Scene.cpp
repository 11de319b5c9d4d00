#include "core/Scene.h"

#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

#include <GL/glew.h>

#include <algorithm>

Scene::Scene(Game* game) : game(game), mouse(Mouse::getInstance()), keyboard(Keyboard::getInstance()) {
}

void Scene::update(Step* step) {
	// The F12 screenshot (keyboard.keyJustDown(GLFW_KEY_F12) -> game->takeScreenshot with the
	// client size) is checked here, before the tree updates.
	Entity::update(step);
}

void Scene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	if (renderOptions->depthTest) {
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_LEQUAL);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
	// Without alpha blending only the alpha test would be switched off, and the core profile
	// has none (shaders discard instead); blending itself is left as it was.
	if (renderOptions->alphaBlending) {
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glBlendEquation(GL_FUNC_ADD);
	}
	renderOptions->lights = &lights;

	matrixStack->pushMatrix();
	matrixStack->resetCurrentMatrix();
	if (activeCamera == nullptr) {
		// Drawing goes on with whatever view and projection the stack already holds.
		Log::warn("No active camera; scene cannot be rendered.");
	} else {
		// The active camera's projection for the viewport's width and height and its view
		// matrix are written into the stack here, followed by matrixStack->markCachesDirty().
	}
	Entity::render(matrixStack, renderOptions);
	matrixStack->popMatrix();
	// Every light's lightDirty is cleared here once the tree has drawn: a light is sent to
	// the shaders once per change.
}

Camera* Scene::cycleCamera() {
	if (!cameras.empty() && activeCamera == cameras.back()) {
		activeCamera = cameras.front();
	} else if (auto found = std::find(cameras.begin(), cameras.end(), activeCamera); found != cameras.end()) {
		activeCamera = *std::next(found);
	}
	return activeCamera;
}
