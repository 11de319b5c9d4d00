#pragma once

#include "render/ProgrammaticTexture.h"

class FrameBufferInterface;

/// A texture holding a copy of one texture attachment of a frame buffer, taken at
/// construction and at every `refresh`. Rows are bottom first, as GL stores them, so the
/// copy samples the same way as the attachment. The frame buffer is not owned.
class FBOTexture final : public ProgrammaticTexture {
public:
	explicit FBOTexture(FrameBufferInterface* frameBuffer);

	/// Copies the attachment's current pixels, at the frame buffer's current size.
	void refresh() override;

	FrameBufferInterface* frameBuffer;
	unsigned int attachmentIndex = 0;
};
