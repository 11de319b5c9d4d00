/*
 * Draws through ComponentShaderBase programs made of components (MVP, texture, tint, alpha, depth
 * offset, diffuse lighting, text) into a RenderTarget and checks the pixels, and checks when
 * uniforms are sent: a changed setting at the next draw, lights only once the light flag is
 * raised, a depth offset that grows within a frame. The fixture binds its target and sets
 * vesk::step.cycles, the frame number, to 1; drawPlane wraps a plane in a short-lived MeshEntity
 * and renders it with the fixture's matrix stack and options. Several checks read uniform values
 * straight from the program object.
 */
#include "RenderTarget.h"
#include "content/Asset.h"
#include "content/AssetTexture.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/Light.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/ShaderComponents.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "support/TempWorkDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Pixel = RenderTarget::Pixel;

class ComponentShaderDrawTest : public GlTest {
protected:
	// Binding sends every draw of the test into the target; the depth offset tests change cycles
	// to start new frames.
	void SetUp() override {
		GlTest::SetUp();
		target.bind();
		vesk::step.cycles = 1;
	}

	/// A plane over the whole target (or `halfSize` of it) drawn through a new entity.
	void drawPlane(Shader* shader, const std::vector<Texture*>& textures = {}, float halfSize = 1.0f) {
		// Half size 1 spans -1 to 1, the whole target under an untouched matrix stack; nearest
		// filtering gives each pixel one texel's colour, which the exact checks need.
		auto* plane = MeshFactory::getPlaneMesh(halfSize, halfSize, true);
		plane->scaleModeMag = GL_NEAREST;
		plane->scaleModeMin = GL_NEAREST;
		for (Texture* texture : textures) {
			plane->pushTexture2D(texture);
		}
		MeshEntity entity(plane, shader);
		entity.render(&matrixStack, &renderOptions);
	}

	TempWorkDir dir;
	RenderTarget target;
	MatrixStack matrixStack;
	RenderOptions renderOptions;
};

// Probes two pixels in from each edge, inside the corner texels and clear of edge rounding.
constexpr int low = 2;
constexpr int high = RenderTarget::size - 3;
constexpr int middle = RenderTarget::size / 2;

/// 2 x 2: red, green on the top row; blue, white below (rows top first, as decoded).
std::vector<unsigned char> cornerPixels() {
	// RGBA, four bytes per pixel.
	return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// Reads the value the program holds, the last one sent, whichever program is in use.
GLfloat uniformFloat(const Shader& shader, const char* name) {
	GLfloat value = 0;
	glGetUniformfv(shader.programId, glGetUniformLocation(shader.programId, name), &value);
	return value;
}

GLint uniformInt(const Shader& shader, const char* name) {
	GLint value = 0;
	glGetUniformiv(shader.programId, glGetUniformLocation(shader.programId, name), &value);
	return value;
}

// Adds MVP, texture, tint, alpha and depth offset in that order, and hands back the tint and alpha
// components through whichever out-pointers are not null so tests can change them later.
ComponentShaderBase* backgroundShader(ShaderComponentTint** tint, ShaderComponentAlpha** alpha) {
	return loadedShader([&](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentTexture(&s, -1.0f));
		auto* t = new ShaderComponentTint(&s, 0, 0, 0);
		auto* a = new ShaderComponentAlpha(&s, 1);
		s.addComponent(t);
		s.addComponent(a);
		s.addComponent(new ShaderComponentDepthOffset(&s));
		if (tint != nullptr) {
			*tint = t;
		}
		if (alpha != nullptr) {
			*alpha = a;
		}
	});
}

/// A background shader that draws one solid colour: a tint of -1 takes that channel out of the
/// white it draws otherwise.
ComponentShaderBase* tintedBackground(float red, float green, float blue) {
	ShaderComponentTint* tint = nullptr;
	ComponentShaderBase* shader = backgroundShader(&tint, nullptr);
	tint->setTint(red, green, blue);
	return shader;
}

} // namespace

