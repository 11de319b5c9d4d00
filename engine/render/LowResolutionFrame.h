#pragma once

#include "core/NodeLoadable.h"
#include "core/RenderOptions.h"

#include <glm/vec4.hpp>

class FrameBufferInterface;
class RenderSurface;
class Shader;
class StandardFrameBuffer;

/// A picture drawn at a low resolution and shown pixel for pixel in the window: the look of a
/// pixel-art game, at a cost that does not grow with the window. Everything drawn between
/// `begin` and `end` lands in the `width` x `height` picture; `present` scales it up with
/// sharp pixel edges into the largest area of the picture's shape that fits the window,
/// centred (`shownArea`), and clears the bars beside it to `barColour`. An effects shader, when
/// set, first runs over the picture at the picture's own size, so its effects change from
/// picture pixel to picture pixel like everything else.
///
/// Owns its frame buffers, surfaces and the upscale shader; holds one reference on the effects
/// shader. Constructed loaded (a GL context must be current); the owner unloads and loads it
/// with itself, so it is rebuilt in a new context.
class LowResolutionFrame final : public NodeLoadable {
public:
	LowResolutionFrame(unsigned int width, unsigned int height);
	~LowResolutionFrame() override;

	/// The shader of the effects pass: a render-surface shader that samples texture unit 0 and
	/// receives the quad in clip space (see `RenderSurface`). Null for none. Its own uniforms
	/// are the caller's to set.
	void setEffects(Shader* shader);

	/// Everything drawn from here to `end` goes into the picture, which is cleared to the
	/// render options' clear colour first. The viewport (also in the render options) covers
	/// the picture.
	void begin(RenderOptions* renderOptions);
	/// Drawing goes back to the target bound before `begin`.
	void end();
	/// Shows the finished picture in the current window: the effects pass, the bars, then the
	/// picture scaled up into `shownArea`, which becomes the viewport in the render options.
	void present(RenderOptions* renderOptions);
	/// Where the picture is shown in a window of this client size.
	RenderOptions::Viewport shownArea(int windowWidth, int windowHeight) const;

	void load() override;
	void unload() override;

	const unsigned int width;
	const unsigned int height;
	/// The window beside the picture.
	glm::vec4 barColour{0.0f, 0.0f, 0.0f, 1.0f};
	/// The picture as drawn, before the effects: channel 0 is its colour texture.
	StandardFrameBuffer* frameBuffer;

	LowResolutionFrame(const LowResolutionFrame&) = delete;
	LowResolutionFrame& operator=(const LowResolutionFrame&) = delete;

private:
	RenderSurface* upscaleSurface;
	/// The effects pass, when there is one: its shader's surface and the picture it draws.
	RenderSurface* effectsSurface = nullptr;
	FrameBufferInterface* effectsBuffer = nullptr;
};
