/*
 * Implements a UI node as a chain of transforms (margin, then padding, then contents), with a
 * background plane scaled to the padding box. Each child node sits under its own wrapping
 * transform inside contents. Sizes flow downward: every size change re-measures this node and then
 * each child, and a dirty layout is resized in update. With mouse input on, update rebuilds the
 * collider from the background's matrix and turns hits into events. Rendering goes straight
 * through the child transform, or through an offscreen texture that is redrawn only when something
 * is dirty.
 */
#include "ui/NodeUI.h"

#include "core/EventManager.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "render/MeshEntity.h"
#include "render/Plane.h"
#include "ui/SharedUIResources.h"
#include "ui/UIBackground.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float floatEpsilon = std::numeric_limits<float>::epsilon();

/// Calls `f` for each child UI node, in order: the nodes under the wrapping transforms that
/// `addChild` puts into `contents`.
template <typename F> void forEachChildNode(const Transform* contents, F&& f) {
	// Only transforms directly under contents are searched, and only their immediate children; any
	// other node placed there is skipped.
	for (NodeChild* child : contents->children) {
		if (const Transform* wrapper = child->asTransform()) {
			for (NodeChild* wrapped : wrapper->children) {
				if (NodeUI* node = wrapped->asUI()) {
					f(node);
				}
			}
		}
	}
}

/// The largest `size` of the child UI nodes; 0 without children.
template <typename F> float largestChild(const Transform* contents, F&& size) {
	bool any = false;
	float largest = 0.0f;
	forEachChildNode(contents, [&](NodeUI* child) {
		const float s = size(child);
		// The first child's size replaces the starting 0, so children that are all negative give a
		// negative result.
		largest = any ? std::max(largest, s) : s;
		any = true;
	});
	return largest;
}

} // namespace

NodeUI::NodeUI(BulletWorld* world, bool startMouseEnabled)
    : NodeBulletBody(world), eventManager(std::make_unique<vesk::EventManager>()), mouseEnabled(!startMouseEnabled),
      mouse(&Mouse::getInstance()) {
	nodeType |= UI;
	uiPart = this;
	// Each part joins the tree at once, so the tree owns it even if a later step throws.
	marginTransform = new Transform();
	childTransform->addChild(marginTransform, false);
	background = new Plane(glm::vec3(-0.5f, -0.5f, 0.0f), 1.0f, SharedUIResources::get()->backgroundShader);
	marginTransform->addChild(background, true);
	paddingTransform = new Transform();
	marginTransform->addChild(paddingTransform, false);
	contents = new Transform();
	paddingTransform->addChild(contents, false);
	// The stored flag starts opposite, so the switching work always runs.
	setMouseEnabled(startMouseEnabled);
}

// Where the event manager and the removed wrappers are complete types.
NodeUI::~NodeUI() = default;

// ---- Mouse events

void NodeUI::mouseDown() {
	// A press counts as hovering even if mouseIn has not run yet.
	isHovered = true;
	isDown = true;
	eventManager->triggerEvent("mousedown");
}

void NodeUI::mouseUp() {
	// A click needs the press and the release both on this node; isDown is cleared afterwards, so
	// a second release does not click again.
	if (isHovered && isDown) {
		click();
	}
	isDown = false;
	eventManager->triggerEvent("mouseup");
}

void NodeUI::click() {
	eventManager->triggerEvent("click");
}

void NodeUI::mouseIn() {
	isHovered = true;
	eventManager->triggerEvent("mousein");
}

void NodeUI::mouseOut() {
	isHovered = false;
	eventManager->triggerEvent("mouseout");
}

void NodeUI::setMouseEnabled(bool enabled) {
	// Work runs only on a change: enabling sizes the node and builds its collider, and disabling
	// destroys the rigid body.
	if (enabled != mouseEnabled) {
		if (enabled) {
			autoResize();
			updateCollider();
		} else {
			destroyRigidBody();
		}
	}
	mouseEnabled = enabled;
}

// ---- Box model

void NodeUI::setUnit(UIUnit& unit, float value, bool horizontal) {
	// Fractions are of the nearest ancestor that has a size of its own. (Vertical units
	// skip ancestors by their width too.)
	NodeUI* ancestor = parent;
	// The loop stops at the root even when the root's width is automatic, so a node with a parent
	// always gets a reference, and a node without one gets none.
	while (ancestor != nullptr && ancestor->width.type == UIUnit::AUTO && ancestor->parent != nullptr) {
		ancestor = ancestor->parent;
	}
	UIUnit* reference = nullptr;
	if (ancestor != nullptr) {
		reference = horizontal ? &ancestor->width : &ancestor->height;
	}
	unit.setPlain(value, reference);
}

void NodeUI::setPadding(float left, float right, float bottom, float top) {
	setPaddingLeft(left);
	setPaddingRight(right);
	setPaddingBottom(bottom);
	setPaddingTop(top);
}

