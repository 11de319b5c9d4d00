#pragma once

#include <GL/glew.h>

/// One attachment of a frame buffer: what kind of storage it gets, how it is attached and
/// how it is read back. `id` is filled by the frame buffer's `load` and owned by it.
struct FrameBufferChannel {
	enum BufferType : int {
		TEXTURE = 0,
		RENDER_BUFFER = 1,
	};

	/// TEXTURE or RENDER_BUFFER; any other value gets no GL object.
	int bufferType;
	GLenum internalFormat;
	/// Bytes per pixel when the channel is read back.
	int numChannels;
	/// GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, ...
	GLenum attachmentPoint;
	/// Type and format of the (empty) texture allocation.
	GLenum pixelType;
	GLenum pixelFormat;
	/// Texture or render buffer name; 0 while unloaded.
	GLuint id = 0;
};
