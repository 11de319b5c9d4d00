// A picture drawn at a low resolution and shown pixel for pixel in the window, with the bars
// beside it and the optional effects pass.
#include "core/RenderOptions.h"
#include "render/LowResolutionFrame.h"
#include "render/Shader.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

/// The shared window's side.
constexpr int windowSide = 256;

using Rgba = std::array<int, 4>;

/// An effects shader that scales the picture's colour by the uniform "gain".
Shader* gainShader() {
	auto* shader = new Shader();
	shader->setSources("#version 150\n"
	                   "in vec3 aVertexPosition;\n"
	                   "in vec2 aVertexUVs;\n"
	                   "out vec2 uv;\n"
	                   "void main() { uv = aVertexUVs; gl_Position = vec4(aVertexPosition, 1.0); }\n",
	                   "#version 150\n"
	                   "in vec2 uv;\n"
	                   "uniform sampler2D picture;\n"
	                   "uniform float gain;\n"
	                   "out vec4 outColor;\n"
	                   "void main() { outColor = vec4(texture(picture, uv).rgb * gain, 1.0); }\n");
	return shader;
}

class LowResolutionFrameTest : public GlTest {
protected:
	LogCapture log;

	/// Draws one frame of a 64 x 32 picture: cleared to `clear`, with picture pixel (5, 7)
	/// painted `marked`; then shown in the window.
	void drawAndPresent(LowResolutionFrame& frame, RenderOptions& options, const glm::vec4& clear,
	                    const glm::vec4& marked) {
		options.clearColour = clear;
		frame.begin(&options);
		glEnable(GL_SCISSOR_TEST);
		glScissor(5, 7, 1, 1);
		glClearColor(marked.r, marked.g, marked.b, marked.a);
		glClear(GL_COLOR_BUFFER_BIT);
		glDisable(GL_SCISSOR_TEST);
		frame.end();
		frame.present(&options);
	}

	/// The window's pixel (x, y), y from the bottom row.
	static Rgba windowPixel(int x, int y) {
		std::array<unsigned char, 4> bytes{};
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
		return {bytes[0], bytes[1], bytes[2], bytes[3]};
	}
};

} // namespace

TEST_F(LowResolutionFrameTest, TheShownAreaIsTheLargestCentredOneOfThePicturesShape) {
	LowResolutionFrame square(64, 64);
	LowResolutionFrame wide(64, 32);
	struct Case {
		const char* name;
		const LowResolutionFrame& frame;
		int windowWidth, windowHeight;
		RenderOptions::Viewport expected;
	};
	// clang-format off
	const Case cases[] = {
	    {"square in square",        square, 256,  256,  {0,    0,   256,  256}},
	    {"square in wide",          square, 400,  256,  {72,   0,   256,  256}},
	    {"square in tall, odd rest", square, 256,  401,  {0,    72,  256,  256}},
	    {"not a multiple",          square, 100,  100,  {0,    0,   100,  100}},
	    {"wide in square",          wide,   256,  256,  {0,    64,  256,  128}},
	    {"wide in wider",           wide,   1000, 100,  {400,  0,   200,  100}},
	    {"minimised",               square, 0,    0,    {0,    0,   0,    0}},
	    {"beyond int products",     square, 60000, 50000, {5000, 0, 50000, 50000}},
	};
	// clang-format on
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const RenderOptions::Viewport shown = c.frame.shownArea(c.windowWidth, c.windowHeight);
		EXPECT_EQ(shown.x, c.expected.x);
		EXPECT_EQ(shown.y, c.expected.y);
		EXPECT_EQ(shown.width, c.expected.width);
		EXPECT_EQ(shown.height, c.expected.height);
	}
}

TEST_F(LowResolutionFrameTest, EachPicturePixelIsAnExactBlockBetweenBars) {
	LowResolutionFrame frame(64, 32);
	frame.barColour = {0.0f, 0.0f, 1.0f, 1.0f};
	RenderOptions options;
	drawAndPresent(frame, options, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f});

	// 64 x 32 in 256 x 256: four window pixels to a picture pixel, 64 rows of bar above and below.
	EXPECT_EQ(options.viewPortDimensions.y, 64);
	EXPECT_EQ(options.viewPortDimensions.height, 128);
	const Rgba bar{0, 0, 255, 255};
	const Rgba clear{255, 0, 0, 255};
	const Rgba marked{0, 255, 0, 255};
	struct Probe {
		int x, y;
		Rgba expected;
	};
	// clang-format off
	const Probe probes[] = {
	    {0, 0, bar}, {128, 63, bar}, {255, 192, bar}, {255, 255, bar},
	    {0, 64, clear}, {255, 191, clear}, {128, 128, clear},
	    // Picture pixel (5, 7) covers window x 20 to 23, y 64 + 28 to 64 + 31, and no more.
	    {20, 92, marked}, {23, 95, marked}, {21, 94, marked},
	    {19, 92, clear}, {24, 95, clear}, {20, 91, clear}, {23, 96, clear},
	};
	// clang-format on
	for (const Probe& p : probes) {
		SCOPED_TRACE("window pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
		EXPECT_EQ(windowPixel(p.x, p.y), p.expected);
	}
	EXPECT_TRUE(noGlError());
	EXPECT_TRUE(log.messages.empty());
}

TEST_F(LowResolutionFrameTest, TheEffectsRunWithTheUniformsTheirOwnerSet) {
	LowResolutionFrame frame(64, 32);
	Shader* effects = gainShader();
	frame.setEffects(effects);
	RenderOptions options;
	const glm::vec4 clear{1.0f, 0.0f, 0.0f, 1.0f};
	const glm::vec4 marked{0.0f, 1.0f, 0.0f, 1.0f};

	effects->setUniform("gain", 0.0f);
	drawAndPresent(frame, options, clear, marked);
	EXPECT_EQ(windowPixel(128, 128), (Rgba{0, 0, 0, 255}));
	EXPECT_EQ(windowPixel(21, 94), (Rgba{0, 0, 0, 255}));

	effects->setUniform("gain", 1.0f);
	drawAndPresent(frame, options, clear, marked);
	EXPECT_EQ(windowPixel(128, 128), (Rgba{255, 0, 0, 255}));
	EXPECT_EQ(windowPixel(21, 94), (Rgba{0, 255, 0, 255}));
	EXPECT_EQ(windowPixel(24, 95), (Rgba{255, 0, 0, 255})) << "the effects keep the picture's pixels";

	// The frame's reference goes with the frame or with new effects.
	frame.setEffects(nullptr);
	EXPECT_TRUE(noGlError());
	EXPECT_TRUE(log.messages.empty());
}
