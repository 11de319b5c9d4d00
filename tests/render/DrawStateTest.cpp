// What a draw leaves out when GL already holds it (the program, matrices and settings, the
// texture sampling) and draws of one mesh in a row sent as one: every picture must be the one
// each draw would make on its own.
#include "RenderTarget.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "render/GlBindings.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "support/GlContext.h"
#include "support/TempWorkDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Pixel = RenderTarget::Pixel;
constexpr int side = RenderTarget::size;

/// 2 x 2: red, green on the top row; blue, half-transparent white below (rows top first).
std::vector<unsigned char> cornerPixels() {
	return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
}

/// A square from (0, 0) to (size, size) in the units of the camera below.
QuadMesh* squareMesh(float size) {
	QuadMesh* mesh = MeshFactory::getPlaneMesh(size / 2, size / 2, true);
	for (Vertex& vertex : mesh->vertices) {
		vertex.x += size / 2;
		vertex.y += size / 2;
	}
	mesh->dirty = true;
	mesh->scaleModeMag = GL_NEAREST;
	mesh->scaleModeMin = GL_NEAREST;
	return mesh;
}

/// A scene over the whole target, one unit a pixel, depth from -10 to 10.
class TestScene : public Scene {
public:
	TestScene() : Scene(nullptr) {
		auto* camera = new OrthographicCamera(0.0f, side, 0.0f, side, -10.0f, 10.0f);
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;
	}
};

/// An entity that runs `action` when the walk reaches it, then draws what hangs under it.
class Hook : public Entity {
public:
	explicit Hook(std::function<void()> action) : action(std::move(action)) {}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		action();
		Entity::render(matrixStack, renderOptions);
	}
	std::function<void()> action;
};

class DrawStateTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		target.bind();
		vesk::step.cycles = 1;
	}

	std::vector<unsigned char> picture() const {
		std::vector<unsigned char> pixels(side * side * 4);
		glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		return pixels;
	}

	/// The scene's frame as the frame loop draws it, on a cleared target.
	std::vector<unsigned char> drawFrame(Scene& scene) {
		target.clear({0.1f, 0.2f, 0.3f, 1.0f});
		MatrixStack matrixStack;
		RenderOptions renderOptions;
		Shader::refreshAll(&matrixStack, &renderOptions);
		renderOptions.shader = nullptr;
		scene.render(&matrixStack, &renderOptions);
		return picture();
	}

	/// Sixty sprites drawn through a scene, with sprites of `layers` squares each.
	void crowd(int layers);

	TempWorkDir dir;
	RenderTarget target;
};

/// MVP and texture, as sprites are drawn; with `tint` a tint of nothing is added, which
/// changes no colour but keeps every draw a draw of its own.
ComponentShaderBase* spriteShader(bool tint) {
	return loadedShader([tint](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentTexture(&s, -1.0f));
		if (tint) {
			s.addComponent(new ShaderComponentTint(&s, 0, 0, 0));
		}
	});
}

/// Where sprite i sits: overlapping, at three depths, some scaled.
void place(Transform* transform, int i) {
	transform->translate(static_cast<float>((i * 7) % 50), static_cast<float>((i * 11) % 47), (i % 3) - 1.0f);
	if (i % 4 == 0) {
		transform->scale(1.5f, 1.0f, 1.0f);
	}
}

} // namespace

TEST_F(DrawStateTest, ACrowdOfOneMeshLooksAsWhenEachSpriteIsDrawnOnItsOwn) {
	// A small mesh goes out as copies in one draw, a large one instanced.
	for (const int layers : {1, 20}) {
		SCOPED_TRACE(testing::Message() << layers << " layers");
		crowd(layers);
	}
}

