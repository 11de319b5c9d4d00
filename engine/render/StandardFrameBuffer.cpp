/*
 * Builds the standard frame buffer by handing a fixed channel list (an RGBA colour texture and a
 * depth render buffer) to FrameBufferInterface, sized explicitly or from the window whose GL
 * context is current.
 */
#include "render/StandardFrameBuffer.h"

#include <GLFW/glfw3.h>
#include <glm/vec2.hpp>

#include <algorithm>

namespace {
std::vector<FrameBufferChannel> standardChannels() {
	return {
	    {FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA},
	    {FrameBufferChannel::RENDER_BUFFER, GL_DEPTH_COMPONENT, 1, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT},
	};
}

/// The client size of the window whose context is current.
glm::uvec2 currentWindowSize() {
	int w = 0;
	int h = 0;
	glfwGetWindowSize(glfwGetCurrentContext(), &w, &h);
	// Negative values are clamped to 0 before the unsigned cast, which would otherwise wrap them
	// to sizes near four billion.
	return {static_cast<unsigned int>(std::max(w, 0)), static_cast<unsigned int>(std::max(h, 0))};
}
} // namespace

StandardFrameBuffer::StandardFrameBuffer(bool autoRelease)
    : StandardFrameBuffer(currentWindowSize().x, currentWindowSize().y, autoRelease) {
}

StandardFrameBuffer::StandardFrameBuffer(unsigned int width, unsigned int height, bool autoRelease)
    : FrameBufferInterface(standardChannels(), width, height, autoRelease) {
}
