/*
 * Creates a frame buffer object and one texture or render buffer per channel at construction,
 * attaching each at its attachment point, and deletes them at unload or destruction. Binding goes
 * through a static stack, so popping restores the frame buffer bound before. getPixelData reads a
 * texture channel back as unsigned bytes, choosing the read format from the channel's internal
 * format and byte count and throwing for channels that cannot be read that way.
 */
#include "render/FrameBufferInterface.h"

#include "render/GlBindings.h"
#include "render/GlCheck.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

// Names bound through bindFrameBuffer, the latest last; one stack shared by every instance.
std::vector<GLuint> FrameBufferInterface::frameBufferStack;

namespace {

/// Internal formats whose texels read back as unsigned bytes: depth ones as the depth,
/// colour ones (normalised or floating point, not integer) as their components.
constexpr GLenum depthFormats[] = {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32,
                                   GL_DEPTH_COMPONENT32F};
constexpr GLenum colourFormats[] = {GL_RED,     GL_RG,     GL_RGB,    GL_RGBA,         GL_R8,       GL_RG8,
                                    GL_RGB8,    GL_RGBA8,  GL_SRGB8,  GL_SRGB8_ALPHA8, GL_R16,      GL_RG16,
                                    GL_RGB16,   GL_RGBA16, GL_R16F,   GL_RG16F,        GL_RGB16F,   GL_RGBA16F,
                                    GL_R32F,    GL_RG32F,  GL_RGB32F, GL_RGBA32F,      GL_RGB10_A2, GL_R11F_G11F_B10F,
                                    GL_RGB5_A1, GL_RGBA4};

/// The pixel format a texture channel is read back in: one byte per component and
/// `numChannels` components, so that the read fills exactly the buffer sized from the same
/// count. 0 for a channel that cannot be read that way.
GLenum readFormatOf(const FrameBufferChannel& channel) {
	const auto listed = [&channel](const auto& formats) {
		return std::find(std::begin(formats), std::end(formats), channel.internalFormat) != std::end(formats);
	};
	if (listed(depthFormats)) {
		// Depth reads back as one byte per pixel, so any other byte count yields 0.
		return channel.numChannels == 1 ? GL_DEPTH_COMPONENT : 0;
	}
	static constexpr GLenum byComponentCount[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
	// Formats not in either list yield 0.
	if (!listed(colourFormats) || channel.numChannels < 1 || channel.numChannels > 4) {
		return 0;
	}
	// Example: numChannels 3 picks byComponentCount[2], GL_RGB.
	return byComponentCount[channel.numChannels - 1];
}

} // namespace

FrameBufferInterface::FrameBufferInterface(std::vector<FrameBufferChannel> channels, unsigned int width,
                                           unsigned int height, bool autoRelease)
    : NodeResource(autoRelease), frameBufferChannels(std::move(channels)), width(width), height(height) {
	// GL objects are made in the constructor, so a GL context must be current when one is
	// constructed.
	load();
}

FrameBufferInterface::~FrameBufferInterface() {
	unload();
}

void FrameBufferInterface::load() {
	if (loaded) {
		return;
	}
	glCheck(glGenFramebuffers(1, &frameBufferId));
	// Bound through the stack, so the pop after the loop restores whatever was bound before load.
	bindFrameBuffer();
	const auto w = static_cast<GLsizei>(width);
	const auto h = static_cast<GLsizei>(height);
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.bufferType == FrameBufferChannel::TEXTURE) {
			glCheck(glGenTextures(1, &channel.id));
			vesk::noteTextureMade(channel.id);
			vesk::bindTexture2DOnActiveUnit(channel.id);
			// Null data allocates width by height texels without filling them; pixelFormat and
			// pixelType describe that absent data.
			glCheck(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(channel.internalFormat), w, h, 0,
			                     channel.pixelFormat, channel.pixelType, nullptr));
			// In this file the filters are applied only here, so new scaleModeMag or scaleModeMin
			// values take effect at the next load.
			glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(scaleModeMag)));
			glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(scaleModeMin)));
			glCheck(glFramebufferTexture2D(GL_FRAMEBUFFER, channel.attachmentPoint, GL_TEXTURE_2D, channel.id, 0));
		} else if (channel.bufferType == FrameBufferChannel::RENDER_BUFFER) {
			glCheck(glGenRenderbuffers(1, &channel.id));
			glCheck(glBindRenderbuffer(GL_RENDERBUFFER, channel.id));
			glCheck(glRenderbufferStorage(GL_RENDERBUFFER, channel.internalFormat, w, h));
			glCheck(glFramebufferRenderbuffer(GL_FRAMEBUFFER, channel.attachmentPoint, GL_RENDERBUFFER, channel.id));
		}
	}
	popFrameBuffer();
	NodeResource::load();
}