// The image's top row must land on the target's high rows, though the target reads rows bottom
// first.
TEST_F(ComponentShaderDrawTest, ATexturedPlaneShowsItsImageTheRightWayUp) {
	Texture* texture = loadedTexture("corners.png", 2, 2, 4, cornerPixels());
	drawPlane(texturedShader(), {texture});
	EXPECT_TRUE(near(target.pixel(low, high), {255, 0, 0, 255})) << "top left";
	EXPECT_TRUE(near(target.pixel(high, high), {0, 255, 0, 255})) << "top right";
	EXPECT_TRUE(near(target.pixel(low, low), {0, 0, 255, 255})) << "bottom left";
	EXPECT_TRUE(near(target.pixel(high, low), {255, 255, 255, 255})) << "bottom right";
	EXPECT_TRUE(noGlError());
}

// Grey pictures (masks, particles, UI pieces) keep their one or two channels, and look grey.
TEST_F(ComponentShaderDrawTest, GreyAndGreyAlphaPicturesShowGreyAndTheirAlpha) {
	// Two pictures from tests/files with one and two channels; in the second, alpha falls by 28
	// per row, so row 8 has 31.
	std::filesystem::create_directories("assets/textures");
	struct Case {
		const char* file;
		int channels;
		/// Alpha of a pixel in row y from the top; grey is 17 x + y (see tests/files).
		int (*alphaOfRow)(int y);
	};
	const Case cases[] = {
	    {"grey.png", 1, [](int) { return 255; }},
	    {"grey-alpha.png", 2, [](int y) { return 255 - 28 * y; }},
	};
	constexpr int width = 15;
	constexpr int height = 9;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		std::filesystem::copy_file(std::string(NIMBREL_SOURCE_DIR) + "/tests/files/" + c.file,
		                           std::string("assets/textures/") + c.file);
		// The cast checks that Asset::create made a texture asset before it is loaded.
		Asset* asset = Asset::create(
		    parse(std::string(R"({"type": "texture", "src": ")") + c.file + R"(", "generateMipmaps": false})"),
		    nullptr);
		auto* picture = dynamic_cast<AssetTexture*>(asset);
		ASSERT_NE(picture, nullptr);
		picture->load();
		EXPECT_EQ(picture->texture->numChannels, c.channels);
		target.clear({0, 0, 0, 0});
		drawPlane(texturedShader(), {picture->texture});
		for (int y = 0; y < height; ++y) {
			for (int x = 0; x < width; ++x) {
				const int grey = 17 * x + y;
				// The middle of the texel; the target's rows run bottom first.
				const int column = (2 * x + 1) * RenderTarget::size / (2 * width);
				const int row = RenderTarget::size - 1 - (2 * y + 1) * RenderTarget::size / (2 * height);
				// Tolerance 0: the single stored grey must reach red, green and blue exactly.
				ASSERT_TRUE(near(target.pixel(column, row), {grey, grey, grey, c.alphaOfRow(y)}, 0))
				    << "texel " << x << ", " << y;
			}
		}
		delete asset;
	}
	EXPECT_TRUE(noGlError());
}

// markCachesDirty follows the new projection so cached products take it in. The plane's centre (3,
// 1) is at pixel (3·cell, cell); the other probes sit in cells it does not reach.
TEST_F(ComponentShaderDrawTest, TheMatrixStackPlacesTheMesh) {
	matrixStack.projectionMatrix = glm::ortho(0.0f, 4.0f, 0.0f, 4.0f, -1.0f, 1.0f);
	matrixStack.markCachesDirty();
	matrixStack.applyMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(3, 1, 0)));
	Texture* texture = loadedTexture("white.png", 1, 1, 4, {255, 255, 255, 255});
	// A 1 x 1 plane centred at (3, 1) of a 4 x 4 view: the cell [2.5, 3.5] x [0.5, 1.5].
	drawPlane(texturedShader(), {texture}, 0.5f);
	const int cell = RenderTarget::size / 4;
	EXPECT_TRUE(near(target.pixel(3 * cell, cell), {255, 255, 255, 255}));
	EXPECT_TRUE(near(target.pixel(cell, 3 * cell), {0, 0, 0, 0}));
	EXPECT_TRUE(near(target.pixel(3 * cell, 3 * cell), {0, 0, 0, 0}));
}

