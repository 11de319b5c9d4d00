#pragma once

#include "render/FrameBufferInterface.h"

/// The ready-made frame buffer: an RGBA colour texture (channel 0, the picture users draw
/// or read) and a depth render buffer, at the client size of the current window.
class StandardFrameBuffer final : public FrameBufferInterface {
public:
	/// Loaded when the constructor returns.
	explicit StandardFrameBuffer(bool autoRelease);

private:
	struct Size {
		unsigned int width;
		unsigned int height;
	};
	StandardFrameBuffer(bool autoRelease, Size size);
};
