/*
 * Checks the camera classes against worked numbers: PerspectiveCamera's axes and eased turning,
 * its view and projection matrices, conversion between world and screen, OrthographicCamera's
 * bounds, CameraController's key and mouse moves, and a Scene drawing through its active camera.
 * Plain TEST cases need no GL context; fixtures on GlTest paint through FlatPainter and read
 * pixels back, or record a scene's matrices through MatrixProbe. The Keyboard and Mouse singletons
 * and vesk::deltaTimeCorrection are shared between tests, so tests release the keys they press and
 * set the correction back to 1.
 */
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/CameraController.h"
#include "render/FrameBufferInterface.h"
#include "render/MousePerspectiveCamera.h"
#include "render/OrthographicCamera.h"
#include "render/PerspectiveCamera.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
// Default bound for expectNear; checks through a matrix inverse or at depths of tens of units pass
// a looser one.
constexpr float tolerance = 1e-5f;

// Compares axis by axis so a failure names the component that is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float within = tolerance) {
	EXPECT_NEAR(actual.x, expected.x, within);
	EXPECT_NEAR(actual.y, expected.y, within);
	EXPECT_NEAR(actual.z, expected.z, within);
}

/// A camera hung in a small tree the way scenes hold them: root -> wrapper -> camera.
template <typename CameraType> struct Mounted {
	// Members initialise in declaration order: root exists before the camera, and the camera
	// before addChild hangs it; addChild returns the transform placed between them, which tests
	// translate to move the camera.
	Transform root;
	CameraType* camera = new CameraType();
	Transform* wrapper = root.addChild(camera);
};
} // namespace

TEST(PerspectiveCamera, FreshCameraLooksAlongPositiveX) {
	PerspectiveCamera camera;
	camera.update(&vesk::step);

	expectNear(camera.lookFromSpot, {0, 0, 0});
	expectNear(camera.lookAtSpot, {1, 0, 0});
	// The view puts the point looked at straight ahead, down the view's -z.
	const glm::vec4 ahead = camera.getViewMatrix() * glm::vec4(5, 0, 0, 1);
	expectNear(glm::vec3(ahead), {0, 0, -5});
}