// numTextures counts both, yet only the first's (200, 100, 50) shows. Unit 0 is made active again
// at the end so later code finds the usual unit.
TEST_F(ComponentShaderDrawTest, OnlyTheFirstOfSeveralTexturesColoursTheMesh) {
	Held<Texture> first(loadedTexture("first.png", 1, 1, 4, {200, 100, 50, 255}));
	Held<Texture> second(loadedTexture("second.png", 1, 1, 4, {0, 255, 0, 255}));
	Held<ComponentShaderBase> shader(texturedShader());
	drawPlane(shader.get(), {first.get(), second.get()});
	EXPECT_TRUE(near(target.pixel(middle, middle), {200, 100, 50, 255}));
	EXPECT_EQ(uniformInt(*shader.get(), "numTextures"), 2);
	// Units 0 and 1 hold the two textures; the active unit is left on the last one.
	GLint active = 0;
	glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
	EXPECT_EQ(active, GL_TEXTURE1);
	for (GLuint unit : {0u, 1u}) {
		glActiveTexture(GL_TEXTURE0 + unit);
		GLint bound = 0;
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
		EXPECT_EQ(static_cast<GLuint>(bound), (unit == 0 ? first : second).get()->textureId);
	}
	glActiveTexture(GL_TEXTURE0);
}

// Tint adds to each channel, alpha multiplies alpha: 1 - 0.25 = 0.75 gives 191, alpha 0.5 gives
// 128, and the texel's red 100/255 ≈ 0.39 plus 0.5 gives 228 while green and blue keep 100 and 50.
// One shader serves every case.
TEST_F(ComponentShaderDrawTest, TintAddsToAndAlphaScalesTheColour) {
	struct Case {
		const char* name;
		float red, green, blue, alpha;
		bool textured;
		Pixel expected;
	};
	const Case cases[] = {
	    {"untinted white", 0, 0, 0, 1, false, {255, 255, 255, 255}},
	    {"tint pulls channels down", -0.25f, -1, 0, 1, false, {191, 0, 255, 255}},
	    {"alpha halves", 0, 0, 0, 0.5f, false, {255, 255, 255, 128}},
	    {"tint on a texture", 0.5f, 0, 0, 1, true, {228, 100, 50, 255}},
	};
	ShaderComponentTint* tint = nullptr;
	ShaderComponentAlpha* alpha = nullptr;
	Held<ComponentShaderBase> shader(backgroundShader(&tint, &alpha));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		target.clear({0, 0, 0, 0});
		// Settings changed between draws reach the program at the next draw.
		tint->setTint(c.red, c.green, c.blue);
		alpha->setAlpha(c.alpha);
		std::vector<Texture*> textures;
		if (c.textured) {
			textures.push_back(loadedTexture("dim.png", 1, 1, 4, {100, 100, 50, 255}));
		}
		drawPlane(shader.get(), textures);
		EXPECT_TRUE(near(target.pixel(middle, middle), c.expected));
	}
}

// Planes of half size 0.25 at x = -0.5 and 0.5 cover the quarter points and leave the middle
// clear. tint->dirty is raised by a change, lowered by the draw that sends it, and not raised by
// setting the same values; (-1, 0, -1) leaves only green.
TEST_F(ComponentShaderDrawTest, EachDrawSendsItsMatricesAndASettingGoesWithTheDrawAfterItsChange) {
	// No texture component: nothing of the composition refreshes the whole shader at a draw.
	ShaderComponentTint* tint = nullptr;
	Held<ComponentShaderBase> shader(loadedShader([&](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		tint = new ShaderComponentTint(&s, 0, 0, 0);
		s.addComponent(tint);
	}));
	// Push and pop keep each translation to its own draw.
	const auto drawAt = [&](float x) {
		matrixStack.pushMatrix();
		matrixStack.applyMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)));
		drawPlane(shader.get(), {}, 0.25f);
		matrixStack.popMatrix();
	};
	const int left = RenderTarget::size / 4;
	const int right = 3 * RenderTarget::size / 4;

	drawAt(-0.5f);
	drawAt(0.5f);
	EXPECT_TRUE(near(target.pixel(left, middle), {255, 255, 255, 255})) << "the first plane where it was drawn";
	EXPECT_TRUE(near(target.pixel(right, middle), {255, 255, 255, 255})) << "the second with its own matrices";
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 0, 0, 0}));
	EXPECT_FALSE(shader->isDirty) << "a draw leaves no refresh behind for the next";
	EXPECT_FALSE(tint->dirty);

	tint->setTint(-1, 0, -1);
	EXPECT_TRUE(tint->dirty);
	drawAt(0.5f);
	EXPECT_TRUE(near(target.pixel(right, middle), {0, 255, 0, 255}));
	EXPECT_FALSE(tint->dirty);
	tint->setTint(-1, 0, -1);
	EXPECT_FALSE(tint->dirty) << "an unchanged setting is not sent again";
}

