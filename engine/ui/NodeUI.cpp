#include "ui/NodeUI.h"

#include "core/EventManager.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/SharedResources.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "render/ComponentShaderBase.h"
#include "render/FBOTexture.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/ShaderComponents.h"
#include "render/StandardFrameBuffer.h"
#include "render/TriMesh.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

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

GLint glInteger(GLenum name) {
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

/// Without depth and stencil tests a draw changes colours only. (A draw left out also leaves
/// the depth offsets of later draws a step nearer zero; their order stays.)
bool onlyColoursAreWritten() {
	return glIsEnabled(GL_DEPTH_TEST) == GL_FALSE && glIsEnabled(GL_STENCIL_TEST) == GL_FALSE;
}

/// A fully transparent fragment leaves colour and alpha as they were under the UI's blending:
/// source alpha, one minus source alpha, added.
bool transparentIsInvisible() {
	return glIsEnabled(GL_BLEND) == GL_TRUE && glInteger(GL_BLEND_SRC_RGB) == GL_SRC_ALPHA &&
	       glInteger(GL_BLEND_SRC_ALPHA) == GL_SRC_ALPHA && glInteger(GL_BLEND_DST_RGB) == GL_ONE_MINUS_SRC_ALPHA &&
	       glInteger(GL_BLEND_DST_ALPHA) == GL_ONE_MINUS_SRC_ALPHA && glInteger(GL_BLEND_EQUATION_RGB) == GL_FUNC_ADD &&
	       glInteger(GL_BLEND_EQUATION_ALPHA) == GL_FUNC_ADD;
}

/// The background's unit square flattened to a line by its transform (an empty padding box):
/// it covers no pixel. Only while the square stays in its own plane, that is while nothing
/// between it and that transform turns it.
bool hasNoArea(Plane* background) {
	const glm::vec3& scale = background->firstParent()->getScaleVector();
	const glm::quat unturned(1.0f, 0.0f, 0.0f, 0.0f);
	return (scale.x == 0.0f || scale.y == 0.0f) && background->childTransform->getOrientationQuat() == unturned &&
	       background->meshTransform->getOrientationQuat() == unturned;
}

/// Hides the background for one draw of the node's tree, and shows it again afterwards.
class BackgroundSkipped final {
public:
	explicit BackgroundSkipped(Plane* background) : background(background) { background->visible = false; }
	~BackgroundSkipped() { background->visible = true; }
	BackgroundSkipped(const BackgroundSkipped&) = delete;
	BackgroundSkipped& operator=(const BackgroundSkipped&) = delete;

private:
	Plane* background;
};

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

NodeUI::~NodeUI() {
	releaseTextureObjects();
}

void NodeUI::releaseTextureObjects() {
	// The plane's mesh holds the rendered texture and releases it with itself.
	delete texturedPlane;
	texturedPlane = nullptr;
	renderedTexture = nullptr;
	delete renderFrameBuffer;
	renderFrameBuffer = nullptr;
	delete renderCamera;
	renderCamera = nullptr;
}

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
	removedWrappers.clear();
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
	if (renderMode == TEXTURE && visible) {
		if (texturedPlane != nullptr) {
			texturedPlane->update(step);
		}
		isLayoutDirty();
		if (textureDirty) {
			autoResize();
		}
	}
}

void NodeUI::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		textureDirty = false;
		return;
	}
	if (renderMode != TEXTURE) {
		renderDirect(matrixStack, renderOptions);
		return;
	}
	getTexturedPlane();
	// A node switched to texture mode has no texture yet, whether or not it changed since.
	if (textureDirty || renderedTexture == nullptr) {
		renderToTexture(renderOptions);
	}
	if (renderedTexture == nullptr) {
		// Still below a pixel: nothing to show.
		textureDirty = false;
		return;
	}
	SharedUIResources* shared = SharedUIResources::get();
	shared->tint->setTint(0.0f, 0.0f, 0.0f);
	shared->alpha->setAlpha(textureAlpha);
	texturedPlane->render(matrixStack, renderOptions);
	textureDirty = false;
}

