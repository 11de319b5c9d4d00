/*
 * Tests the surface quad that draws a texture into the current viewport. It checks exact scaling
 * under nearest filtering, the GL state left behind, mipmaps built only for mipmap filters,
 * reloading after unload, and textures the engine did not create. Each test draws through
 * surfaceShader into a FrameBufferInterface target and reads the result back with getPixelData,
 * whose buffer is freed with std::free. The fixture's surface holds the only reference to its
 * shader and is released in TearDown.
 */
#include "render/FrameBufferInterface.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// Passes the UVs through and uses the quad's positions directly as clip coordinates.
const char* const surfaceVertex = R"(#version 150
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 uv;
void main(){
	uv = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
}
)";
const char* const surfaceFragment = R"(#version 150
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main(){
	colour = texture(picture, uv);
}
)";

Shader* surfaceShader() {
	auto* shader = new Shader();
	shader->setSources(surfaceVertex, surfaceFragment);
	return shader;
}

// One RGBA texture at colour attachment 0, so channel 0's id is a texture the tests can both draw
// into and sample.
FrameBufferInterface* colourFrameBuffer(unsigned int width, unsigned int height) {
	return new FrameBufferInterface(
	    {{FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA}}, width, height,
	    true);
}

/// Source pixel (x, y), y counted from the bottom row: every pixel of a 64 x 64 picture
/// is different from its neighbours.
unsigned char patternByte(unsigned int x, unsigned int y, unsigned int channel) {
	// x * 4 and y * 4 stay below 256 for 0 to 63, and blue alternates like a checkerboard, so any
	// two neighbours differ in some channel: (3, 5) gives 12, 20, 0, 255.
	switch (channel) {
	case 0:
		return static_cast<unsigned char>(x * 4);
	case 1:
		return static_cast<unsigned char>(y * 4);
	case 2:
		return static_cast<unsigned char>((x + y) % 2 * 255);
	default:
		return 255;
	}
}

class RenderSurfaceTest : public GlTest {
protected:
	LogCapture log;
	// Built fresh for each test with a new shader; TearDown gives back its only reference.
	RenderSurface* surface = new RenderSurface(surfaceShader());

	void TearDown() override { surface->decrementAndDelete(); }

	// A width of 0 means GL holds no image at that level, which is how a missing mipmap is
	// detected.
	GLint levelWidth(GLuint texture, GLint level) {
		glBindTexture(GL_TEXTURE_2D, texture);
		GLint width = 0;
		glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
		return width;
	}
};
} // namespace