// Yaw turns about +y, taking forward from +x to -z at 90; pitch 90 lifts forward to +y and tips up
// to -x. In the last case yaw comes first, so pitch turns about the yawed right axis (+x) and up
// ends on +z.
TEST(PerspectiveCamera, AnglesTurnTheAxes) {
	struct Case {
		const char* name;
		float yaw, pitch, roll;
		glm::vec3 forward, up, right;
	};
	const Case cases[] = {
	    {"yaw 90", 90, 0, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
	    {"yaw -90", -90, 0, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
	    {"pitch 90 looks up", 0, 90, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
	    {"roll 90", 0, 0, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
	    {"yaw before pitch", 90, 90, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		PerspectiveCamera camera;
		// 1 finishes the turn in this one update, so the axes can be checked at once.
		camera.interpolation = 1;
		camera.yaw = c.yaw;
		camera.pitch = c.pitch;
		camera.roll = c.roll;
		camera.update(&vesk::step);
		expectNear(camera.forwardVectorRotated, c.forward);
		expectNear(camera.upVectorRotated, c.up);
		expectNear(camera.rightVectorRotated, c.right);
		expectNear(camera.lookAtSpot, camera.lookFromSpot + c.forward);
	}
}

// The share of the turn taken per update is interpolation times deltaTimeCorrection, except that 1
// always finishes it: 0.5 on a half frame gives 0.5 × 0.5 × 90 = 22.5 degrees. Yaw θ puts forward
// at (cos θ, 0, -sin θ).
TEST(PerspectiveCamera, InterpolationEasesTheTurn) {
	struct Case {
		const char* name;
		float interpolation;
		double deltaTimeCorrection;
		float expectedDegrees;
	};
	const Case cases[] = {
	    {"0 never turns", 0.0f, 1.0, 0.0f},
	    {"1 turns at once", 1.0f, 1.0, 90.0f},
	    {"1 turns at once on a short frame", 1.0f, 0.25, 90.0f},
	    {"half way", 0.5f, 1.0, 45.0f},
	    {"half way on a half frame", 0.5f, 0.5, 22.5f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Global state read by update; reset to 1 after the loop so later tests see normal frames.
		vesk::deltaTimeCorrection = c.deltaTimeCorrection;
		PerspectiveCamera camera;
		camera.interpolation = c.interpolation;
		camera.yaw = 90;
		camera.update(&vesk::step);
		const float radians = glm::radians(c.expectedDegrees);
		expectNear(camera.forwardVectorRotated, {std::cos(radians), 0, -std::sin(radians)});
	}
	vesk::deltaTimeCorrection = 1.0;
}

// Yaw 350 is 10 degrees the other way round, so the short arc keeps forward.x at or above cos 10°
// ≈ 0.985 on every frame; interpolation is left at its default and 200 updates must reach yaw 350.
TEST(PerspectiveCamera, SmoothedTurnTakesTheShorterArcAndConverges) {
	PerspectiveCamera camera;
	camera.yaw = 350;
	for (int i = 0; i < 200; ++i) {
		camera.update(&vesk::step);
		// Going the long way round would swing through yaw 180 (forward -x).
		ASSERT_GT(camera.forwardVectorRotated.x, 0.9f) << "frame " << i;
	}
	const float radians = glm::radians(350.0f);
	expectNear(camera.forwardVectorRotated, {std::cos(radians), 0, -std::sin(radians)}, 1e-4f);
}

// Translations add down the tree: (1, 0, 0) + (5, 1.5, 22.5) puts the eye at (6, 1.5, 22.5), and
// the view must carry it to the origin.
TEST(PerspectiveCamera, PositionComesFromTheTransformItHangsUnder) {
	Mounted<PerspectiveCamera> mounted;
	mounted.root.translate(1, 0, 0);
	mounted.wrapper->translate(5, 1.5f, 22.5f);
	mounted.root.update(&vesk::step);

	expectNear(mounted.camera->lookFromSpot, {6, 1.5f, 22.5f});
	expectNear(mounted.camera->lookAtSpot, {7, 1.5f, 22.5f});
	const glm::vec4 eyeInView = mounted.camera->getViewMatrix() * glm::vec4(6, 1.5f, 22.5f, 1);
	expectNear(glm::vec3(eyeInView), {0, 0, 0}, 1e-4f);
}

// The standard OpenGL perspective, indexed column first: f = 1/tan 30° is a 60-degree vertical
// view, aspect 200/100 = 2 gives m[0][0] = f/2, m[2][2] = -(far + near)/(far - near), and m[2][3]
// = -1 copies -z into w.
TEST(PerspectiveCamera, ProjectionIsTheClassicPerspective) {
	PerspectiveCamera camera;
	camera.nearClip = 0.5f;
	camera.farClip = 50;
	const glm::mat4 m = camera.getProjectionMatrix({200, 100});
	const float f = 1.0f / std::tan(glm::radians(30.0f));
	EXPECT_NEAR(m[0][0], f / 2.0f, tolerance);
	EXPECT_NEAR(m[1][1], f, tolerance);
	EXPECT_NEAR(m[2][2], -50.5f / 49.5f, tolerance);
	EXPECT_NEAR(m[2][3], -1.0f, tolerance);
	EXPECT_NEAR(m[3][2], -2.0f * 50 * 0.5f / 49.5f, tolerance);
	EXPECT_EQ(m[3][3], 0.0f);
}

// worldToScreen returns pixels, so (10, 0, 0) straight ahead lands at (100, 50); screenToWorld
// takes fractions, and the centre probes put the near plane 1 unit and the far plane 100 units
// ahead. The off-axis point has x = 1, on the near plane, hence depth 0 on the way back.
TEST(Camera, WorldToScreenAndBack) {
	PerspectiveCamera camera;
	camera.update(&vesk::step);
	const glm::uvec2 screen(200, 100);

	const glm::vec3 centre = camera.worldToScreen({10, 0, 0}, screen);
	EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
	EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
	// Depth is the clip-space z, not divided by w.
	const glm::vec4 clip = camera.getProjectionMatrix(glm::vec2(screen)) * glm::vec4(0, 0, -10, 1);
	EXPECT_NEAR(centre.z, clip.z, 1e-4f);

	// Screen positions are fractions; depth 0 is the near plane, 1 the far plane.
	expectNear(camera.screenToWorld({0.5f, 0.5f, 0.0f}, screen), {1, 0, 0}, 1e-4f);
	expectNear(camera.screenToWorld({0.5f, 0.5f, 1.0f}, screen), {100, 0, 0}, 1e-2f);

	// A point off the axis comes back where it was, in pixel then fraction terms.
	const glm::vec3 world(1, 0.2f, 0.3f);
	const glm::vec3 pixel = camera.worldToScreen(world, screen);
	const glm::vec3 back = camera.screenToWorld({pixel.x / 200, pixel.y / 100, 0.0f}, screen);
	expectNear(back, world, 1e-4f);
}

// Each input component is clamped to [0, 1] first.
TEST(Camera, ScreenToWorldClampsItsInput) {
	PerspectiveCamera camera;
	camera.update(&vesk::step);
	const glm::uvec2 screen(64, 64);
	expectNear(camera.screenToWorld({2.0f, -1.0f, 7.0f}, screen), camera.screenToWorld({1.0f, 0.0f, 1.0f}, screen),
	           1e-3f);
	expectNear(camera.screenToWorld({-0.5f, 1.5f, -3.0f}, screen), camera.screenToWorld({0.0f, 1.0f, 0.0f}, screen),
	           1e-4f);
}

// No update is needed: the constructor sets yaw -90, turning forward from +x to +z, and takes near
// and far from its last two arguments.
TEST(OrthographicCamera, IsReadyAtConstructionAndLooksAlongPositiveZ) {
	OrthographicCamera camera(0, 64, 0, 64, -1, 1);
	EXPECT_EQ(camera.yaw, -90.0f);
	EXPECT_EQ(camera.nearClip, -1.0f);
	EXPECT_EQ(camera.farClip, 1.0f);
	expectNear(camera.forwardVectorRotated, {0, 0, 1});
	expectNear(camera.lookAtSpot, {0, 0, 1});
}

// 64 units span 128 pixels in x (2 per unit) and 256 in y (4 per unit), so (16, 48) maps to (32,
// 192); with left at -64, world 0 falls half way, at pixel 64.
TEST(OrthographicCamera, MapsItsBoundsOntoTheViewport) {
	OrthographicCamera camera(0, 64, 0, 64, -1, 1);
	const glm::uvec2 viewport(128, 256);
	// The screen size does not matter; the bounds alone decide.
	expectNear(camera.worldToScreen({0, 0, 0}, viewport), {0, 0, 0}, 1e-4f);
	expectNear(camera.worldToScreen({64, 64, 0}, viewport), {128, 256, 0}, 1e-3f);
	expectNear(camera.worldToScreen({16, 48, 0}, viewport), {32, 192, 0}, 1e-3f);

	// New bounds take effect at the next projection.
	camera.left = -64;
	expectNear(camera.worldToScreen({0, 0, 0}, viewport), {64, 0, 0}, 1e-3f);
}

namespace {
/// Draws world-space rectangles through a camera's matrices with a bare GL program, into
/// a frame buffer of the given size, and reads the picture back (rows bottom first).
class FlatPainter {
public:
	// Builds a program that paints every fragment opaque red; binding attribute 0 to p before
	// linking is what lets paint feed positions through attribute 0.
	FlatPainter(unsigned int size) : size(size) {
		const char* vertex = "#version 150\nin vec3 p;\nuniform mat4 MVP;\n"
		                     "void main(){ gl_Position = MVP * vec4(p, 1.0); }\n";
		const char* fragment = "#version 150\nout vec4 c;\nvoid main(){ c = vec4(1.0, 0.0, 0.0, 1.0); }\n";
		program = glCreateProgram();
		for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
			const GLuint shader = glCreateShader(type);
			glShaderSource(shader, 1, &source, nullptr);
			glCompileShader(shader);
			glAttachShader(program, shader);
			glDeleteShader(shader);
		}
		glBindAttribLocation(program, 0, "p");
		glLinkProgram(program);
		glGenVertexArrays(1, &vao);
		glGenBuffers(1, &vbo);
		frameBuffer = new FrameBufferInterface(
		    {{FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA}}, size, size,
		    true);
	}
	~FlatPainter() {
		frameBuffer->decrementAndDelete();
		glDeleteBuffers(1, &vbo);
		glDeleteVertexArrays(1, &vao);
		glDeleteProgram(program);
	}

	// Each rectangle (x0, y0, x1, y1) becomes two triangles at z 0: {0, 0, 1, 1} gives (0,0) (1,0)
	// (1,1) and (1,1) (0,1) (0,0). With no model matrix the rectangles stay in world units.
	std::vector<unsigned char> paint(Camera& camera, const std::vector<glm::vec4>& rectangles) {
		std::vector<float> triangles;
		for (const glm::vec4& r : rectangles) {
			const float corners[6][2] = {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.z, r.w}, {r.x, r.w}, {r.x, r.y}};
			for (const auto& corner : corners) {
				triangles.insert(triangles.end(), {corner[0], corner[1], 0.0f});
			}
		}
		frameBuffer->bindFrameBuffer();
		glViewport(0, 0, static_cast<GLsizei>(size), static_cast<GLsizei>(size));
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		glUseProgram(program);
		const glm::vec2 screen(static_cast<float>(size));
		const glm::mat4 mvp = camera.getProjectionMatrix(screen) * camera.getViewMatrix();
		glUniformMatrix4fv(glGetUniformLocation(program, "MVP"), 1, GL_FALSE, glm::value_ptr(mvp));
		glBindVertexArray(vao);
		glBindBuffer(GL_ARRAY_BUFFER, vbo);
		glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)), triangles.data(),
		             GL_STREAM_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
		glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3));
		glBindVertexArray(0);
		FrameBufferInterface::popFrameBuffer();

		// getPixelData hands back a buffer released with std::free, so its 4 × size × size bytes
		// are copied out first.
		unsigned char* raw = frameBuffer->getPixelData(0);
		std::vector<unsigned char> pixels(raw, raw + 4 * size * size);
		std::free(raw);
		return pixels;
	}

	// Checks only the red byte, y counted from the bottom row; the background's red is 0, so 255
	// means a triangle covered the pixel's centre.
	bool red(const std::vector<unsigned char>& pixels, unsigned int x, unsigned int y) const {
		return pixels[4 * (y * size + x)] == 255;
	}

private:
	unsigned int size;
	GLuint program = 0;
	GLuint vao = 0;
	GLuint vbo = 0;
	FrameBufferInterface* frameBuffer;
};
} // namespace