void DrawStateTest::crowd(int layers) {
	Held<Texture> texture(loadedTexture("corners.png", 2, 2, 4, cornerPixels()));
	Held<Texture> other(loadedTexture("other.png", 1, 1, 4, {250, 200, 0, 200}));
	// The same crowd drawn with a shader that may send a row of draws as one, and with one
	// that never does; in the middle, a sprite of another mesh, one whose sampling changes
	// while the walk passes and one with another texture.
	std::vector<unsigned char> pictures[2];
	for (const bool alone : {false, true}) {
		SCOPED_TRACE(alone ? "each draw alone" : "rows sent as one");
		Held<ComponentShaderBase> shader(spriteShader(alone));
		Held<QuadMesh> sprite(squareMesh(12.0f));
		for (int layer = 1; layer < layers; ++layer) {
			Held<QuadMesh> square(squareMesh(12.0f - static_cast<float>(layer) * 0.5f));
			sprite->append(*square.get());
		}
		sprite->pushTexture2D(texture.get());
		Held<QuadMesh> large(squareMesh(20.0f));
		large->pushTexture2D(texture.get());
		Held<QuadMesh> otherTexture(squareMesh(12.0f));
		otherTexture->pushTexture2D(other.get());
		TestScene scene;
		for (int i = 0; i < 60; ++i) {
			MeshInterface* mesh = i == 20 ? large.get() : i == 45 ? otherTexture.get() : sprite.get();
			place(scene.childTransform->addChild(new MeshEntity(mesh, shader.get())), i);
			if (i == 30 || i == 50) {
				const GLenum filter = i == 30 ? GL_LINEAR : GL_NEAREST;
				scene.childTransform->addChild(new Hook([&sprite, filter] { sprite->scaleModeMag = filter; }), false);
			}
		}
		scene.load();
		pictures[alone ? 1 : 0] = drawFrame(scene);
		// A second frame draws the same again.
		EXPECT_EQ(drawFrame(scene), pictures[alone ? 1 : 0]);
		EXPECT_TRUE(noGlError());
	}
	int differing = 0;
	for (std::size_t i = 0; i < pictures[0].size(); i += 4) {
		if (std::memcmp(&pictures[0][i], &pictures[1][i], 4) != 0 && ++differing <= 5) {
			const auto at = static_cast<int>(i / 4);
			ADD_FAILURE() << "pixel (" << at % side << ", " << at / side << ") is (" << int(pictures[0][i]) << ", "
			              << int(pictures[0][i + 1]) << ", " << int(pictures[0][i + 2]) << ") sent as one, ("
			              << int(pictures[1][i]) << ", " << int(pictures[1][i + 1]) << ", " << int(pictures[1][i + 2])
			              << ") drawn alone";
		}
	}
	EXPECT_EQ(differing, 0);
	std::size_t covered = 0;
	for (std::size_t i = 0; i < pictures[1].size(); i += 4) {
		covered += pictures[1][i] != pictures[1][0] ? 1 : 0;
	}
	EXPECT_GT(covered, static_cast<std::size_t>(side * side / 2));
}

TEST_F(DrawStateTest, TwoMeshesSharingATextureEachSampleItTheirOwnWay) {
	Held<Texture> texture(loadedTexture("corners.png", 2, 2, 4, cornerPixels()));
	Held<ComponentShaderBase> shader(spriteShader(false));
	// Each covers the target; the second drawn shows. Linear filtering blends the texels where
	// nearest filtering shows one of them.
	Held<QuadMesh> sharp(squareMesh(side));
	sharp->pushTexture2D(texture.get());
	Held<QuadMesh> smooth(squareMesh(side));
	smooth->pushTexture2D(texture.get());
	smooth->scaleModeMag = GL_LINEAR;
	sharp->configureDefaultVertexAttributes(shader.get());
	smooth->configureDefaultVertexAttributes(shader.get());
	MatrixStack matrixStack;
	matrixStack.projectionMatrix = glm::ortho(0.0f, float(side), 0.0f, float(side), -1.0f, 1.0f);
	matrixStack.markCachesDirty();
	RenderOptions renderOptions;
	renderOptions.shader = shader.get();
	const Pixel red{255, 0, 0, 255};
	// Just inside the red texel, a quarter of the way to the green one.
	const int x = side / 2 - side / 8;
	const int y = side - side / 4;
	for (int round = 0; round < 2; ++round) {
		SCOPED_TRACE(round);
		sharp->render(&matrixStack, &renderOptions);
		EXPECT_TRUE(near(target.pixel(x, y), red));
		smooth->render(&matrixStack, &renderOptions);
		EXPECT_FALSE(near(target.pixel(x, y), red, 20));
		EXPECT_GT(target.pixel(x, y)[1], 20);
	}
	// The same mesh changed between two draws draws with the change.
	smooth->scaleModeMag = GL_NEAREST;
	smooth->render(&matrixStack, &renderOptions);
	EXPECT_TRUE(near(target.pixel(x, y), red));
	EXPECT_TRUE(noGlError());
}