// Cycles 7 is a frame the shader has not seen; refreshAll, the frame pass, cleans without drawing,
// so the next draw is still the frame's first and gets offset 0, the one after -0.00001.
TEST_F(ComponentShaderDrawTest, TheFramePassDrawsNothingSoTheFramesFirstDrawHasNoDepthOffset) {
	Held<ComponentShaderBase> shader(backgroundShader(nullptr, nullptr));
	vesk::step.cycles = 7;
	ASSERT_TRUE(shader->isDirty) << "a newly loaded shader";
	Shader::refreshAll(&matrixStack, &renderOptions);
	drawPlane(shader.get());
	EXPECT_EQ(uniformFloat(*shader.get(), "depthOffset"), 0.0f);
	drawPlane(shader.get());
	EXPECT_EQ(uniformFloat(*shader.get(), "depthOffset"), -0.00001f);
}

// The shader is ready on construction. textColor (1, 0.5, 0) gives (255, 128, 0); alpha is the
// glyph's red, 255 left and 64 right, while their green and blue (0, 0 and 255, 255) are ignored.
TEST_F(ComponentShaderDrawTest, TheTextShaderDrawsItsColourWithTheGlyphCoverage) {
	auto* shader = new ComponentShaderText();
	Held<ComponentShaderText> held(shader);
	EXPECT_TRUE(shader->isCompiled);
	EXPECT_TRUE(shader->loaded);
	shader->textComponent->textColor = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);

	// Coverage in the red channel; the other channels of the glyph image must not matter.
	Texture* glyph = loadedTexture("glyph.png", 2, 1, 3, {255, 0, 0, 64, 255, 255});
	target.clear({0, 0, 1, 1});
	drawPlane(shader, {glyph});
	EXPECT_TRUE(near(target.pixel(low, middle), {255, 128, 0, 255}));
	EXPECT_TRUE(near(target.pixel(high, middle), {255, 128, 0, 64}));

	target.clear({0, 0, 1, 1});
	drawPlane(shader);
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 0, 0, 0})) << "no texture draws nothing visible";
}

// The depth test keeps the nearest face. Intensities (1, 0.25, 0) give red 255 and green about
// 136; a light behind leaves the face black yet drawn (alpha 255). Each case raises lightDirty and
// makes a new shader so the moved light is sent.
TEST_F(ComponentShaderDrawTest, ADirectionalLightLightsTheCubeFaceItFaces) {
	// Looking down -z with an orthographic box: the cube's +z face is the one in view.
	matrixStack.projectionMatrix = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -10.0f, 10.0f);
	matrixStack.markCachesDirty();
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);

	Light light;
	light.type = Light::DIRECTIONAL;
	light.intensities = glm::vec3(1.0f, 0.25f, 0.0f);
	std::vector<Light*> lights{&light};
	renderOptions.lights = &lights;

	// The colour is the gamma-corrected light (0.25 ^ 0.4545 = 0.5325) times the surface.
	struct Case {
		const char* name;
		glm::vec3 towardsLight;
		Pixel expected;
	};
	const Case cases[] = {
	    {"light in front", {0, 0, 1}, {255, 136, 0, 255}},
	    {"light from behind", {0, 0, -1}, {0, 0, 0, 255}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		target.clear({0, 0, 0, 0});
		light.position = c.towardsLight;
		light.lightDirty = true;
		auto* shader = loadedShader([](ComponentShaderBase& s) {
			s.addComponent(new ShaderComponentMVP(&s));
			s.addComponent(new ShaderComponentDiffuse(&s));
			s.addComponent(new ShaderComponentTexture(&s, -1.0f));
		});
		MeshEntity cube(MeshFactory::getCubeMesh(0.5f), shader);
		cube.render(&matrixStack, &renderOptions);
		EXPECT_TRUE(near(target.pixel(middle, middle), c.expected));
		EXPECT_TRUE(near(target.pixel(low, low), {0, 0, 0, 0})) << "outside the cube";
		EXPECT_FALSE(shader->lightsDirty);
	}
	glDisable(GL_DEPTH_TEST);
}