class CameraPixels : public GlTest {};

// At one unit per pixel each square covers exactly one pixel centre, so a count of 2 shows neither
// spills.
TEST_F(CameraPixels, OrthographicBoundsLandOnTheViewportCorners) {
	OrthographicCamera camera(0, 64, 0, 64, -1, 1);
	FlatPainter painter(64);
	// One world unit square at each corner of the bounds.
	const auto pixels = painter.paint(camera, {{0, 0, 1, 1}, {63, 63, 64, 64}});

	int redCount = 0;
	for (unsigned int y = 0; y < 64; ++y) {
		for (unsigned int x = 0; x < 64; ++x) {
			redCount += painter.red(pixels, x, y) ? 1 : 0;
		}
	}
	EXPECT_TRUE(painter.red(pixels, 0, 0)) << "world (0, 0) is the bottom-left pixel";
	EXPECT_TRUE(painter.red(pixels, 63, 63)) << "world (64, 64) is the top-right pixel";
	EXPECT_EQ(redCount, 2);
}

// x from 0 to 8 covers the centres of columns 0 to 7; column 8's centre at 8.5 is outside.
TEST_F(CameraPixels, OrthographicXRunsLeftToRight) {
	OrthographicCamera camera(0, 64, 0, 64, -1, 1);
	FlatPainter painter(64);
	const auto pixels = painter.paint(camera, {{0, 0, 8, 64}});
	EXPECT_TRUE(painter.red(pixels, 0, 32));
	EXPECT_TRUE(painter.red(pixels, 7, 32));
	EXPECT_FALSE(painter.red(pixels, 8, 32));
	EXPECT_FALSE(painter.red(pixels, 63, 32));
}