void FrameBufferInterface::unload() {
	if (!loaded) {
		return;
	}
	glCheck(glDeleteFramebuffers(1, &frameBufferId));
	frameBufferId = 0;
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.bufferType == FrameBufferChannel::TEXTURE) {
			glCheck(glDeleteTextures(1, &channel.id));
			vesk::forgetTexture(channel.id);
			channel.id = 0;
		} else if (channel.bufferType == FrameBufferChannel::RENDER_BUFFER) {
			glCheck(glDeleteRenderbuffers(1, &channel.id));
			channel.id = 0;
		}
	}
	NodeResource::unload();
}

void FrameBufferInterface::bindFrameBuffer() {
	// Pushed before binding, so the stack's top names the frame buffer last bound through it.
	frameBufferStack.push_back(frameBufferId);
	// Read and draw targets both, so reads and draws alike go to this frame buffer.
	glCheck(glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBufferId));
	glCheck(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBufferId));
}

void FrameBufferInterface::popFrameBuffer() {
	// Popping an empty stack is tolerated and binds the default frame buffer 0.
	if (!frameBufferStack.empty()) {
		frameBufferStack.pop_back();
	}
	// Example: after binding A then B, popping rebinds A; popping again rebinds 0.
	const GLuint top = frameBufferStack.empty() ? 0 : frameBufferStack.back();
	glCheck(glBindFramebuffer(GL_READ_FRAMEBUFFER, top));
	glCheck(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, top));
}

unsigned char* FrameBufferInterface::getPixelData(unsigned int channelIndex) {
	const FrameBufferChannel& channel = frameBufferChannels.at(channelIndex);
	if (channel.bufferType != FrameBufferChannel::TEXTURE) {
		throw std::invalid_argument("Only texture channels of a frame buffer can be read back");
	}
	const GLenum format = readFormatOf(channel);
	if (format == 0) {
		std::ostringstream message;
		message << "Frame buffer channel " << channelIndex << " cannot be read back: internal format 0x" << std::hex
		        << channel.internalFormat << std::dec << " with " << channel.numChannels << " bytes per pixel";
		throw std::invalid_argument(message.str());
	}
	// Example: 640 by 480 at 4 bytes per pixel allocates 1228800 bytes; the buffer comes from
	// malloc, so whoever keeps it releases it with free.
	auto* pixels =
	    static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(channel.numChannels) * width * height));
	// Changes the active unit's texture binding.
	vesk::bindTexture2DOnActiveUnit(channel.id);
	// Rows packed tightly, so the read never runs past a buffer sized without row padding.
	GLint packAlignment = 4;
	glCheck(glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment));
	// Example: 3 bytes per pixel and width 5 give 15-byte rows, which alignment 4 would pad to 16;
	// the saved alignment is restored after the read.
	glCheck(glPixelStorei(GL_PACK_ALIGNMENT, 1));
	// Level 0, the whole texture.
	glCheck(glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels));
	glCheck(glPixelStorei(GL_PACK_ALIGNMENT, packAlignment));
	return pixels;
}