TEST_F(ComponentShaderDrawTest, WithTheTextureFirstTheLightingMultipliesTheTexturedColour) {
	Light light;
	std::vector<Light*> lights{&light};
	renderOptions.lights = &lights;
	// A grey texture of 0.251: lit after texturing, it is both lit (gamma) and multiplied again.
	struct Case {
		const char* name;
		bool textureFirst;
		int expected;
	};
	// Texture first: 0.251 ^ 0.4545 ≈ 0.533, times 0.251 again ≈ 0.134, i.e. 34; diffuse first
	// leaves the texture's 64 as it was.
	const Case cases[] = {{"diffuse then texture", false, 64}, {"texture then diffuse", true, 34}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		target.clear({0, 0, 0, 0});
		light.lightDirty = true;
		Texture* grey = loadedTexture("grey.png", 1, 1, 4, {64, 64, 64, 255});
		auto* shader = loadedShader([&](ComponentShaderBase& s) {
			s.addComponent(new ShaderComponentMVP(&s));
			if (c.textureFirst) {
				s.addComponent(new ShaderComponentTexture(&s, -1.0f));
				s.addComponent(new ShaderComponentDiffuse(&s));
			} else {
				s.addComponent(new ShaderComponentDiffuse(&s));
				s.addComponent(new ShaderComponentTexture(&s, -1.0f));
			}
		});
		drawPlane(shader, {grey});
		EXPECT_TRUE(near(target.pixel(middle, middle), {c.expected, c.expected, c.expected, 255}));
	}
}

TEST_F(ComponentShaderDrawTest, TheLightUploadSendsAtMost32DirtyLightsOncePerFrame) {
	Held<ComponentShaderBase> shader(loadedShader([](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentDiffuse(&s));
	}));
	// 40 lights, each intensity equal to its index, all flagged dirty but light 3. The program is
	// put in use and set as renderOptions.shader so clean uploads into it.
	std::vector<Light> storage(40);
	std::vector<Light*> lights;
	for (std::size_t i = 0; i < storage.size(); ++i) {
		storage[i].intensities = glm::vec3(static_cast<float>(i));
		storage[i].lightDirty = i != 3;
		lights.push_back(&storage[i]);
	}
	renderOptions.lights = &lights;
	renderOptions.shader = shader.get();
	glUseProgram(shader->programId);
	const auto intensityOf = [&](int i) {
		const std::string name = "lights[" + std::to_string(i) + "].intensities";
		GLfloat value[3] = {};
		glGetUniformfv(shader->programId, glGetUniformLocation(shader->programId, name.c_str()), value);
		return value[0];
	};
	{
		LogCapture log;
		shader->clean(&matrixStack, &renderOptions, nullptr);
		EXPECT_EQ(log.count("Number of lights surpasses the max allowed number of lights"), 1);
	}
	EXPECT_EQ(uniformInt(*shader.get(), "numLights"), 32) << "the loop must not run past the array";
	EXPECT_EQ(intensityOf(31), 31.0f);
	EXPECT_EQ(intensityOf(2), 2.0f);
	EXPECT_EQ(intensityOf(3), 3.0f) << "a new program gets every light, changed or not";
	EXPECT_FALSE(shader->lightsDirty);

	// Until the frame pass raises the flag again nothing is sent; then only changed lights.
	storage[2].intensities = glm::vec3(7.0f);
	storage[3].intensities = glm::vec3(9.0f);
	// makeDirty alone refreshes the shader but sends no lights. Once lightsDirty is raised, light
	// 2, flagged from the start, is sent with 7, while light 3, never flagged, keeps 3 though its
	// value is now 9.
	shader->makeDirty();
	shader->clean(&matrixStack, &renderOptions, nullptr);
	EXPECT_EQ(intensityOf(2), 2.0f);
	shader->lightsDirty = true;
	shader->clean(&matrixStack, &renderOptions, nullptr);
	EXPECT_EQ(intensityOf(2), 7.0f);
	EXPECT_EQ(intensityOf(3), 3.0f) << "a clean light is not sent again";
}

