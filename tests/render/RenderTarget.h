#pragma once

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderBase.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

/// An off-screen RGBA8 colour buffer with a depth buffer, bound for drawing while alive, so
/// pixel checks do not depend on the window's visual.
class RenderTarget {
public:
	static constexpr int size = 64;
	using Pixel = std::array<int, 4>;

	RenderTarget() {
		glGenFramebuffers(1, &frameBuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
		glGenRenderbuffers(2, buffers);
		glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
		glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
		EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
		bind();
		clear({0, 0, 0, 0});
	}
	~RenderTarget() {
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glDeleteRenderbuffers(2, buffers);
		glDeleteFramebuffers(1, &frameBuffer);
	}
	RenderTarget(const RenderTarget&) = delete;
	RenderTarget& operator=(const RenderTarget&) = delete;

	/// Draws go here again (a fixture's SetUp may have bound the window).
	void bind() const {
		glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
		glViewport(0, 0, size, size);
	}

	void clear(const std::array<float, 4>& colour) {
		glClearColor(colour[0], colour[1], colour[2], colour[3]);
		glClearDepth(1.0);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	}

	/// The pixel at (x, y), origin bottom-left.
	Pixel pixel(int x, int y) const {
		unsigned char rgba[4] = {};
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
		return {rgba[0], rgba[1], rgba[2], rgba[3]};
	}

private:
	GLuint frameBuffer = 0;
	GLuint buffers[2] = {};
};

/// Each channel within `tolerance` of the expected value.
inline ::testing::AssertionResult near(const RenderTarget::Pixel& actual, const RenderTarget::Pixel& expected,
                                       int tolerance = 1) {
	for (std::size_t i = 0; i < 4; ++i) {
		if (std::abs(actual[i] - expected[i]) > tolerance) {
			return ::testing::AssertionFailure() << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
			                                     << ", " << actual[3] << "), expected (" << expected[0] << ", "
			                                     << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
		}
	}
	return ::testing::AssertionSuccess();
}

/// Writes an image file for a texture test; rows top first.
inline void writeImage(const std::string& path, int width, int height, int channels,
                       const std::vector<unsigned char>& pixels) {
	ASSERT_NE(stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels), 0);
}

/// A loaded texture over a freshly written image; auto-released, so the mesh it is given
/// to (or the test) drops it.
inline Texture* loadedTexture(const std::string& path, int width, int height, int channels,
                              const std::vector<unsigned char>& pixels) {
	writeImage(path, width, height, channels, pixels);
	auto* texture = new Texture(path, true, true, false);
	texture->load();
	return texture;
}

/// Holds one reference on a counted resource for the lifetime of a test variable and drops
/// it at the end, the way an owner in the engine would.
template <typename T> class Held {
public:
	explicit Held(T* resource) : resource(resource) { resource->incrementReferenceCount(); }
	~Held() { resource->decrementAndDelete(); }
	Held(const Held&) = delete;
	Held& operator=(const Held&) = delete;

	T* get() const { return resource; }
	T* operator->() const { return resource; }

private:
	T* resource;
};

/// A compiled and loaded component shader with the components `add` appends.
inline ComponentShaderBase* loadedShader(const std::function<void(ComponentShaderBase&)>& add) {
	auto* shader = new ComponentShaderBase();
	add(*shader);
	shader->compileShader();
	shader->load();
	return shader;
}

/// MVP and texture: vertex colour times the first texture.
inline ComponentShaderBase* texturedShader() {
	return loadedShader([](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentTexture(&s, -1.0f));
	});
}