// Speed 2 and one controller update move 2 units per key; opposite keys cancel and perpendicular
// ones add. The wrapper moves, not the camera.
TEST(CameraController, ArrowKeysMoveTheTransformTheCameraHangsUnder) {
	struct Case {
		const char* name;
		std::vector<int> keys;
		glm::vec3 moved;
	};
	// Yawed 90 degrees: forward is -z and right is +x.
	const Case cases[] = {
	    {"forward", {GLFW_KEY_UP}, {0, 0, -2}},
	    {"backward", {GLFW_KEY_DOWN}, {0, 0, 2}},
	    {"left", {GLFW_KEY_LEFT}, {-2, 0, 0}},
	    {"right", {GLFW_KEY_RIGHT}, {2, 0, 0}},
	    {"forward and right add up", {GLFW_KEY_UP, GLFW_KEY_RIGHT}, {2, 0, -2}},
	    {"forward and backward stay put", {GLFW_KEY_UP, GLFW_KEY_DOWN}, {0, 0, 0}},
	    {"nothing held", {}, {0, 0, 0}},
	};
	Keyboard& keyboard = Keyboard::getInstance();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Mounted<MousePerspectiveCamera> mounted;
		mounted.camera->interpolation = 1;
		mounted.camera->yaw = 90;
		mounted.camera->controller->movementSpeed = 2;
		// Updated first so the camera's axes reflect yaw 90 before the controller moves along
		// them.
		mounted.camera->update(&vesk::step);
		mounted.wrapper->translate(3, 4, 5, false);

		for (int key : c.keys) {
			keyboard.keyDownListener(key);
		}
		mounted.camera->controller->update(&vesk::step);
		for (int key : c.keys) {
			keyboard.keyUpListener(key);
		}
		// Released and updated so the next case starts with no key held.
		keyboard.update(&vesk::step);
		expectNear(mounted.wrapper->getTranslationVector(), glm::vec3(3, 4, 5) + c.moved);
	}
}