MeshEntity* NodeUI::getTexturedPlane() {
	if (texturedPlane == nullptr) {
		QuadMesh* quad = MeshFactory::getPlaneMesh(0.5f, 0.5f, true);
		quad->scaleModeMag = GL_NEAREST;
		quad->scaleModeMin = GL_NEAREST;
		texturedPlane = new MeshEntity(quad, background->shader);
	}
	return texturedPlane;
}

Texture* NodeUI::renderToTexture(RenderOptions* renderOptions) {
	const float w = getWidth(true, true);
	const float h = getHeight(true, true);
	if (w < 1.0f || h < 1.0f) {
		return renderedTexture;
	}
	getTexturedPlane();
	if (renderCamera == nullptr) {
		renderCamera = new OrthographicCamera(0.0f, w, 0.0f, h, -1.0f, 1.0f);
		renderCamera->name = "NodeUI texture cam";
	}
	if (renderFrameBuffer == nullptr) {
		renderFrameBuffer = new StandardFrameBuffer(false);
		renderFrameBuffer->name = "NodeUI texture framebuffer";
	}

	const RenderOptions::Viewport savedViewport = renderOptions->viewPortDimensions;
	const auto pixelWidth = static_cast<unsigned int>(w);
	const auto pixelHeight = static_cast<unsigned int>(h);
	renderOptions->viewPortDimensions = {0, 0, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)};
	glViewport(0, 0, static_cast<GLsizei>(pixelWidth), static_cast<GLsizei>(pixelHeight));

	// The quad covers the outer box; the texture's rows run bottom first, the quad's UVs top
	// first, hence the flip.
	texturedPlane->childTransform->translate(w * 0.5f, h * 0.5f, 0.0f, false);
	texturedPlane->childTransform->scale(w, -h, 1.0f);

	if (renderFrameBuffer->width != pixelWidth || renderFrameBuffer->height != pixelHeight) {
		renderFrameBuffer->width = pixelWidth;
		renderFrameBuffer->height = pixelHeight;
		renderFrameBuffer->unload();
		renderFrameBuffer->load();
		if (renderedTexture != nullptr) {
			renderCamera->right = w;
			renderCamera->top = h;
			texturedPlane->mesh->clearTextures();
			renderedTexture = nullptr;
		}
	}

	renderFrameBuffer->bindFrameBuffer();
	const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	if (depthTest) {
		glDisable(GL_DEPTH_TEST);
	}
	RenderOptions textureOptions;
	textureOptions.viewPortDimensions = renderOptions->viewPortDimensions;
	MatrixStack textureStack;
	textureStack.projectionMatrix = renderCamera->getProjectionMatrix(glm::vec2(w, h));
	textureStack.viewMatrix = renderCamera->getViewMatrix();
	textureStack.markCachesDirty();
	glClearColor(textureOptions.clearColour.r, textureOptions.clearColour.g, textureOptions.clearColour.b, 0.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	renderDirect(&textureStack, &textureOptions);
	if (depthTest) {
		glEnable(GL_DEPTH_TEST);
	}
	FrameBufferInterface::popFrameBuffer();

	if (renderedTexture != nullptr) {
		renderedTexture->refresh();
	} else {
		renderedTexture = new FBOTexture(renderFrameBuffer);
		renderedTexture->load();
		texturedPlane->mesh->pushTexture2D(renderedTexture);
	}

	renderOptions->viewPortDimensions = savedViewport;
	glViewport(savedViewport.x, savedViewport.y, savedViewport.width, savedViewport.height);
	return renderedTexture;
}

void NodeUI::renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	SharedUIResources* shared = SharedUIResources::get();
	shared->tint->setTint(backgroundColour.r, backgroundColour.g, backgroundColour.b);
	shared->alpha->setAlpha(backgroundColour.a);
	// Most nodes of a UI are containers with a transparent or empty background; drawing such
	// a background would only cost time.
	if (background->visible && onlyColoursAreWritten() &&
	    (hasNoArea(background) || (backgroundColour.a == 0.0f && transparentIsInvisible()))) {
		const BackgroundSkipped skipped(background);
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
	releaseTextureObjects();
	textureDirty = true;
}

void NodeUI::setVisible(bool isVisible) {
	if (isVisible != visible) {
		textureDirty = true;
	}
	NodeRenderable::setVisible(isVisible);
}
