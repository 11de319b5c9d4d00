#include "render/StandardFrameBuffer.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {
std::vector<FrameBufferChannel> standardChannels() {
	return {
	    {FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA},
	    {FrameBufferChannel::RENDER_BUFFER, GL_DEPTH_COMPONENT, 1, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT},
	};
}
} // namespace

StandardFrameBuffer::StandardFrameBuffer(bool autoRelease)
    : StandardFrameBuffer(autoRelease, [] {
	      int w = 0;
	      int h = 0;
	      glfwGetWindowSize(glfwGetCurrentContext(), &w, &h);
	      return Size{static_cast<unsigned int>(std::max(w, 0)), static_cast<unsigned int>(std::max(h, 0))};
      }()) {
}

StandardFrameBuffer::StandardFrameBuffer(bool autoRelease, Size size)
    : FrameBufferInterface(standardChannels(), size.width, size.height, autoRelease) {
}
