/*
 * Tests binding, loading, sizing and reading back of frame buffers against a live GL context,
 * checking GL's own bindings and objects rather than the classes' word. Binding a frame buffer
 * pushes it on a shared stack and popping returns GL to the entry beneath, or to the window once
 * the stack is empty. Each test pops every pass it binds, so the next test starts with an empty
 * stack. Frame buffers are held by a handle that releases them through decrementAndDelete, and
 * pixel data is returned in a buffer the caller frees with std::free.
 */
#include "render/FrameBufferInterface.h"
#include "render/StandardFrameBuffer.h"
#include "support/GlContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The -1 start means a query that writes nothing comes back as the largest GLuint rather than as
// 0, the window's frame buffer.
GLuint boundFor(GLenum binding) {
	GLint name = -1;
	glGetIntegerv(binding, &name);
	return static_cast<GLuint>(name);
}

/// Both targets must agree: every pass binds for reading and drawing at once.
void expectBound(GLuint expected) {
	EXPECT_EQ(boundFor(GL_READ_FRAMEBUFFER_BINDING), expected);
	EXPECT_EQ(boundFor(GL_DRAW_FRAMEBUFFER_BINDING), expected);
}

// Leaves the texture bound to GL_TEXTURE_2D as it goes, and reads level 0 only.
GLint textureSize(GLuint texture, GLenum dimension) {
	glBindTexture(GL_TEXTURE_2D, texture);
	GLint value = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, dimension, &value);
	return value;
}

// An RGBA texture on colour attachment 0, four unsigned bytes a pixel; the fields run type,
// internal format, bytes a pixel, attachment, pixel type, pixel format.
FrameBufferChannel colourChannel() {
	return {FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA};
}

// The handle releases through decrementAndDelete, not delete.
struct Release {
	void operator()(FrameBufferInterface* frameBuffer) const { frameBuffer->decrementAndDelete(); }
};
using FrameBufferHandle = std::unique_ptr<FrameBufferInterface, Release>;

// The frame buffer comes back with its GL objects already made: the tests read its texture size
// without calling load.
FrameBufferHandle makeFrameBuffer(unsigned int width, unsigned int height) {
	return FrameBufferHandle(new FrameBufferInterface({colourChannel()}, width, height, true));
}
} // namespace

class FrameBuffer : public GlTest {};

// a then b is pushed; each pop returns to the entry beneath, so the binding runs a, b, a, then 0
// for the window.
TEST_F(FrameBuffer, NestedPassesReturnToTheTargetBeneath) {
	auto a = makeFrameBuffer(8, 8);
	auto b = makeFrameBuffer(8, 8);
	ASSERT_NE(a->frameBufferId, 0u);
	ASSERT_NE(a->frameBufferId, b->frameBufferId);

	a->bindFrameBuffer();
	expectBound(a->frameBufferId);
	b->bindFrameBuffer();
	expectBound(b->frameBufferId);
	FrameBufferInterface::popFrameBuffer();
	expectBound(a->frameBufferId);
	FrameBufferInterface::popFrameBuffer();
	expectBound(0);
	EXPECT_TRUE(FrameBufferInterface::frameBufferStack.empty());

	// Popping an empty stack still returns to the window.
	glBindFramebuffer(GL_FRAMEBUFFER, a->frameBufferId);
	// Popping an empty stack still binds 0, even though a was bound straight through GL and never
	// pushed.
	FrameBufferInterface::popFrameBuffer();
	expectBound(0);
	EXPECT_TRUE(FrameBufferInterface::frameBufferStack.empty());
}

// Making inner and reloading it while outer's pass is open must not change the binding or the
// stack, which still holds outer alone.
TEST_F(FrameBuffer, LoadingDuringAPassLeavesThatPassBound) {
	auto outer = makeFrameBuffer(8, 8);
	outer->bindFrameBuffer();
	auto inner = makeFrameBuffer(4, 4);
	expectBound(outer->frameBufferId);
	inner->unload();
	inner->load();
	expectBound(outer->frameBufferId);
	ASSERT_EQ(FrameBufferInterface::frameBufferStack.size(), 1u);
	FrameBufferInterface::popFrameBuffer();
}

