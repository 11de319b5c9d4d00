/*
 * Builds a UI layer on a physics world it makes first, keeps its size and camera in step with a
 * window rectangle, and draws the tree through its own orthographic camera with depth testing off.
 * Each update it first updates the tree, then casts a ray along z through the pointer and sets the
 * hit state of every mouse-enabled node with a shape. Render saves the depth test, the matrices
 * and the override shader and puts them back after the tree's draw.
 */
#include "ui/UILayer.h"

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/GlCheck.h"
#include "render/OrthographicCamera.h"
#include "render/RenderState.h"

#include <glm/vec2.hpp>

namespace {
/// The picking ray runs through the pointer from behind the UI to in front of it.
constexpr float rayDepth = 1000.0f;
} // namespace

UILayer::UILayer(float left, float right, float bottom, float top)
    : detail::UILayerWorld{std::make_unique<BulletWorld>(glm::vec3(0.0f, -9.8f, 0.0f))},
      NodeUI(physicsWorld.get(), true), cameraTransform(new Transform()) {
	camera = new OrthographicCamera(left, right, bottom, top, -1.0f, 1.0f);
	camera->name = "UILayer Camera";
	cameraTransform->addChild(camera, false);

	debugDrawer = new BulletDebugDrawer(physicsWorld->world);
	childTransform->addChild(debugDrawer, false);
	debugDrawer->setDebugMode(0);
	physicsWorld->setDebugDrawer(debugDrawer);

	setPixelWidth(right - left);
	setPixelHeight(top - bottom);
}

UILayer::~UILayer() {
	delete cameraTransform;
}

void UILayer::resize(float left, float right, float bottom, float top) {
	// An exact match returns early, so calling this each frame with an unchanged window size marks
	// nothing for layout.
	if (camera->left == left && camera->right == right && camera->bottom == bottom && camera->top == top) {
		return;
	}
	camera->left = left;
	camera->right = right;
	camera->bottom = bottom;
	camera->top = top;
	setPixelWidth(right - left);
	setPixelHeight(top - bottom);
	invalidateLayout();
}

void UILayer::update(Step* step) {
	NodeUI::update(step);
	camera->update(step);
	// Drawn last, over the UI.
	if (childTransform->children.empty() || childTransform->children.back() != debugDrawer) {
		childTransform->addChild(debugDrawer, false);
	}
	if (mouseEnabled) {
		const auto x = static_cast<float>(mouse->mouseX);
		const auto y = static_cast<float>(mouse->mouseY);
		// Both ends share x and y, so the ray runs parallel to z and meets any node under the
		// pointer whatever its depth within 1000 units.
		rayFrom = glm::vec3(x, y, -rayDepth);
		rayTo = glm::vec3(x, y, rayDepth);
		pick(this);
	}
}

void UILayer::pick(NodeUI* node) {
	// A node without a shape keeps its last hit state, and children are visited even when their
	// parent is neither mouse-enabled nor hit.
	if (node->mouseEnabled && node->shape != nullptr) {
		node->mouseHit = node->rayHits(rayFrom, rayTo);
	}
	for (NodeUI* child : node->childNodes()) {
		pick(child);
	}
}

void UILayer::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// The state returned here is what the last line of this method sets back.
	const bool depthTest = vesk::setDepthTest(renderOptions, false);
	// Text and backgrounds are blended. A scene's own draw switches blending on, but a scene
	// may draw its layer alone, after whatever the previous frame left.
	if (renderOptions->alphaBlending) {
		glCheck(glEnable(GL_BLEND));
		glCheck(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
		glCheck(glBlendEquation(GL_FUNC_ADD));
	}
	// Saved because the tree's draw may change the override shader; it is put back after the
	// matrices are popped.
	Shader* overrideShader = renderOptions->overrideShader;
	matrixStack->pushMatrix();
	// The projection is taken over the layer's own size, which `resize` keeps equal to the
	// camera's bounds.
	matrixStack->projectionMatrix = camera->getProjectionMatrix(glm::vec2(getWidth(), getHeight()));
	matrixStack->viewMatrix = camera->getViewMatrix();
	matrixStack->markCachesDirty();
	NodeUI::render(matrixStack, renderOptions);
	matrixStack->popMatrix();
	renderOptions->overrideShader = overrideShader;
	vesk::setDepthTest(renderOptions, depthTest);
}