// Both planes cover the same pixels at the same depth. In frame 5 red draws first at offset 0 and
// green second at -0.00001, nearer, so green passes GL_LESS; in frame 6 the order and the winner
// swap.
TEST_F(ComponentShaderDrawTest, DepthOffsetDrawsOfOneFrameResolveForTheLaterOne) {
	glEnable(GL_DEPTH_TEST);
	// Strictly nearer is needed to pass: without the offset the first draw would stay.
	glDepthFunc(GL_LESS);
	Held<ComponentShaderBase> red(tintedBackground(0, -1, -1));
	Held<ComponentShaderBase> green(tintedBackground(-1, 0, -1));

	// A shader's first draw also cleans its freshly made components; warm both up first.
	vesk::step.cycles = 4;
	drawPlane(red.get());
	drawPlane(green.get());
	target.clear({0, 0, 0, 0});

	vesk::step.cycles = 5;
	drawPlane(red.get());
	EXPECT_EQ(uniformFloat(*red.get(), "depthOffset"), 0.0f);
	drawPlane(green.get());
	EXPECT_EQ(uniformFloat(*green.get(), "depthOffset"), -0.00001f);
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 255, 0, 255}));

	// The next frame starts again at 0.
	vesk::step.cycles = 6;
	target.clear({0, 0, 0, 0});
	drawPlane(green.get());
	EXPECT_EQ(uniformFloat(*green.get(), "depthOffset"), 0.0f);
	drawPlane(red.get());
	EXPECT_TRUE(near(target.pixel(middle, middle), {255, 0, 0, 255}));
	glDisable(GL_DEPTH_TEST);
}

// The override draws instead of the entity's red shader, and renderOptions.shader is outer again
// after each draw, override or not.
TEST_F(ComponentShaderDrawTest, AnOverrideShaderWinsAndTheShaderBeforeIsRestored) {
	Held<ComponentShaderBase> red(tintedBackground(0, -1, -1));
	Held<ComponentShaderBase> blue(tintedBackground(-1, -1, 0));

	Held<ComponentShaderBase> outer(texturedShader());
	renderOptions.shader = outer.get();
	renderOptions.overrideShader = blue.get();
	drawPlane(red.get());
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 0, 255, 255}));
	EXPECT_EQ(renderOptions.shader, outer.get());

	renderOptions.overrideShader = nullptr;
	drawPlane(red.get());
	EXPECT_TRUE(near(target.pixel(middle, middle), {255, 0, 0, 255}));
	EXPECT_EQ(renderOptions.shader, outer.get());
}

// Fields are set directly here, not through setTint. unload drops the program and the uniform
// location (-1); load recompiles and looks it up again, and green written after the reload joins
// red in the next draw, leaving only blue.
TEST_F(ComponentShaderDrawTest, UnloadAndLoadRebuildTheProgramAndTheUniforms) {
	ShaderComponentTint* tint = nullptr;
	auto* shader = backgroundShader(&tint, nullptr);
	tint->tintRed = -1;
	auto* plane = MeshFactory::getPlaneMesh(1, 1, true);
	MeshEntity entity(plane, shader);
	entity.render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 255, 255, 255}));

	entity.unload();
	EXPECT_FALSE(shader->loaded);
	EXPECT_FALSE(plane->loaded);
	EXPECT_EQ(tint->tintRedLocation, -1);
	entity.load();
	EXPECT_TRUE(shader->isCompiled);
	EXPECT_GE(tint->tintRedLocation, 0);
	tint->tintGreen = -1;
	target.clear({0, 0, 0, 0});
	entity.render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(middle, middle), {0, 0, 255, 255}));
}

