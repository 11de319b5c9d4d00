#include "render/FrameBufferInterface.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

std::vector<GLuint> FrameBufferInterface::frameBufferStack;

FrameBufferInterface::FrameBufferInterface(std::vector<FrameBufferChannel> channels, unsigned int width,
                                           unsigned int height, bool autoRelease)
    : NodeResource(autoRelease), frameBufferChannels(std::move(channels)), width(width), height(height) {
	load();
}

FrameBufferInterface::~FrameBufferInterface() {
	unload();
}

void FrameBufferInterface::load() {
	if (loaded) {
		return;
	}
	glGenFramebuffers(1, &frameBufferId);
	bindFrameBuffer();
	const auto w = static_cast<GLsizei>(width);
	const auto h = static_cast<GLsizei>(height);
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.bufferType == FrameBufferChannel::TEXTURE) {
			glGenTextures(1, &channel.id);
			glBindTexture(GL_TEXTURE_2D, channel.id);
			glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(channel.internalFormat), w, h, 0, channel.pixelFormat,
			             channel.pixelType, nullptr);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(scaleModeMag));
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(scaleModeMin));
			glFramebufferTexture2D(GL_FRAMEBUFFER, channel.attachmentPoint, GL_TEXTURE_2D, channel.id, 0);
		} else if (channel.bufferType == FrameBufferChannel::RENDER_BUFFER) {
			glGenRenderbuffers(1, &channel.id);
			glBindRenderbuffer(GL_RENDERBUFFER, channel.id);
			glRenderbufferStorage(GL_RENDERBUFFER, channel.internalFormat, w, h);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, channel.attachmentPoint, GL_RENDERBUFFER, channel.id);
		}
	}
	popFrameBuffer();
	NodeResource::load();
}

void FrameBufferInterface::unload() {
	if (!loaded) {
		return;
	}
	glDeleteFramebuffers(1, &frameBufferId);
	frameBufferId = 0;
	for (FrameBufferChannel& channel : frameBufferChannels) {
		if (channel.bufferType == FrameBufferChannel::TEXTURE) {
			glDeleteTextures(1, &channel.id);
			channel.id = 0;
		} else if (channel.bufferType == FrameBufferChannel::RENDER_BUFFER) {
			glDeleteRenderbuffers(1, &channel.id);
			channel.id = 0;
		}
	}
	NodeResource::unload();
}

void FrameBufferInterface::bindFrameBuffer() {
	frameBufferStack.push_back(frameBufferId);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBufferId);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBufferId);
}

void FrameBufferInterface::popFrameBuffer() {
	if (!frameBufferStack.empty()) {
		frameBufferStack.pop_back();
	}
	const GLuint top = frameBufferStack.empty() ? 0 : frameBufferStack.back();
	glBindFramebuffer(GL_READ_FRAMEBUFFER, top);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, top);
}

unsigned char* FrameBufferInterface::getPixelData(unsigned int channelIndex) {
	const FrameBufferChannel& channel = frameBufferChannels.at(channelIndex);
	if (channel.bufferType != FrameBufferChannel::TEXTURE) {
		throw std::invalid_argument("Only texture channels of a frame buffer can be read back");
	}
	auto* pixels =
	    static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(channel.numChannels) * width * height));
	glBindTexture(GL_TEXTURE_2D, channel.id);
	// Rows packed tightly, so the read never runs past a buffer sized without row padding.
	GLint packAlignment = 4;
	glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, channel.internalFormat, GL_UNSIGNED_BYTE, pixels);
	glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
	return pixels;
}
