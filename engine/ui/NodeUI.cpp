#include "ui/NodeUI.h"

#include "core/EventManager.h"
#include "core/SharedResources.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "render/ComponentShaderBase.h"
#include "render/Plane.h"
#include "render/ShaderComponents.h"
#include "render/TriMesh.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float FLOAT_EPSILON = std::numeric_limits<float>::epsilon();
/// Up to this value a plain number given to a unit setter is a fraction.
constexpr float LARGEST_FRACTION = 1.00001f;

/// What every UI node shares: the background shader, with its tint and alpha components
/// at hand so each node can set its own colour just before it draws, and the scratch mesh
/// colliders are built in. Made by the first node and held by the engine until shutdown;
/// holds one reference on the shader and one on the mesh.
class SharedUIResources final : public NodeResource {
public:
	static SharedUIResources* get() {
		if (instance == nullptr) {
			instance = new SharedUIResources();
			vesk::holdSharedResource(instance);
		}
		return instance;
	}

	/// The scratch mesh with its six vertices, made on first use.
	TriMesh* colliderMesh() {
		if (collider == nullptr) {
			collider = new TriMesh(true);
			collider->name = "NodeUI collider mesh";
			for (int i = 0; i < 6; ++i) {
				collider->pushVert(Vertex(0, 0, 0));
			}
			collider->incrementReferenceCount();
		}
		return collider;
	}

	void load() override {
		backgroundShader->load();
		if (collider != nullptr) {
			collider->load();
		}
		NodeLoadable::load();
	}

	void unload() override {
		backgroundShader->unload();
		if (collider != nullptr) {
			collider->unload();
		}
		NodeLoadable::unload();
	}

	ComponentShaderBase* backgroundShader;
	ShaderComponentTint* tint;
	ShaderComponentAlpha* alpha;

private:
	SharedUIResources() : NodeResource(true), backgroundShader(new ComponentShaderBase()) {
		backgroundShader->name = "NodeUI background shader";
		backgroundShader->addComponent(new ShaderComponentMVP(backgroundShader));
		backgroundShader->addComponent(new ShaderComponentTexture(backgroundShader, -1.0f));
		tint = new ShaderComponentTint(backgroundShader, 0.0f, 0.0f, 0.0f);
		backgroundShader->addComponent(tint);
		alpha = new ShaderComponentAlpha(backgroundShader, 1.0f);
		backgroundShader->addComponent(alpha);
		backgroundShader->addComponent(new ShaderComponentDepthOffset(backgroundShader));
		backgroundShader->compileShader();
		backgroundShader->incrementReferenceCount();
		NodeLoadable::load();
	}

	~SharedUIResources() override {
		if (collider != nullptr) {
			collider->decrementAndDelete();
		}
		backgroundShader->decrementAndDelete();
		instance = nullptr;
	}

	TriMesh* collider = nullptr;
	static SharedUIResources* instance;
};

SharedUIResources* SharedUIResources::instance = nullptr;

/// Calls `f` for each child UI node, in order: the nodes under the wrapping transforms that
/// `addChild` puts into `contents`.
template <typename F> void forEachChildNode(const Transform* contents, F&& f) {
	for (NodeChild* child : contents->children) {
		if (auto* wrapper = dynamic_cast<Transform*>(child)) {
			for (NodeChild* wrapped : wrapper->children) {
				if (auto* node = dynamic_cast<NodeUI*>(wrapped)) {
					f(node);
				}
			}
		}
	}
}

} // namespace

