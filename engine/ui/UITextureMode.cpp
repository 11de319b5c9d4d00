/*
 * Draws a UI node off screen into a frame buffer of its outer size and shows the result on a
 * nearest-filtered quad. `render` makes the camera and frame buffer on first use, reloads the
 * buffer when the whole-pixel size changes, clears to transparent, draws the node with a fresh
 * matrix stack and render options, then refreshes or makes the texture and restores the viewport.
 * `getTexturedPlane` must come before `render`, which moves, scales and textures the quad; `show`
 * draws that quad with no tint, only the given alpha.
 */
#include "ui/UITextureMode.h"

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/FBOTexture.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "render/RenderState.h"
#include "render/StandardFrameBuffer.h"
#include "ui/SharedUIResources.h"

#include <glm/vec2.hpp>

UITextureMode::~UITextureMode() {
	release();
}

MeshEntity* UITextureMode::getTexturedPlane(Shader* shader) {
	if (texturedPlane == nullptr) {
		// The translation by half the box and the scale by the whole box below cover (0, 0) to
		// (width, height) only because this square spans -0.5 to 0.5.
		QuadMesh* quad = MeshFactory::getPlaneMesh(0.5f, 0.5f, true);
		quad->scaleModeMag = GL_NEAREST;
		quad->scaleModeMin = GL_NEAREST;
		texturedPlane = new MeshEntity(quad, shader);
	}
	return texturedPlane;
}

Texture* UITextureMode::render(float width, float height, RenderOptions* renderOptions,
                               const std::function<void(MatrixStack*, RenderOptions*)>& drawNode) {
	if (width < 1.0f || height < 1.0f) {
		return renderedTexture;
	}
	if (renderCamera == nullptr) {
		renderCamera = new OrthographicCamera(0.0f, width, 0.0f, height, -1.0f, 1.0f);
		renderCamera->name = "NodeUI texture cam";
	}
	if (renderFrameBuffer == nullptr) {
		renderFrameBuffer = new StandardFrameBuffer(false);
		renderFrameBuffer->name = "NodeUI texture framebuffer";
	}

	const RenderOptions::Viewport savedViewport = renderOptions->viewPortDimensions;
	// Truncated: a box 99.7 pixels wide renders into 99 pixels, and the viewport and the frame
	// buffer both take that size.
	const auto pixelWidth = static_cast<unsigned int>(width);
	const auto pixelHeight = static_cast<unsigned int>(height);
	vesk::setViewport(renderOptions, {0, 0, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)});

	// The quad covers the outer box; the texture's rows run bottom first, the quad's UVs top
	// first, hence the flip.
	texturedPlane->childTransform->translate(width * 0.5f, height * 0.5f, 0.0f, false);
	texturedPlane->childTransform->scale(width, -height, 1.0f);

	// Any change in whole-pixel size reloads the frame buffer; a texture already made is taken off
	// the quad and forgotten, so that a new one is made below for the reloaded buffer.
	if (renderFrameBuffer->width != pixelWidth || renderFrameBuffer->height != pixelHeight) {
		renderFrameBuffer->width = pixelWidth;
		renderFrameBuffer->height = pixelHeight;
		renderFrameBuffer->unload();
		renderFrameBuffer->load();
		if (renderedTexture != nullptr) {
			// The camera follows the new size here; when it is first made it already has the
			// current size.
			renderCamera->right = width;
			renderCamera->top = height;
			texturedPlane->mesh->clearTextures();
			renderedTexture = nullptr;
		}
	}

	// `popFrameBuffer` below pairs with this bind and returns to whatever target the outer walk
	// was drawing to.
	renderFrameBuffer->bindFrameBuffer();
	const bool depthTest = vesk::setDepthTest(renderOptions, false);
	// A walk of its own, in the GL state the outer walk is in now.
	RenderOptions textureOptions;
	// Already the texture's size, set by the viewport call above.
	textureOptions.viewPortDimensions = renderOptions->viewPortDimensions;
	textureOptions.depthTest = false;
	textureOptions.alphaBlending = renderOptions->alphaBlending;
	textureOptions.stencilTest = renderOptions->stencilTest;
	MatrixStack textureStack;
	textureStack.projectionMatrix = renderCamera->getProjectionMatrix(glm::vec2(width, height));
	textureStack.viewMatrix = renderCamera->getViewMatrix();
	textureStack.markCachesDirty();
	const glm::vec4& clear = textureOptions.clearColour;
	// The clear colour with alpha 0, so pixels the node leaves untouched stay transparent when the
	// quad is blended over what lies behind it.
	vesk::clearFrameBuffer(glm::vec4(clear.r, clear.g, clear.b, 0.0f));
	drawNode(&textureStack, &textureOptions);
	vesk::setDepthTest(renderOptions, depthTest);
	FrameBufferInterface::popFrameBuffer();

	// An existing texture reads the same frame buffer, so refreshing it is enough; a new one is
	// loaded and put on the quad once.
	if (renderedTexture != nullptr) {
		renderedTexture->refresh();
	} else {
		renderedTexture = new FBOTexture(renderFrameBuffer);
		renderedTexture->load();
		texturedPlane->mesh->pushTexture2D(renderedTexture);
	}

	// Put back only after the node's draw, which runs in the texture's viewport.
	vesk::setViewport(renderOptions, savedViewport);
	return renderedTexture;
}

void UITextureMode::show(MatrixStack* matrixStack, RenderOptions* renderOptions, float alpha) {
	if (renderedTexture == nullptr) {
		return;
	}
	// The texture holds the node's own colours: no tint on top.
	SharedUIResources::get()->setColour(glm::vec4(0.0f, 0.0f, 0.0f, alpha));
	texturedPlane->render(matrixStack, renderOptions);
}

void UITextureMode::update(Step* step) {
	if (texturedPlane != nullptr) {
		texturedPlane->update(step);
	}
}

void UITextureMode::release() {
	// The plane's mesh holds the rendered texture and releases it with itself.
	delete texturedPlane;
	texturedPlane = nullptr;
	renderedTexture = nullptr;
	delete renderFrameBuffer;
	renderFrameBuffer = nullptr;
	delete renderCamera;
	renderCamera = nullptr;
}