TEST_F(RenderSurfaceTest, SmallFrameFillsALargerViewportWithExactBlocks) {
	// The low-resolution frame: 64 x 64, filled with a pattern, rows bottom first.
	FrameBufferInterface* frame = colourFrameBuffer(64, 64);
	std::vector<unsigned char> pattern(64 * 64 * 4);
	for (unsigned int y = 0; y < 64; ++y) {
		for (unsigned int x = 0; x < 64; ++x) {
			for (unsigned int c = 0; c < 4; ++c) {
				pattern[(y * 64 + x) * 4 + c] = patternByte(x, y, c);
			}
		}
	}
	// Fills the frame's colour texture directly, rows bottom first as GL stores them.
	glBindTexture(GL_TEXTURE_2D, frame->frameBufferChannels[0].id);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());

	// The window stand-in: wider than high, the picture in the largest centred square.
	const unsigned int targetWidth = 300;
	const unsigned int targetHeight = 256;
	// 300 - 256 = 44 spare columns, split evenly, put the square 22 columns in.
	const int left = 22;
	FrameBufferInterface* target = colourFrameBuffer(targetWidth, targetHeight);
	target->bindFrameBuffer();
	glViewport(0, 0, targetWidth, targetHeight);
	glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	// A 256 x 256 viewport over a 64 x 64 picture must turn each source pixel into exactly a 4 x 4
	// block under GL_NEAREST.
	glViewport(left, 0, 256, 256);
	surface->scaleModeMag = GL_NEAREST;
	surface->scaleModeMin = GL_NEAREST;
	surface->uvEdgeMode = GL_CLAMP_TO_EDGE;
	surface->render(frame->frameBufferChannels[0].id);
	FrameBufferInterface::popFrameBuffer();

	unsigned char* pixels = target->getPixelData(0);
	int wrong = 0;
	for (unsigned int y = 0; y < targetHeight; ++y) {
		for (unsigned int x = 0; x < targetWidth; ++x) {
			// Outside columns keep the cleared zero; inside, target (x, y) reads source ((x - 22)
			// / 4, y / 4), so (25, 9) reads source (0, 2).
			const bool inside = x >= static_cast<unsigned int>(left) && x < static_cast<unsigned int>(left) + 256;
			for (unsigned int c = 0; c < 4; ++c) {
				const unsigned char expected = inside ? patternByte((x - left) / 4, y / 4, c) : 0;
				// Every mismatch is counted, but only the first five are reported.
				if (pixels[(y * targetWidth + x) * 4 + c] != expected && ++wrong <= 5) {
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is "
					              << int(pixels[(y * targetWidth + x) * 4 + c]) << ", expected " << int(expected);
				}
			}
		}
	}
	EXPECT_EQ(wrong, 0);
	std::free(pixels);
	EXPECT_TRUE(log.messages.empty());
	target->decrementAndDelete();
	frame->decrementAndDelete();
}

TEST_F(RenderSurfaceTest, KeepsTheDepthTestAndLeavesBlendingOn) {
	StandardFrameBuffer frame(false);
	struct Case {
		bool depthBefore;
		bool blendBefore;
	};
	// All four combinations of depth test and blending before the draw.
	for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
		SCOPED_TRACE(testing::Message() << "depth " << c.depthBefore << ", blend " << c.blendBefore);
		c.depthBefore ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
		c.blendBefore ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
		surface->render(frame.frameBufferChannels[0].id);
		// The depth test is put back as it was, while blending is on after every draw.
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depthBefore ? GL_TRUE : GL_FALSE);
		EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
	}
	// No vertex array is left bound after the draws.
	GLint vertexArray = -1;
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
	EXPECT_EQ(vertexArray, 0);
	// Both are reset so that later tests start with them off.
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
}

TEST_F(RenderSurfaceTest, MipmapsAreBuiltOnlyForMipmapFilters) {
	FrameBufferInterface* frame = colourFrameBuffer(64, 64);
	const GLuint texture = frame->frameBufferChannels[0].id;

	surface->scaleModeMin = GL_NEAREST;
	surface->render(texture);
	// A filter without mipmaps leaves only level 0.
	EXPECT_EQ(levelWidth(texture, 1), 0);
	GLint filter = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
	EXPECT_EQ(filter, GL_NEAREST) << "the filter stays on the texture";

	surface->scaleModeMin = GL_LINEAR_MIPMAP_LINEAR;
	surface->render(texture);
	// 64 halves to 32 at level 1 and reaches 1 at level 6, so the whole chain was built.
	EXPECT_EQ(levelWidth(texture, 1), 32);
	EXPECT_EQ(levelWidth(texture, 6), 1);
	frame->decrementAndDelete();
}

