#pragma once

#include "render/FrameBufferInterface.h"

/// The ready-made frame buffer: an RGBA colour texture (channel 0, the picture users draw
/// or read) and a depth render buffer.
class StandardFrameBuffer final : public FrameBufferInterface {
public:
	/// At the client size of the current window; loaded when the constructor returns.
	explicit StandardFrameBuffer(bool autoRelease);
	/// At the given size; loaded when the constructor returns.
	StandardFrameBuffer(unsigned int width, unsigned int height, bool autoRelease);
};
