/*
 * Draws a scene into a frame buffer of fixed small size and shows it in the window scaled up in
 * sharp blocks, centred with bars where the shapes differ. `begin` binds and clears that buffer,
 * `end` pops it, and `present` then optionally runs an effects shader into a second buffer of the
 * same size before drawing the result into the window. Surfaces and buffers are reference counted:
 * this object holds one reference to each and drops it in `setEffects` or the destructor.
 */
#include "render/LowResolutionFrame.h"

#include "render/FrameBufferInterface.h"
#include "render/GlCheck.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"

#include <GLFW/glfw3.h>

namespace {

/// Shows the picture as it is.
constexpr const char* upscaleVertexSource = R"(#version 150
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 uv;
void main() {
	uv = aVertexUVs;
	gl_Position = vec4(aVertexPosition.xy, 0.0, 1.0);
}
)";
// With the nearest filtering set in `pixelSurface`, each sample repeats one low-resolution pixel.
constexpr const char* upscaleFragmentSource = R"(#version 150
in vec2 uv;
out vec4 outColor;
uniform sampler2D frame;
void main() {
	outColor = texture(frame, uv);
}
)";

/// A surface that keeps every picture pixel a sharp block, edges included.
RenderSurface* pixelSurface(Shader* shader) {
	auto* surface = new RenderSurface(shader);
	surface->scaleModeMin = GL_NEAREST;
	surface->scaleModeMag = GL_NEAREST;
	surface->uvEdgeMode = GL_CLAMP_TO_EDGE;
	// This reference belongs to the caller, which gives it back with `decrementAndDelete`.
	surface->incrementReferenceCount();
	return surface;
}

RenderSurface* newUpscaleSurface() {
	auto* shader = new Shader();
	shader->name = "LowResolutionFrame upscale shader";
	shader->setSources(upscaleVertexSource, upscaleFragmentSource);
	// The surface holds the only reference and deletes the shader with itself.
	return pixelSurface(shader);
}

/// Only a colour texture: the effects pass draws one quad without depth testing.
FrameBufferInterface* newEffectsBuffer(unsigned int width, unsigned int height) {
	// One RGBA texture at colour attachment 0; the constructor loads it at once, so a GL context
	// must be current.
	auto* buffer = new FrameBufferInterface(
	    {{FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA}}, width, height, true);
	buffer->incrementReferenceCount();
	return buffer;
}

GLuint colourTexture(const FrameBufferInterface* buffer) {
	// The GL name of the first channel; in the effects buffer it is the only one.
	return buffer->frameBufferChannels.front().id;
}

} // namespace

LowResolutionFrame::LowResolutionFrame(unsigned int width, unsigned int height)
    : width(width), height(height), frameBuffer(new StandardFrameBuffer(width, height, true)),
      upscaleSurface(newUpscaleSurface()) {
	frameBuffer->incrementReferenceCount();
	// The base is called directly, so the members' own `load` is not called here.
	NodeLoadable::load();
}

LowResolutionFrame::~LowResolutionFrame() {
	// Releases the effects surface and buffer before the ones every frame holds.
	setEffects(nullptr);
	upscaleSurface->decrementAndDelete();
	frameBuffer->decrementAndDelete();
}

void LowResolutionFrame::setEffects(Shader* shader) {
	if (effectsSurface != nullptr) {
		// The old pair goes first, so a new shader never shares a buffer with the old one.
		effectsSurface->decrementAndDelete();
		effectsBuffer->decrementAndDelete();
		effectsSurface = nullptr;
		effectsBuffer = nullptr;
	}
	if (shader != nullptr) {
		effectsSurface = pixelSurface(shader);
		// Same size as the low-resolution frame, so effects also run at low resolution.
		effectsBuffer = newEffectsBuffer(width, height);
	}
}

void LowResolutionFrame::begin(RenderOptions* renderOptions) {
	renderOptions->viewPortDimensions = {0, 0, static_cast<int>(width), static_cast<int>(height)};
	glCheck(glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height)));
	frameBuffer->bindFrameBuffer();
	const glm::vec4& clear = renderOptions->clearColour;
	glCheck(glClearColor(clear.r, clear.g, clear.b, clear.a));
	glCheck(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void LowResolutionFrame::end() {
	FrameBufferInterface::popFrameBuffer();
}

void LowResolutionFrame::present(RenderOptions* renderOptions) {
	// The low-resolution picture, replaced below by the effects output when there is one.
	GLuint picture = colourTexture(frameBuffer);
	if (effectsSurface != nullptr) {
		// The quad must fill the effects buffer, whatever viewport was set since `begin`.
		glCheck(glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height)));
		effectsBuffer->bindFrameBuffer();
		effectsSurface->render(picture);
		// Popped before the upscale, so the upscale draws to the target below.
		FrameBufferInterface::popFrameBuffer();
		picture = colourTexture(effectsBuffer);
	}

	int windowWidth = 0;
	int windowHeight = 0;
	glfwGetWindowSize(glfwGetCurrentContext(), &windowWidth, &windowHeight);
	const RenderOptions::Viewport shown = shownArea(windowWidth, windowHeight);
	// Clears only when bars show; a picture filling the window covers everything.
	if (shown.width != windowWidth || shown.height != windowHeight) {
		// Whatever the window held beside the picture would show in the bars otherwise.
		glCheck(glViewport(0, 0, windowWidth, windowHeight));
		glCheck(glClearColor(barColour.r, barColour.g, barColour.b, barColour.a));
		glCheck(glClear(GL_COLOR_BUFFER_BIT));
	}
	renderOptions->viewPortDimensions = shown;
	glCheck(glViewport(shown.x, shown.y, shown.width, shown.height));
	upscaleSurface->render(picture);
}

// Example: picture 320 by 180 in a 1000 by 1000 window gives across 180000 and down 320000, so
// width 1000, height 562, at x 0 and y 219.
RenderOptions::Viewport LowResolutionFrame::shownArea(int windowWidth, int windowHeight) const {
	// In 64 bits: a large window times a large picture overflows an int.
	const long long across = static_cast<long long>(windowWidth) * height;
	const long long down = static_cast<long long>(windowHeight) * width;
	// As wide as the window where the window is the taller shape, as high as it otherwise.
	const int shownWidth = across <= down ? windowWidth : static_cast<int>(down / height);
	const int shownHeight = across <= down ? static_cast<int>(across / width) : windowHeight;
	return {(windowWidth - shownWidth) / 2, (windowHeight - shownHeight) / 2, shownWidth, shownHeight};
}

void LowResolutionFrame::load() {
	if (loaded) {
		return;
	}
	frameBuffer->load();
	upscaleSurface->load();
	if (effectsSurface != nullptr) {
		effectsSurface->load();
		effectsBuffer->load();
	}
	NodeLoadable::load();
}

void LowResolutionFrame::unload() {
	if (!loaded) {
		return;
	}
	if (effectsSurface != nullptr) {
		// Released in the reverse of the order `load` used.
		effectsBuffer->unload();
		effectsSurface->unload();
	}
	upscaleSurface->unload();
	frameBuffer->unload();
	NodeLoadable::unload();
}