// rawX and rawY are set before the camera exists, so its controller starts from (100, 100); moving
// 40 pixels in x and 20 in y gives yaw -2 and pitch -1, 0.05 degrees per pixel.
TEST(CameraController, MouseTurnsTheCameraOneFrameLater) {
	Mouse& mouse = Mouse::getInstance();
	mouse.rawX = 100;
	mouse.rawY = 100;
	Mounted<MousePerspectiveCamera> mounted;
	MousePerspectiveCamera& camera = *mounted.camera;
	camera.interpolation = 1;

	mouse.rawX = 140;
	mouse.rawY = 80;
	// The camera's own update runs the controller after the orientation is taken.
	camera.update(&vesk::step);
	EXPECT_FLOAT_EQ(camera.yaw, -2.0f);
	EXPECT_FLOAT_EQ(camera.pitch, -1.0f);
	expectNear(camera.forwardVectorRotated, {1, 0, 0});

	camera.update(&vesk::step);
	expectNear(camera.forwardVectorRotated, glm::quat(camera.calcOrientation()) * glm::vec3(1, 0, 0));
	EXPECT_GT(camera.forwardVectorRotated.z, 0.0f) << "moving the mouse right turns right";
	EXPECT_LT(camera.forwardVectorRotated.y, 0.0f) << "moving the mouse down pitches down";

	// No movement, no change.
	camera.update(&vesk::step);
	EXPECT_FLOAT_EQ(camera.yaw, -2.0f);
	EXPECT_FLOAT_EQ(camera.pitch, -1.0f);
}