TEST_F(ComponentShaderDrawTest, OneMeshDrawsAlikeWithShadersOfDifferentCompositions) {
	// Lit (white light straight onto the plane, so the texture shows unchanged) and unlit. The
	// unlit program reads no normals, yet a mesh set up for it must hand the lit one its
	// normals, and every attribute at the place that program reads it.
	Held<ComponentShaderBase> lit(loadedShader([](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentDiffuse(&s));
		s.addComponent(new ShaderComponentTexture(&s, -1.0f));
	}));
	Held<ComponentShaderBase> unlit(texturedShader());
	Light light;
	std::vector<Light*> lights{&light};
	renderOptions.lights = &lights;
	Held<Texture> texture(loadedTexture("corners.png", 2, 2, 4, cornerPixels()));

	struct Case {
		const char* name;
		ComponentShaderBase* setUpFor;
	};
	// The entity's shader sets the mesh up; overrideShader picks the program that draws.
	// lightsDirty is raised before each draw so the lit program receives the light.
	const Case cases[] = {{"set up for the lit shader", lit.get()}, {"set up for the unlit shader", unlit.get()}};
	for (const Case& c : cases) {
		auto* plane = MeshFactory::getPlaneMesh(1.0f, 1.0f, true);
		plane->scaleModeMag = GL_NEAREST;
		plane->scaleModeMin = GL_NEAREST;
		plane->pushTexture2D(texture.get());
		MeshEntity entity(plane, c.setUpFor);
		for (ComponentShaderBase* drawnWith : {lit.get(), unlit.get()}) {
			SCOPED_TRACE(std::string(c.name) + (drawnWith == lit.get() ? ", drawn lit" : ", drawn unlit"));
			target.clear({0, 0, 0, 0});
			lit->lightsDirty = true;
			renderOptions.overrideShader = drawnWith;
			entity.render(&matrixStack, &renderOptions);
			EXPECT_TRUE(near(target.pixel(low, high), {255, 0, 0, 255})) << "top left";
			EXPECT_TRUE(near(target.pixel(high, high), {0, 255, 0, 255})) << "top right";
			EXPECT_TRUE(near(target.pixel(low, low), {0, 0, 255, 255})) << "bottom left";
			EXPECT_TRUE(near(target.pixel(high, low), {255, 255, 255, 255})) << "bottom right";
		}
	}
	renderOptions.overrideShader = nullptr;
}

// The textures the engine keeps ready for games that may never draw them put off their mipmaps
// until their first draw. Drawn small, through a mipmap filter, they must show their picture
// from that first draw on, and again after a reload (F11 unloads and loads everything).
TEST_F(ComponentShaderDrawTest, ATextureWithMipmapsPutOffShowsItsPictureWhenDrawnSmall) {
	Held<Shader> shader(texturedShader());
	// A 32 × 32 opaque orange image for the texture to load.
	writeImage("orange.png", 32, 32, 4, [] {
		std::vector<unsigned char> pixels;
		for (int i = 0; i < 32 * 32; ++i) {
			pixels.insert(pixels.end(), {255, 128, 0, 255});
		}
		return pixels;
	}());
	Texture* texture = nullptr;
	{
		// Textures made while putOff lives put off their mipmaps; it ends at the brace, before
		// load.
		const Texture::MipmapsOnFirstDraw putOff;
		texture = new Texture("orange.png", true, true, true);
	}
	Held<Texture> held(texture);
	texture->load();
	// The second pass unloads and loads first, so the put-off mipmaps must be made again for its
	// draw.
	for (const bool reloaded : {false, true}) {
		SCOPED_TRACE(reloaded ? "after a reload" : "first draw");
		if (reloaded) {
			texture->unload();
			texture->load();
		}
		target.clear({0, 0, 0, 1});
		// An eighth of the target: the picture is sampled four levels down.
		auto* plane = MeshFactory::getPlaneMesh(0.125f, 0.125f, true);
		// A mipmap minifying filter makes the colour seen depend on the smaller levels being
		// present.
		plane->scaleModeMin = GL_LINEAR_MIPMAP_LINEAR;
		plane->pushTexture2D(texture);
		MeshEntity entity(plane, shader.get());
		entity.render(&matrixStack, &renderOptions);
		EXPECT_TRUE(near(target.pixel(middle, middle), {255, 128, 0, 255}));
		EXPECT_TRUE(noGlError());
	}
}