// The expected 256 x 256 is the window's size in this context; channel 0 is a texture and channel
// 1 a renderbuffer.
TEST_F(FrameBuffer, StandardFrameBufferHasAColourTextureAndADepthBufferAtWindowSize) {
	StandardFrameBuffer frameBuffer(false);
	ASSERT_EQ(frameBuffer.frameBufferChannels.size(), 2u);
	EXPECT_EQ(frameBuffer.width, 256u);
	EXPECT_EQ(frameBuffer.height, 256u);
	const FrameBufferChannel& colour = frameBuffer.frameBufferChannels[0];
	const FrameBufferChannel& depth = frameBuffer.frameBufferChannels[1];
	EXPECT_TRUE(glIsTexture(colour.id));
	EXPECT_EQ(textureSize(colour.id, GL_TEXTURE_WIDTH), 256);
	EXPECT_TRUE(glIsRenderbuffer(depth.id));

	frameBuffer.bindFrameBuffer();
	EXPECT_EQ(glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
	GLint attached = 0;
	glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
	                                      GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
	EXPECT_EQ(static_cast<GLuint>(attached), colour.id);
	glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
	                                      GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
	EXPECT_EQ(static_cast<GLuint>(attached), depth.id);
	FrameBufferInterface::popFrameBuffer();

	GLint filter = 0;
	glBindTexture(GL_TEXTURE_2D, colour.id);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
	EXPECT_EQ(filter, GL_LINEAR);

	const GLuint oldFrameBuffer = frameBuffer.frameBufferId;
	const GLuint oldTexture = colour.id;
	const GLuint oldDepth = depth.id;
	// unload deletes all three GL objects and zeroes their names; colour and depth are references
	// into the channel vector, so they see the zeroed ids.
	frameBuffer.unload();
	EXPECT_FALSE(frameBuffer.loaded);
	EXPECT_EQ(frameBuffer.frameBufferId, 0u);
	EXPECT_EQ(colour.id, 0u);
	EXPECT_EQ(depth.id, 0u);
	EXPECT_FALSE(glIsFramebuffer(oldFrameBuffer));
	EXPECT_FALSE(glIsTexture(oldTexture));
	EXPECT_FALSE(glIsRenderbuffer(oldDepth));
	// A second unload on an unloaded frame buffer is allowed and leaves it unloaded.
	frameBuffer.unload();
	EXPECT_FALSE(frameBuffer.loaded);
}

// New sizes are only read when GL objects are made: load on a loaded frame buffer keeps the
// 16-wide texture, and only unload then load builds it at 32 x 8.
TEST_F(FrameBuffer, NewSizeTakesEffectAtTheNextLoad) {
	auto frameBuffer = makeFrameBuffer(16, 16);
	frameBuffer->width = 32;
	frameBuffer->height = 8;
	EXPECT_EQ(textureSize(frameBuffer->frameBufferChannels[0].id, GL_TEXTURE_WIDTH), 16);
	frameBuffer->load();
	EXPECT_EQ(textureSize(frameBuffer->frameBufferChannels[0].id, GL_TEXTURE_WIDTH), 16);

	frameBuffer->unload();
	frameBuffer->load();
	EXPECT_TRUE(frameBuffer->loaded);
	EXPECT_EQ(textureSize(frameBuffer->frameBufferChannels[0].id, GL_TEXTURE_WIDTH), 32);
	EXPECT_EQ(textureSize(frameBuffer->frameBufferChannels[0].id, GL_TEXTURE_HEIGHT), 8);
}

// A buffer type of 7 is neither kind, so the channel gets no GL object and attachment 1 reports
// nothing attached.
TEST_F(FrameBuffer, ChannelOfUnknownTypeGetsNoGlObject) {
	FrameBufferChannel odd = colourChannel();
	odd.bufferType = 7;
	odd.attachmentPoint = GL_COLOR_ATTACHMENT1;
	FrameBufferHandle frameBuffer(new FrameBufferInterface({colourChannel(), odd}, 4, 4, true));
	ASSERT_EQ(frameBuffer->frameBufferChannels.size(), 2u);
	EXPECT_TRUE(glIsTexture(frameBuffer->frameBufferChannels[0].id));
	EXPECT_EQ(frameBuffer->frameBufferChannels[1].id, 0u);

	frameBuffer->bindFrameBuffer();
	GLint type = -1;
	glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
	                                      GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
	EXPECT_EQ(type, GL_NONE);
	FrameBufferInterface::popFrameBuffer();
}

// Cleared blue, then the bottom row alone red under a 6 x 1 scissor; GL row 0 is the bottom, so
// the first 6 pixels, bytes 0 to 23, must be red.
TEST_F(FrameBuffer, PixelDataComesBackBottomRowFirst) {
	auto frameBuffer = makeFrameBuffer(6, 3);
	frameBuffer->bindFrameBuffer();
	glViewport(0, 0, 6, 3);
	glClearColor(0, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	// Paint the bottom row only.
	glEnable(GL_SCISSOR_TEST);
	glScissor(0, 0, 6, 1);
	glClearColor(1, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);
	FrameBufferInterface::popFrameBuffer();

	unsigned char* pixels = frameBuffer->getPixelData(0);
	ASSERT_NE(pixels, nullptr);
	for (int i = 0; i < 6 * 3; ++i) {
		const bool bottom = i < 6;
		SCOPED_TRACE(i);
		EXPECT_EQ(pixels[4 * i + 0], bottom ? 255 : 0);
		EXPECT_EQ(pixels[4 * i + 2], bottom ? 0 : 255);
		EXPECT_EQ(pixels[4 * i + 3], 255);
	}
	std::free(pixels);
	// Reading back leaves the read texture bound to GL_TEXTURE_2D.
	EXPECT_EQ(boundFor(GL_TEXTURE_BINDING_2D), frameBuffer->frameBufferChannels[0].id);
}

// Index 2 is past both channels and throws out_of_range; channel 1 is the depth renderbuffer, not
// a texture, and throws invalid_argument.
TEST_F(FrameBuffer, OnlyExistingTextureChannelsCanBeRead) {
	StandardFrameBuffer frameBuffer(false);
	EXPECT_THROW(frameBuffer.getPixelData(2), std::out_of_range);
	EXPECT_THROW(frameBuffer.getPixelData(1), std::invalid_argument);
}

// Expected bytes come from the clear: 0.5 x 255 = 127.5 reads as 128 and 0.25 x 255 = 63.75 as 64,
// within the tolerance of 1; the depth of 0.5 read as one byte gives 128 as well.
TEST_F(FrameBuffer, PixelDataIsReadInTheFormatItsBufferIsSizedFor) {
	// Each frame buffer is 2 x 2, cleared to (1, 0.5, 0.25, 1) with the depth 0.5, and its
	// channel `read` read back. A refused channel (no expected bytes) throws with a message.
	const FrameBufferChannel colour = colourChannel();
	const auto texture = [](GLenum internalFormat, int numChannels, GLenum attachment, GLenum type, GLenum format) {
		return FrameBufferChannel{FrameBufferChannel::TEXTURE, internalFormat, numChannels, attachment, type, format};
	};
	struct Case {
		const char* name;
		std::vector<FrameBufferChannel> channels;
		unsigned int read;
		std::vector<int> pixel;
	};
	const Case cases[] = {
	    {"the standard frame buffer's channels",
	     StandardFrameBuffer(false).frameBufferChannels,
	     0,
	     {255, 128, 64, 255}},
	    {"RGB", {texture(GL_RGB, 3, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGB)}, 0, {255, 128, 64}},
	    {"RGBA", {colour}, 0, {255, 128, 64, 255}},
	    {"RGBA read as 3 bytes",
	     {texture(GL_RGBA, 3, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA)},
	     0,
	     {255, 128, 64}},
	    {"a sized format",
	     {texture(GL_RGBA8, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA)},
	     0,
	     {255, 128, 64, 255}},
	    {"one sized component", {texture(GL_R8, 1, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RED)}, 0, {255}},
	    {"a depth texture",
	     {colour, texture(GL_DEPTH_COMPONENT24, 1, GL_DEPTH_ATTACHMENT, GL_FLOAT, GL_DEPTH_COMPONENT)},
	     1,
	     {128}},
	    {"five bytes a pixel", {texture(GL_RGBA8, 5, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA)}, 0, {}},
	    {"an integer format", {texture(GL_RGBA8UI, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA_INTEGER)}, 0, {}},
	    {"a depth of 4 bytes",
	     {colour, texture(GL_DEPTH_COMPONENT24, 4, GL_DEPTH_ATTACHMENT, GL_FLOAT, GL_DEPTH_COMPONENT)},
	     1,
	     {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const FrameBufferHandle frameBuffer(new FrameBufferInterface(c.channels, 2, 2, true));
		// An empty expected pixel means the read must be refused; rfind from position 0 returning
		// 0 checks that the message starts with the given text.
		if (c.pixel.empty()) {
			try {
				// If the read wrongly succeeds, its buffer is freed before the failure is
				// reported.
				std::free(frameBuffer->getPixelData(c.read));
				ADD_FAILURE() << "read back";
			} catch (const std::invalid_argument& refused) {
				EXPECT_EQ(std::string(refused.what())
				              .rfind("Frame buffer channel " + std::to_string(c.read) +
				                         " cannot be read back: internal format 0x",
				                     0),
				          0u)
				    << refused.what();
			}
			continue;
		}
		frameBuffer->bindFrameBuffer();
		glViewport(0, 0, 2, 2);
		glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
		glClearDepth(0.5);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		FrameBufferInterface::popFrameBuffer();

		// Sized for exactly 4 pixels: reading more is a heap overflow the sanitizer stops.
		unsigned char* pixels = frameBuffer->getPixelData(c.read);
		ASSERT_NE(pixels, nullptr);
		// Each of the 4 pixels is compared with the same expected pixel: for RGB, 12 bytes are
		// checked and byte 5 is compared with pixel[5 % 3], the 64.
		for (std::size_t i = 0; i < 4 * c.pixel.size(); ++i) {
			EXPECT_NEAR(pixels[i], c.pixel[i % c.pixel.size()], 1) << "byte " << i;
		}
		std::free(pixels);
		EXPECT_TRUE(noGlError());
	}
}