// With both switches off, a held key and a 50-pixel mouse move change nothing. A parentless camera
// and a controller with no camera need only get through update.
TEST(CameraController, DisabledOrOrphanedControllersLeaveTheCameraAlone) {
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();
	keyboard.keyDownListener(GLFW_KEY_UP);

	Mounted<MousePerspectiveCamera> mounted;
	CameraController& controller = *mounted.camera->controller;
	controller.movementEnabled = false;
	controller.rotationEnabled = false;
	mouse.rawX += 50;
	controller.update(&vesk::step);
	expectNear(mounted.wrapper->getTranslationVector(), {0, 0, 0});
	EXPECT_EQ(mounted.camera->yaw, 0.0f);

	// A camera outside any tree is not moved; the lookup of its parent warns.
	LogCapture log;
	MousePerspectiveCamera loose;
	loose.controller->update(&vesk::step);
	EXPECT_TRUE(log.contains("The list of parents was empty - Return nullptr"));

	CameraController detached(nullptr);
	detached.update(&vesk::step);
	keyboard.keyUpListener(GLFW_KEY_UP);
}

namespace {
/// A part of a scene's tree that writes down the matrices it is drawn with.
class MatrixProbe : public NodeChild, public NodeRenderable {
public:
	// Copies the stack's matrices as they stand when the tree draws it; the zero starting matrices
	// make a never-drawn probe fail every comparison.
	void render(MatrixStack* matrixStack, RenderOptions*) override {
		projection = matrixStack->projectionMatrix;
		view = matrixStack->viewMatrix;
		mvp = matrixStack->getMVP();
	}
	glm::mat4 projection{0.0f};
	glm::mat4 view{0.0f};
	glm::mat4 mvp{0.0f};
};
} // namespace

class SceneCamera : public GlTest {};

TEST_F(SceneCamera, SceneDrawsThroughItsActiveCamera) {
	Scene scene(nullptr);
	auto* probe = new MatrixProbe();
	scene.childTransform->addChild(probe);
	auto* camera = new PerspectiveCamera();
	scene.childTransform->addChild(camera)->translate(5, 1.5f, 22.5f);
	scene.cameras.push_back(camera);
	scene.activeCamera = camera;
	camera->interpolation = 1;
	camera->yaw = 90;
	scene.update(&vesk::step);

	MatrixStack stack;
	RenderOptions options;
	// Only the 300 × 150 size reaches the projection, not the (10, 20) offset: aspect 2, hence
	// m[1][1]/m[0][0] = 2.
	options.viewPortDimensions = {10, 20, 300, 150};
	LogCapture log;
	scene.render(&stack, &options);

	EXPECT_TRUE(log.messages.empty());
	EXPECT_EQ(probe->projection, camera->getProjectionMatrix({300, 150})) << "aspect from the viewport's size";
	EXPECT_NEAR(probe->projection[1][1] / probe->projection[0][0], 2.0f, 1e-5f);
	EXPECT_EQ(probe->view, camera->getViewMatrix());
	// The MVP cache follows the new matrices: a point ahead of the camera lands mid-screen.
	const glm::vec4 clip = probe->mvp * glm::vec4(5, 1.5f, 12.5f, 1);
	// (5, 1.5, 12.5) lies 10 units down the camera's forward -z, so its normalised x and y are 0.
	EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
	EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
}