TEST_F(DrawStateTest, ShadersTakingTurnsDrawEachWithItsOwnMatricesAndSettings) {
	ShaderComponentTint* tints[2] = {};
	const auto tinted = [&tints](int which, float red, float green) {
		return loadedShader([&, which](ComponentShaderBase& s) {
			s.addComponent(new ShaderComponentMVP(&s));
			s.addComponent(new ShaderComponentTexture(&s, -1.0f));
			tints[which] = new ShaderComponentTint(&s, red, green, 0);
			s.addComponent(tints[which]);
		});
	};
	Held<ComponentShaderBase> redShader(tinted(0, 1, 0));
	Held<ComponentShaderBase> greenShader(tinted(1, 0, 1));
	// Black squares a quarter of the target each: the tint alone colours them.
	Held<QuadMesh> square(squareMesh(side / 2));
	for (Vertex& vertex : square->vertices) {
		vertex.red = vertex.green = vertex.blue = 0;
	}
	square->configureDefaultVertexAttributes(redShader.get());
	MatrixStack matrixStack;
	matrixStack.projectionMatrix = glm::ortho(0.0f, float(side), 0.0f, float(side), -1.0f, 1.0f);
	matrixStack.markCachesDirty();
	RenderOptions renderOptions;
	struct Draw {
		ComponentShaderBase* shader;
		int column;
		int row;
	};
	const auto draw = [&](const Draw& d) {
		renderOptions.shader = d.shader;
		matrixStack.setModelMatrix(
		    glm::translate(glm::mat4(1.0f), glm::vec3(d.column * side / 2, d.row * side / 2, 0)));
		square->render(&matrixStack, &renderOptions);
	};
	const int q = side / 4;
	const Pixel red{255, 0, 0, 255};
	const Pixel green{0, 255, 0, 255};
	const Pixel yellow{255, 255, 0, 255};
	for (const Draw& d : {Draw{redShader.get(), 0, 0}, Draw{greenShader.get(), 1, 0}, Draw{redShader.get(), 0, 1},
	                      Draw{greenShader.get(), 1, 1}}) {
		draw(d);
	}
	EXPECT_TRUE(near(target.pixel(q, q), red));
	EXPECT_TRUE(near(target.pixel(3 * q, q), green));
	EXPECT_TRUE(near(target.pixel(q, 3 * q), red));
	EXPECT_TRUE(near(target.pixel(3 * q, 3 * q), green));

	// A setting changed after a draw goes with the next draw, and back again with the one after.
	tints[0]->setTint(1, 1, 0);
	draw({redShader.get(), 0, 0});
	EXPECT_TRUE(near(target.pixel(q, q), yellow));
	draw({greenShader.get(), 0, 1});
	EXPECT_TRUE(near(target.pixel(q, 3 * q), green));
	tints[0]->setTint(1, 0, 0);
	draw({redShader.get(), 1, 1});
	EXPECT_TRUE(near(target.pixel(3 * q, 3 * q), red));
	EXPECT_TRUE(noGlError());
}

namespace {

/// A node of a game's own that draws a square of one colour with GL alone: its own program,
/// texture (on unit 0, where the engine's sprites have theirs) and vertex array, all left
/// bound after it, as the header of `NodeRenderable` allows.
class OwnGlNode : public Entity {
public:
	/// The square's corners in clip space.
	OwnGlNode(float left, float bottom, float right, float top) {
		const char* vertexSource = "#version 330 core\n"
		                           "layout(location = 0) in vec2 corner;\n"
		                           "void main() { gl_Position = vec4(corner, -1.0, 1.0); }\n";
		const char* fragmentSource = "#version 330 core\n"
		                             "uniform sampler2D picture;\n"
		                             "out vec4 colour;\n"
		                             "void main() { colour = texture(picture, vec2(0.5)); }\n";
		program = glCreateProgram();
		for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
			const GLuint stage = glCreateShader(type);
			glShaderSource(stage, 1, &source, nullptr);
			glCompileShader(stage);
			glAttachShader(program, stage);
			glDeleteShader(stage);
		}
		glLinkProgram(program);
		const unsigned char green[4] = {0, 255, 0, 255};
		glGenTextures(1, &texture);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		const float corners[] = {left, bottom, right, bottom, right, top, left, top};
		glGenVertexArrays(1, &vertexArray);
		glBindVertexArray(vertexArray);
		glGenBuffers(1, &buffer);
		glBindBuffer(GL_ARRAY_BUFFER, buffer);
		glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
		glBindVertexArray(0);
		// Made before any frame: the engine's record knows nothing of these binds either.
		vesk::flushGlState();
	}
	~OwnGlNode() override {
		glDeleteBuffers(1, &buffer);
		glDeleteVertexArrays(1, &vertexArray);
		glDeleteTextures(1, &texture);
		glDeleteProgram(program);
	}
	void render(MatrixStack*, RenderOptions*) override {
		vesk::flushGlState();
		glUseProgram(program);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, texture);
		glBindVertexArray(vertexArray);
		glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
	}

private:
	GLuint program = 0;
	GLuint texture = 0;
	GLuint vertexArray = 0;
	GLuint buffer = 0;
};

} // namespace