NodeUI::NodeUI(BulletWorld* world, bool startMouseEnabled)
    : NodeBulletBody(world), eventManager(std::make_unique<vesk::EventManager>()), mouseEnabled(!startMouseEnabled),
      mouse(&Mouse::getInstance()) {
	nodeType |= UI;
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

NodeUI::~NodeUI() = default;

// ---- Mouse events

void NodeUI::mouseDown() {
	isHovered = true;
	isDown = true;
	eventManager->triggerEvent("mousedown");
}

void NodeUI::mouseUp() {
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
	while (ancestor != nullptr && ancestor->width.type == UIUnit::AUTO && ancestor->parent != nullptr) {
		ancestor = ancestor->parent;
	}
	if (value < 0.0f) {
		unit.type = UIUnit::AUTO;
	} else if (value <= FLOAT_EPSILON) {
		unit.type = UIUnit::PIXEL;
		unit.pixelSize = 0.0f;
	} else if (value <= LARGEST_FRACTION) {
		unit.type = UIUnit::RATIONAL;
		unit.rationalSize = value;
		if (ancestor != nullptr) {
			unit.referenceUnit = horizontal ? &ancestor->width : &ancestor->height;
		} else {
			unit.referenceUnit = nullptr;
		}
	} else {
		unit.type = UIUnit::PIXEL;
		unit.pixelSize = value;
	}
}

void NodeUI::setPaddingLeft(float value) {
	setUnit(paddingLeft, value, true);
}

void NodeUI::setPaddingRight(float value) {
	setUnit(paddingRight, value, true);
}

void NodeUI::setPaddingTop(float value) {
	setUnit(paddingTop, value, false);
}

void NodeUI::setPaddingBottom(float value) {
	setUnit(paddingBottom, value, false);
}

void NodeUI::setPadding(float left, float right, float bottom, float top) {
	setPaddingLeft(left);
	setPaddingRight(right);
	setPaddingBottom(bottom);
	setPaddingTop(top);
}

void NodeUI::setPadding(float horizontal, float vertical) {
	setPadding(horizontal, horizontal, vertical, vertical);
}

void NodeUI::setPadding(float all) {
	setPadding(all, all, all, all);
}

void NodeUI::setMarginLeft(float value) {
	setUnit(marginLeft, value, true);
}

void NodeUI::setMarginRight(float value) {
	setUnit(marginRight, value, true);
}

void NodeUI::setMarginBottom(float value) {
	setUnit(marginBottom, value, false);
}

void NodeUI::setMarginTop(float value) {
	setUnit(marginTop, value, false);
}

void NodeUI::setRationalWidth(float fraction, NodeUI* reference) {
	width.type = UIUnit::RATIONAL;
	width.rationalSize = fraction;
	width.referenceUnit = &reference->width;
	updateWidth();
}

void NodeUI::setRationalHeight(float fraction, NodeUI* reference) {
	height.type = UIUnit::RATIONAL;
	height.rationalSize = fraction;
	height.referenceUnit = &reference->height;
	updateHeight();
}

void NodeUI::setPixelWidth(float pixels) {
	if (boxSizing == 1) {
		pixels -= marginLeft.getSize() + marginRight.getSize() + paddingLeft.getSize() + paddingRight.getSize();
	}
	width.type = UIUnit::PIXEL;
	width.pixelSize = pixels;
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::setPixelHeight(float pixels) {
	if (boxSizing == 1) {
		pixels -= marginBottom.getSize() + marginTop.getSize() + paddingBottom.getSize() + paddingTop.getSize();
	}
	height.type = UIUnit::PIXEL;
	height.pixelSize = pixels;
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::setAutoresizeWidth() {
	width.type = UIUnit::AUTO;
	width.measuredSize = getContentsWidth();
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::setAutoresizeHeight() {
	height.type = UIUnit::AUTO;
	height.measuredSize = getContentsHeight();
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::setSquareWidth(float fraction) {
	width.type = UIUnit::RATIONAL;
	width.rationalSize = fraction;
	width.referenceUnit = &height;
	updateWidth();
}

void NodeUI::setSquareHeight(float fraction) {
	height.type = UIUnit::RATIONAL;
	height.rationalSize = fraction;
	height.referenceUnit = &width;
	updateHeight();
}

void NodeUI::updateWidth() {
	for (UIUnit* unit : {&marginLeft, &paddingLeft, &paddingRight, &marginRight}) {
		if (unit->type == UIUnit::RATIONAL) {
			unit->measureFraction();
		}
	}
	if (width.type == UIUnit::RATIONAL) {
		width.measureFraction();
		if (boxSizing == 1) {
			width.measuredSize -=
			    marginLeft.getSize() + paddingLeft.getSize() + paddingRight.getSize() + marginRight.getSize();
		}
	} else if (width.type == UIUnit::AUTO) {
		width.measuredSize = getContentsWidth();
	}
	forEachChildNode(contents, [](NodeUI* child) { child->updateWidth(); });
}

void NodeUI::updateHeight() {
	for (UIUnit* unit : {&marginBottom, &paddingBottom, &paddingTop, &marginTop}) {
		if (unit->type == UIUnit::RATIONAL) {
			unit->measureFraction();
		}
	}
	if (height.type == UIUnit::RATIONAL) {
		height.measureFraction();
		if (boxSizing == 1) {
			height.measuredSize -=
			    marginBottom.getSize() + paddingBottom.getSize() + paddingTop.getSize() + marginTop.getSize();
		}
	} else if (height.type == UIUnit::AUTO) {
		height.measuredSize = getContentsHeight();
	}
	forEachChildNode(contents, [](NodeUI* child) { child->updateHeight(); });
}

void NodeUI::autoResize() {
	updateWidth();
	updateHeight();
	// The unit-square background covers the padding box.
	background->firstParent()->scale(getWidth(true, false), getHeight(true, false), 1.0f);
	repositionChildren();
}

void NodeUI::repositionChildren() {
	marginTransform->translate(marginLeft.getSize(), marginBottom.getSize(), 0.0f, false);
	paddingTransform->translate(paddingLeft.getSize(), paddingBottom.getSize(), 0.0f, false);
}

float NodeUI::getWidth(bool withPadding, bool withMargin) {
	float w = width.getSize();
	if (withPadding) {
		w += paddingLeft.getSize() + paddingRight.getSize();
	}
	if (withMargin) {
		w += marginLeft.getSize() + marginRight.getSize();
	}
	return w;
}

float NodeUI::getWidth() {
	return width.getSize();
}

float NodeUI::getHeight(bool withPadding, bool withMargin) {
	float h = height.getSize();
	if (withPadding) {
		h += paddingBottom.getSize() + paddingTop.getSize();
	}
	if (withMargin) {
		h += marginBottom.getSize() + marginTop.getSize();
	}
	return h;
}

float NodeUI::getHeight() {
	return height.getSize();
}

float NodeUI::getContentsWidth() {
	bool any = false;
	float largest = 0.0f;
	forEachChildNode(contents, [&](NodeUI* child) {
		const float w = child->getWidth(true, true);
		largest = any ? std::max(largest, w) : w;
		any = true;
	});
	return largest;
}

float NodeUI::getContentsHeight() {
	bool any = false;
	float largest = 0.0f;
	forEachChildNode(contents, [&](NodeUI* child) {
		const float h = child->getHeight(true, true);
		largest = any ? std::max(largest, h) : h;
		any = true;
	});
	return largest;
}

void NodeUI::setBackgroundColour(float red, float green, float blue, float alpha) {
	backgroundColour = glm::vec4(red - 1.0f, green - 1.0f, blue - 1.0f, alpha);
	textureDirty = true;
}

// ---- Children

void NodeUI::addChild(NodeUI* child, bool invalidate) {
	child->parent = this;
	if (invalidate) {
		invalidateLayout();
	}
	contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child, bool invalidate) {
	if (child->parents.empty()) {
		return -1;
	}
	Transform* wrapper = child->firstParent();
	const int index = contents->removeChild(wrapper);
	if (index == -1) {
		return -1;
	}
	wrapper->removeChild(child);
	delete wrapper;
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
	forEachChildNode(contents, [&](NodeUI* child) { child->applyRecursively(callable, true); });
	if (includeSelf) {
		callable(this);
	}
}

void NodeUI::invalidateLayout() {
	applyRecursively(
	    [](NodeUI* node) {
		    node->textureDirty = true;
		    node->layoutDirty = true;
	    },
	    true);
}

bool NodeUI::isLayoutDirty() {
	if (layoutDirty || textureDirty) {
		return true;
	}
	if (!visible) {
		return false;
	}
	bool dirtyBelow = false;
	forEachChildNode(contents, [&](NodeUI* child) { dirtyBelow = dirtyBelow || child->isLayoutDirty(); });
	if (dirtyBelow) {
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
	const glm::mat4& m = background->meshTransform->getCumulativeModelMatrix();
	const glm::vec4 corners[6] = {
	    m * glm::vec4(0, 1, 0, 1), m * glm::vec4(1, 1, 0, 1), m * glm::vec4(1, 0, 0, 1),
	    m * glm::vec4(1, 0, 0, 1), m * glm::vec4(0, 0, 0, 1), m * glm::vec4(0, 0, 0, 1),
	};
	TriMesh* mesh = SharedUIResources::get()->colliderMesh();
	for (std::size_t i = 0; i < 6; ++i) {
		mesh->vertices[i].x = corners[i].x;
		mesh->vertices[i].y = corners[i].y;
		mesh->vertices[i].z = corners[i].z;
	}
	mesh->dirty = true;
	setColliderAsMesh(mesh);
	if (body == nullptr) {
		createRigidBody(0.0f, 1, 0xFFFF);
	}
}

// ---- Frame

void NodeUI::update(Step* step) {
	if (!updateChildTransform) {
		return;
	}
	eventManager->update(step);
	if (layoutDirty) {
		autoResize();
		layoutDirty = false;
	}
	if (mouseEnabled) {
		updateCollider();
		if (mouseHit) {
			const auto delta = static_cast<float>(mouse->wheelDelta);
			if (std::abs(delta) > FLOAT_EPSILON) {
				auto* wheel = new vesk::Event("mousewheel");
				wheel->setFloatArg("delta", delta);
				eventManager->triggerEvent(wheel);
			}
			if (!isHovered) {
				mouseIn();
			}
			if (mouse->leftJustPressed()) {
				mouseDown();
			} else if (mouse->leftJustReleased()) {
				mouseUp();
			}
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
}

void NodeUI::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		textureDirty = false;
		return;
	}
	renderDirect(matrixStack, renderOptions);
}

void NodeUI::renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	SharedUIResources* shared = SharedUIResources::get();
	shared->tint->tintRed = backgroundColour.r;
	shared->tint->tintGreen = backgroundColour.g;
	shared->tint->tintBlue = backgroundColour.b;
	shared->alpha->alpha = backgroundColour.a;
	childTransform->render(matrixStack, renderOptions);
	textureDirty = false;
}

void NodeUI::load() {
	SharedUIResources::get()->load();
	Entity::load();
}

void NodeUI::unload() {
	SharedUIResources::get()->unload();
	Entity::unload();
	textureDirty = true;
}

void NodeUI::setVisible(bool isVisible) {
	if (isVisible != visible) {
		textureDirty = true;
	}
	NodeRenderable::setVisible(isVisible);
}