TEST_F(RenderSurfaceTest, UnloadAndLoadRebuildTheQuadAndTheShader) {
	Shader* shader = surface->shader;
	EXPECT_EQ(shader->referenceCount, 1);
	EXPECT_TRUE(surface->loaded);
	EXPECT_TRUE(shader->loaded);
	ASSERT_EQ(surface->vertices.size(), 4u);
	EXPECT_EQ(surface->indices, (std::vector<GLuint>{0, 1, 2, 3}));
	// The surface is a single quad of four indices drawn as GL_QUADS.
	EXPECT_EQ(surface->polygonalDrawMode, static_cast<GLenum>(GL_QUADS));

	// Unloading deletes the vertex array and buffers, zeroes their names and unloads the shader
	// with them.
	surface->unload();
	EXPECT_FALSE(surface->loaded);
	EXPECT_EQ(surface->vaoId, 0u);
	EXPECT_EQ(surface->vboId, 0u);
	EXPECT_EQ(surface->iboId, 0u);
	EXPECT_FALSE(shader->loaded) << "the surface's shader goes with it";

	// Drawing loads it all again; the picture is drawn as before.
	FrameBufferInterface* frame = colourFrameBuffer(2, 2);
	const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
	glBindTexture(GL_TEXTURE_2D, frame->frameBufferChannels[0].id);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, red);
	FrameBufferInterface* target = colourFrameBuffer(4, 4);
	target->bindFrameBuffer();
	glViewport(0, 0, 4, 4);
	surface->scaleModeMin = GL_NEAREST;
	// render loads again what unload dropped before it draws.
	surface->render(frame->frameBufferChannels[0].id);
	FrameBufferInterface::popFrameBuffer();
	EXPECT_TRUE(surface->loaded);
	EXPECT_TRUE(shader->loaded);
	unsigned char* pixels = target->getPixelData(0);
	for (int i = 0; i < 16; ++i) {
		// Only the red byte of each of the 16 pixels is checked.
		EXPECT_EQ(pixels[i * 4], 255) << i;
	}
	std::free(pixels);
	target->decrementAndDelete();
	frame->decrementAndDelete();
}

TEST_F(RenderSurfaceTest, InvalidVertexArrayWarnsAndDrawsNothing) {
	FrameBufferInterface* frame = colourFrameBuffer(2, 2);
	// With its vertex array deleted, render warns once and returns before touching depth or
	// blending, whereas a normal draw leaves blending on.
	glDeleteVertexArrays(1, &surface->vaoId);
	glEnable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	surface->render(frame->frameBufferChannels[0].id);
	EXPECT_EQ(log.count("Mesh VAO is invalid"), 1);
	EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE) << "no GL state changed";
	EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
	glDisable(GL_DEPTH_TEST);
	frame->decrementAndDelete();
}

TEST_F(RenderSurfaceTest, ATextureTheEngineDidNotMakeIsSampledAsAskedEveryTimeAndANonNameHarmsNothing) {
	// A game's own texture, whose filter the game changes itself between two draws.
	GLuint own = 0;
	glGenTextures(1, &own);
	glBindTexture(GL_TEXTURE_2D, own);
	const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
	FrameBufferInterface* target = colourFrameBuffer(4, 4);
	// GL_NEAREST on a 2 x 2 texture drawn into 4 x 4 keeps every pixel red.
	surface->scaleModeMin = GL_NEAREST;
	const auto drawnRed = [&] {
		target->bindFrameBuffer();
		glViewport(0, 0, 4, 4);
		glClearColor(0, 0, 0, 0);
		glClear(GL_COLOR_BUFFER_BIT);
		surface->render(own);
		FrameBufferInterface::popFrameBuffer();
		unsigned char* pixels = target->getPixelData(0);
		// Compares the first 16 bytes, the bottom row's first four pixels, with the red data.
		const bool allRed = std::equal(pixels, pixels + 16, red);
		std::free(pixels);
		return allRed;
	};
	EXPECT_TRUE(drawnRed());
	// Without mipmaps this filter leaves the texture incomplete: it would sample black.
	glBindTexture(GL_TEXTURE_2D, own);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
	EXPECT_TRUE(drawnRed()) << "the surface's filter is set again";

	// A number that names nothing sizes nothing after it: the draw fails in GL, and the next
	// one draws.
	surface->render(0x7ffffff0u);
	// The failed draw leaves nothing behind that spoils the next one.
	EXPECT_TRUE(drawnRed());
	glDeleteTextures(1, &own);
	target->decrementAndDelete();
}