TEST_F(DrawStateTest, ANodeDrawingWithGlOfItsOwnLeavesTheSpritesAroundItTheirOwnLook) {
	Held<Texture> texture(loadedTexture("red.png", 1, 1, 4, {255, 0, 0, 255}));
	Held<ComponentShaderBase> shader(spriteShader(false));
	Held<QuadMesh> sprite(squareMesh(8.0f));
	sprite->pushTexture2D(texture.get());
	TestScene scene;
	// A crowd along the bottom and one sprite under the middle, the node's square over the
	// middle (from 24 to 40), then a crowd along the top: one mesh and texture throughout.
	for (int i = 0; i < 6; ++i) {
		scene.childTransform->addChild(new MeshEntity(sprite.get(), shader.get()))->translate(i * 10.0f, 0.0f, 0.0f);
	}
	scene.childTransform->addChild(new MeshEntity(sprite.get(), shader.get()))->translate(28.0f, 28.0f, 0.0f);
	scene.childTransform->addChild(new OwnGlNode(-0.25f, -0.25f, 0.25f, 0.25f));
	for (int i = 0; i < 6; ++i) {
		scene.childTransform->addChild(new MeshEntity(sprite.get(), shader.get()))->translate(i * 10.0f, 52.0f, 0.0f);
	}
	scene.load();
	const Pixel redPixel{255, 0, 0, 255};
	const Pixel green{0, 255, 0, 255};
	for (int frame = 0; frame < 2; ++frame) {
		SCOPED_TRACE(testing::Message() << "frame " << frame);
		drawFrame(scene);
		for (int i = 0; i < 6; ++i) {
			EXPECT_TRUE(near(target.pixel(i * 10 + 4, 4), redPixel)) << "bottom sprite " << i;
			EXPECT_TRUE(near(target.pixel(i * 10 + 4, 56), redPixel)) << "top sprite " << i;
		}
		// The node drew after the sprite under it.
		EXPECT_TRUE(near(target.pixel(32, 32), green));
		EXPECT_TRUE(near(target.pixel(20, 20), {26, 51, 77, 255}, 2)) << "nothing drawn here";
	}
	EXPECT_TRUE(noGlError());
}

TEST_F(DrawStateTest, SettingsWrittenStraightIntoTheirFieldsReachTheProgramAtTheNextDraw) {
	// A red texel on a white square: red as drawn, and full coverage for text.
	Held<Texture> texture(loadedTexture("red.png", 1, 1, 4, {255, 0, 0, 255}));
	Held<QuadMesh> square(squareMesh(side));
	square->pushTexture2D(texture.get());
	struct Case {
		const char* name;
		std::function<void(ComponentShaderBase&)> add;
		std::function<void(ComponentShaderBase&)> write;
		Pixel before;
		Pixel after;
	};
	const auto last = [](ComponentShaderBase& s) { return s.components.back(); };
	const Case cases[] = {
	    {"tint",
	     [](ComponentShaderBase& s) {
		     s.addComponent(new ShaderComponentTexture(&s, -1.0f));
		     s.addComponent(new ShaderComponentTint(&s, 0, 0, 0));
	     },
	     [&](ComponentShaderBase& s) { static_cast<ShaderComponentTint*>(last(s))->tintGreen = 1.0f; },
	     {255, 0, 0, 255},
	     {255, 255, 0, 255}},
	    {"alpha",
	     [](ComponentShaderBase& s) {
		     s.addComponent(new ShaderComponentTexture(&s, -1.0f));
		     s.addComponent(new ShaderComponentAlpha(&s, 1.0f));
	     },
	     [&](ComponentShaderBase& s) { static_cast<ShaderComponentAlpha*>(last(s))->alpha = 0.5f; },
	     {255, 0, 0, 255},
	     {255, 0, 0, 128}},
	    {"text colour",
	     [](ComponentShaderBase& s) { s.addComponent(new ShaderComponentText(&s)); },
	     [&](ComponentShaderBase& s) {
		     static_cast<ShaderComponentText*>(last(s))->textColor = {0.0f, 0.0f, 1.0f, 1.0f};
	     },
	     {0, 0, 0, 255},
	     {0, 0, 255, 255}},
	};
	MatrixStack matrixStack;
	matrixStack.projectionMatrix = glm::ortho(0.0f, float(side), 0.0f, float(side), -1.0f, 1.0f);
	matrixStack.markCachesDirty();
	glDisable(GL_BLEND);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Held<ComponentShaderBase> shader(loadedShader([&c](ComponentShaderBase& s) {
			s.addComponent(new ShaderComponentMVP(&s));
			c.add(s);
		}));
		square->configureDefaultVertexAttributes(shader.get());
		RenderOptions renderOptions;
		renderOptions.shader = shader.get();
		square->render(&matrixStack, &renderOptions);
		EXPECT_TRUE(near(target.pixel(side / 2, side / 2), c.before));
		c.write(*shader.get());
		square->render(&matrixStack, &renderOptions);
		EXPECT_TRUE(near(target.pixel(side / 2, side / 2), c.after));
	}
	EXPECT_TRUE(noGlError());
}
