#pragma once

#include "core/LiveCounts.h"
#include "core/NodeResource.h"
#include "render/FrameBufferChannel.h"

#include <GL/glew.h>

#include <vector>

/// One off-screen frame buffer object described by its channels (colour textures, depth
/// render buffers), all of the same size. It owns the FBO and every channel's GL object.
///
/// Every binding of a frame buffer goes through the process-wide stack: `bindFrameBuffer`
/// pushes, `popFrameBuffer` returns to what was bound before, so nested off-screen passes
/// end on the right target. To resize, set `width` and `height`, then `unload` and `load`.
class FrameBufferInterface : public NodeResource {
public:
	/// Loads at once: a GL context must be current.
	FrameBufferInterface(std::vector<FrameBufferChannel> channels, unsigned int width, unsigned int height,
	                     bool autoRelease);
	~FrameBufferInterface() override;

	void load() override;
	void unload() override;

	/// Makes this frame buffer the target of reading and drawing until the matching pop.
	void bindFrameBuffer();
	/// Ends the innermost pass: binds the frame buffer below it, or the window when none is.
	static void popFrameBuffer();

	/// Level 0 of a texture channel, rows bottom first, `numChannels` bytes per pixel: the
	/// first `numChannels` of red, green, blue and alpha (or the depth, for a depth channel
	/// of 1 byte). The caller owns the buffer and releases it with `std::free`, like decoded
	/// image data. The channel's texture stays bound. Throws `std::invalid_argument` for a
	/// render buffer channel and for a format that cannot be read that way (integer and
	/// depth-stencil formats, component counts outside 1 to 4).
	unsigned char* getPixelData(unsigned int channelIndex);

	/// Frame buffers bound for reading and drawing, innermost last; empty means the window.
	static std::vector<GLuint> frameBufferStack;

	GLuint frameBufferId = 0;
	std::vector<FrameBufferChannel> frameBufferChannels;
	unsigned int width;
	unsigned int height;
	/// Filters of texture channels, applied when they are created.
	GLenum scaleModeMag = GL_LINEAR;
	GLenum scaleModeMin = GL_LINEAR;

private:
	LiveCounter<&LiveCounts::frameBuffers> liveCounter;
};