void NodeUI::setRationalWidth(float fraction, NodeUI* reference) {
	// The reference is dereferenced and must not be null; the fraction is measured at once and
	// passed down to the children through updateWidth.
	width.setFraction(fraction, &reference->width);
	updateWidth();
}

void NodeUI::setRationalHeight(float fraction, NodeUI* reference) {
	height.setFraction(fraction, &reference->height);
	updateHeight();
}

void NodeUI::setPixelWidth(float pixels) {
	horizontal().setPixels(pixels);
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::setPixelHeight(float pixels) {
	vertical().setPixels(pixels);
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::setAutoresizeWidth() {
	width.setMeasured(getContentsWidth());
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::setAutoresizeHeight() {
	height.setMeasured(getContentsHeight());
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::setSquareWidth(float fraction) {
	// Example: with a fraction of 2 and a measured height of 30, the width measures 60.
	width.setFraction(fraction, &height);
	updateWidth();
}

void NodeUI::setSquareHeight(float fraction) {
	height.setFraction(fraction, &width);
	updateHeight();
}

void NodeUI::updateWidth() {
	// The parent measures before its children, so a child's fraction reads its reference's new
	// size, while an automatic size reads the children's sizes from before this pass.
	horizontal().measure([this] { return getContentsWidth(); });
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::updateHeight() {
	vertical().measure([this] { return getContentsHeight(); });
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::autoResize() {
	updateWidth();
	updateHeight();
	// The unit-square background covers the padding box.
	background->firstParent()->scale(getWidth(true, false), getHeight(true, false), 1.0f);
	// Margins and paddings are placed after measuring, so fractional ones use this pass's sizes.
	repositionChildren();
}

void NodeUI::repositionChildren() {
	// These are absolute translations: the margin transform sits at the left and bottom margins
	// and the padding transform inside it at the left and bottom paddings, so the contents start
	// at their sum.
	marginTransform->translate(marginLeft.getSize(), marginBottom.getSize(), 0.0f, false);
	paddingTransform->translate(paddingLeft.getSize(), paddingBottom.getSize(), 0.0f, false);
}

float NodeUI::getContentsWidth() {
	return largestChild(contents, [](NodeUI* child) { return child->getWidth(true, true); });
}

float NodeUI::getContentsHeight() {
	return largestChild(contents, [](NodeUI* child) { return child->getHeight(true, true); });
}

void NodeUI::setBackgroundColour(float red, float green, float blue, float alpha) {
	// Each colour channel is stored one lower (red 1 is stored as 0), while alpha is stored as
	// given; the texture is marked for a redraw.
	backgroundColour = glm::vec4(red - 1.0f, green - 1.0f, blue - 1.0f, alpha);
	textureDirty = true;
}

// ---- Children

void NodeUI::addChild(NodeUI* child, bool invalidate) {
	child->parent = this;
	if (invalidate) {
		invalidateLayout();
	}
	// The child goes under a new wrapping transform in contents, which is the shape
	// forEachChildNode and removeChild expect.
	contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child, bool invalidate) {
	// -1 means the child was not held here: it has no holding transform, or its wrapper is not
	// among the contents' children.
	if (child->parents.empty()) {
		return -1;
	}
	Transform* wrapper = child->firstParent();
	const int index = contents->removeChild(wrapper);
	if (index == -1) {
		return -1;
	}
	wrapper->removeChild(child);
	// The emptied wrapper is kept until this node's next update clears the list.
	removedWrappers.emplace_back(wrapper);
	if (invalidate) {
		invalidateLayout();
	}
	child->parent = nullptr;
	return index;
}

std::vector<NodeUI*> NodeUI::childNodes() const {
	std::vector<NodeUI*> nodes;
	forEachChildNode(contents, [&](NodeUI* child) { nodes.push_back(child); });
	return nodes;
}

void NodeUI::applyRecursively(const std::function<void(NodeUI*)>& callable, bool includeSelf) {
	// Children are visited first, depth first, then this node, so every descendant is reached
	// before its ancestor.
	forEachChildNode(contents, [&](NodeUI* child) { child->applyRecursively(callable, true); });
	if (includeSelf) {
		callable(this);
	}
}

void NodeUI::invalidateLayout() {
	applyRecursively([](NodeUI* node) { node->textureDirty = node->layoutDirty = true; }, true);
}

bool NodeUI::isLayoutDirty() {
	if (layoutDirty || textureDirty) {
		return true;
	}
	// A hidden node that is not dirty itself reports clean, and its children are not searched.
	if (!visible) {
		return false;
	}
	bool dirtyBelow = false;
	// Once one child reports dirty, the || skips the calls on the rest, so their own texture flags
	// are not raised by this pass.
	forEachChildNode(contents, [&](NodeUI* child) { dirtyBelow = dirtyBelow || child->isLayoutDirty(); });
	if (dirtyBelow) {
		// A dirty descendant makes this node's texture dirty, so a textured ancestor redraws.
		textureDirty = true;
	}
	return dirtyBelow;
}

void NodeUI::translatePhysical(float x, float y, float z, bool relative) {
	// A node is placed by the transform that holds it; its body only follows for picking.
	if (Transform* holder = firstParent(); holder != nullptr) {
		holder->translate(x, y, z, relative);
	}
}

// ---- Collider

void NodeUI::updateCollider() {
	// The background's mesh transform includes the padding-box scale and the placement by
	// every ancestor up to the UI layer.
	setColliderAsMesh(SharedUIResources::get()->colliderMesh(background->meshTransform->getCumulativeModelMatrix()));
	// The body is created only once; later updates only give it a new collider mesh.
	if (body == nullptr) {
		createRigidBody(0.0f, 1, 0xFFFF);
	}
}

// ---- Frame

void NodeUI::update(Step* step) {
	// A node whose child transform is not updated does nothing this frame, not even events or
	// mouse input.
	if (!updateChildTransform) {
		return;
	}
	removedWrappers.clear();
	eventManager->update(step);
	if (layoutDirty) {
		// The flag is cleared only after resizing; Layout::update has already placed the children
		// before it calls in here.
		autoResize();
		layoutDirty = false;
	}
	if (mouseEnabled) {
		updateCollider();
		if (mouseHit) {
			const auto delta = static_cast<float>(mouse->wheelDelta);
			// Wheel deltas within float epsilon of zero send no event.
			if (std::abs(delta) > floatEpsilon) {
				auto* wheel = new vesk::Event("mousewheel");
				wheel->setFloatArg("delta", delta);
				eventManager->triggerEvent(wheel);
			}
			if (!isHovered) {
				mouseIn();
			}
			// When a press and a release fall in the same update, only the press is handled.
			if (mouse->leftJustPressed()) {
				mouseDown();
			} else if (mouse->leftJustReleased()) {
				mouseUp();
			}
			// The hit is cleared after use, so each hit is handled in one update only.
			mouseHit = false;
		} else {
			if (isHovered) {
				mouseOut();
			}
			// A release away from the node ends the press without "mouseup" or "click".
			if (isDown && mouse->leftJustReleased()) {
				isDown = false;
			}
		}
		NodeBulletBody::update(step);
	}
	if (updateChildTransform) {
		childTransform->update(step);
	}
	// In texture mode the subtree is checked on every update, and the node resizes when it or
	// anything visible below it changed.
	if (renderMode == TEXTURE && visible) {
		textureMode.update(step);
		isLayoutDirty();
		if (textureDirty) {
			autoResize();
		}
	}
}

void NodeUI::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		// A hidden node drops the flag; setVisible raises it again when the node reappears.
		textureDirty = false;
		return;
	}
	if (renderMode != TEXTURE) {
		renderDirect(matrixStack, renderOptions);
		return;
	}
	getTexturedPlane();
	// A node switched to texture mode has no texture yet, whether or not it changed since.
	if (textureDirty || textureMode.renderedTexture == nullptr) {
		renderToTexture(renderOptions);
	}
	textureMode.show(matrixStack, renderOptions, textureAlpha);
	textureDirty = false;
}

MeshEntity* NodeUI::getTexturedPlane() {
	return textureMode.getTexturedPlane(background->shader);
}

Texture* NodeUI::renderToTexture(RenderOptions* renderOptions) {
	getTexturedPlane();
	// The texture covers the full outer box, margins and paddings included.
	return textureMode.render(getWidth(true, true), getHeight(true, true), renderOptions,
	                          [this](MatrixStack* stack, RenderOptions* options) { renderDirect(stack, options); });
}

void NodeUI::renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	SharedUIResources::get()->setColour(backgroundColour);
	// Both branches render the same children; the first keeps a BackgroundSkipped object alive for
	// the length of that render.
	if (vesk::backgroundShowsNothing(background, backgroundColour.a, renderOptions)) {
		const vesk::BackgroundSkipped skipped(background);
		childTransform->render(matrixStack, renderOptions);
	} else {
		childTransform->render(matrixStack, renderOptions);
	}
	textureDirty = false;
}

void NodeUI::load() {
	SharedUIResources::get()->load();
	Entity::load();
}

void NodeUI::unload() {
	SharedUIResources::get()->unload();
	Entity::unload();
	// Rebuilt by the next texture render, in whatever context is current then.
	textureMode.release();
	textureDirty = true;
}

void NodeUI::setVisible(bool isVisible) {
	if (isVisible != visible) {
		textureDirty = true;
	}
	NodeRenderable::setVisible(isVisible);
}
