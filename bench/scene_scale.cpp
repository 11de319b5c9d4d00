// How many moving textured sprites the engine draws per second, beside a hand-written program
// that draws the same picture in one call. Each sprite is a MeshEntity sharing one 8 x 8 quad
// mesh, one 8 x 8 texture and one component shader (MVP + texture), moved every frame and drawn
// through the scene's own update and render, in a 600 x 600 window with frames unpaced. The
// hand-written program writes the same quads into one buffer each frame and draws them with
// one call, with the same texture, blending and depth test, and the same memory settings as
// the engine's start-up. Before measuring, the two pictures of the same frame are compared
// (they must match to 1 LSB).
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON
//   cmake --build build-bench --target scene_scale
//   LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a build-bench/bench/scene_scale [N ...]
//
// With "engine N" or "hand N" it measures one program at one N, once: a run to profile.
#include "FrameCost.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Log.h"
#include "core/RenderOptions.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "platform/Platform.h"
#include "render/ComponentShaderBase.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/ProgrammaticTexture.h"
#include "render/QuadMesh.h"
#include "render/ShaderComponents.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int windowSide = 600;
constexpr int spriteSide = 8;
constexpr int warmUpFrames = 20;
constexpr double measuredSeconds = 3.0;
constexpr int rounds = 3;
/// The frame both pictures are taken of.
constexpr int comparedFrame = 7;
constexpr int comparedCount = 5000;

/// Frames for a few seconds of wall clock (at least ten), so that both small and large N
/// give figures of similar weight.
FrameCost measure(const std::function<void(int)>& frame, int firstFrame) {
	const auto start = std::chrono::steady_clock::now();
	const double cpuStart = FrameCost::processCpuSeconds();
	int frames = 0;
	double elapsed = 0.0;
	while (frames < 10 || elapsed < measuredSeconds) {
		frame(firstFrame + frames);
		++frames;
		if (frames % 10 == 0) {
			glFinish();
			elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		}
	}
	glFinish();
	elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return {frames / elapsed, (FrameCost::processCpuSeconds() - cpuStart) * 1000.0 / frames};
}

/// Where sprite i's lower-left corner sits in frame f, in whole pixels (so that no quad edge
/// falls on a pixel centre and both programs cover the same pixels).
glm::vec2 spritePlace(int i, int frame) {
	const int span = windowSide - spriteSide;
	const int x = (i * 37 + frame * (1 + i % 3)) % span;
	const int y = (i * 53 / 7 + frame * (1 + i % 2)) % span;
	return {static_cast<float>(x), static_cast<float>(y)};
}

/// The sprite's picture: a ring of colours with a half-transparent middle, so blending shows.
std::vector<unsigned char> spritePixels() {
	std::vector<unsigned char> pixels(spriteSide * spriteSide * 4);
	for (int y = 0; y < spriteSide; ++y) {
		for (int x = 0; x < spriteSide; ++x) {
			unsigned char* p = &pixels[static_cast<std::size_t>((y * spriteSide + x) * 4)];
			const bool edge = x == 0 || y == 0 || x == spriteSide - 1 || y == spriteSide - 1;
			p[0] = static_cast<unsigned char>(40 + x * 25);
			p[1] = static_cast<unsigned char>(40 + y * 25);
			p[2] = edge ? 220 : 90;
			p[3] = edge ? 255 : 128;
		}
	}
	return pixels;
}

/// The frame being drawn, read before the swap (after it the back buffer holds nothing to rely on).
std::vector<unsigned char> readWindow() {
	std::vector<unsigned char> pixels(static_cast<std::size_t>(windowSide * windowSide * 4));
	glReadBuffer(GL_BACK);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, windowSide, windowSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

// ---------------------------------------------------------------------------------------
// The engine's sprite scene.

class SpriteScene : public Scene {
public:
	SpriteScene(Game* game, int count) : Scene(game) {
		camera = new OrthographicCamera(0.0f, windowSide, 0.0f, windowSide, -10.0f, 10.0f);
		childTransform->addChild(camera);
		cameras.push_back(camera);
		activeCamera = camera;

		shader = new ComponentShaderBase();
		shader->addComponent(new ShaderComponentMVP(shader));
		shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
		shader->compileShader();
		shader->incrementReferenceCount();

		texture = new ProgrammaticTexture(false);
		texture->incrementReferenceCount();
		texture->width = spriteSide;
		texture->height = spriteSide;
		texture->numChannels = 4;
		texture->numPixels = spriteSide * spriteSide;
		texture->numBytes = texture->numPixels * 4;
		const std::vector<unsigned char> pixels = spritePixels();
		auto* data = static_cast<unsigned char*>(std::malloc(pixels.size()));
		std::copy(pixels.begin(), pixels.end(), data);
		texture->setData(data);

		// A quad from (0, 0) to (8, 8), UV (0, 0) at its top-left as the factory makes it.
		const float half = spriteSide / 2.0f;
		mesh = MeshFactory::getPlaneMesh(half, half, false);
		for (Vertex& vertex : mesh->vertices) {
			vertex.x += half;
			vertex.y += half;
		}
		mesh->dirty = true;
		mesh->scaleModeMag = GL_NEAREST;
		mesh->scaleModeMin = GL_NEAREST;
		mesh->pushTexture2D(texture);
		mesh->incrementReferenceCount();

		for (int i = 0; i < count; ++i) {
			places.push_back(childTransform->addChild(new MeshEntity(mesh, shader)));
		}
		placeSprites(0);
	}

	~SpriteScene() override {
		delete childTransform;
		childTransform = nullptr;
		mesh->decrementAndDelete();
		texture->decrementAndDelete();
		shader->decrementAndDelete();
	}

	void placeSprites(int frame) {
		for (std::size_t i = 0; i < places.size(); ++i) {
			const glm::vec2 place = spritePlace(static_cast<int>(i), frame);
			places[i]->translate(place.x, place.y, 0.0f, false);
		}
	}

	void update(Step* step) override {
		placeSprites(++frame);
		Scene::update(step);
	}

	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		Scene::render(matrixStack, renderOptions);
		if (frame == comparedFrame) {
			picture = readWindow();
		}
	}

	int frame = 0;
	OrthographicCamera* camera;
	ComponentShaderBase* shader;
	ProgrammaticTexture* texture;
	QuadMesh* mesh;
	std::vector<Transform*> places;
	std::vector<unsigned char> picture;
};

class SpriteGame : public Game {
public:
	explicit SpriteGame(int count) : Game("sprites", nullptr, true) {
		scenes["sprites"] = currentScene = new SpriteScene(this, count);
	}
	void addSplashes() override {}
};

struct EngineRun {
	FrameCost cost;
	std::vector<unsigned char> picture;
};

EngineRun engineRun(int count) {
	const fs::path folder = fs::temp_directory_path() / ("scene_scale_" + std::to_string(::getpid()));
	fs::create_directories(folder / "data");
	std::ofstream(folder / "data/config.json") << R"({"resolution": {"x": 600, "y": 600}, "fps": 60, "rngSeed": 1, )"
	                                              R"("title": "scene_scale"})";
	const fs::path previous = fs::current_path();
	fs::current_path(folder);

	Log::setSink([](Log::Level, const std::string&) {});
	// Every pass of the loop finds a period gone by, so each makes a frame at once.
	double now = 0.0;
	vesk::clockTime = [&now] { return now += 1.0 / 60.0; };
	vesk::waitForFrame = nullptr;
	vesk::initialize();
	glfwSwapInterval(0);
	EngineRun run;
	{
		SpriteGame game(count);
		game.printFps = false;
		game.init();
		// The scene's frame count starts at 1 with the first update.
		for (int i = 1; i <= comparedFrame; ++i) {
			game.performGameLoop();
		}
		run.picture = static_cast<SpriteScene*>(game.currentScene)->picture;
		for (int i = 0; i < warmUpFrames; ++i) {
			game.performGameLoop();
		}
		run.cost = measure([&game](int) { game.performGameLoop(); }, 0);
	}
	vesk::destruct();
	fs::current_path(previous);
	fs::remove_all(folder);
	return run;
}

// ---------------------------------------------------------------------------------------
// The hand-written program: every quad into one buffer, one draw.

GLuint compile(GLenum kind, const char* text) {
	const GLuint shader = glCreateShader(kind);
	glShaderSource(shader, 1, &text, nullptr);
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	if (ok == 0) {
		throw std::runtime_error("hand-written shader did not compile");
	}
	return shader;
}

EngineRun handRun(int count) {
	// The engine keeps freed memory at start-up, which spares it the page faults of the
	// driver's per-draw buffers; the hand-written program gets the same, so that the two
	// differ only in what they do per sprite.
	platform::keepFreedMemory();
	if (glfwInit() == GLFW_FALSE) {
		throw std::runtime_error("no GLFW");
	}
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
	GLFWwindow* window = glfwCreateWindow(windowSide, windowSide, "scene_scale hand-written", nullptr, nullptr);
	if (window == nullptr) {
		throw std::runtime_error("no window");
	}
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	glewInit();
	glGetError();
	glfwSwapInterval(0);

	const GLuint program = glCreateProgram();
	glAttachShader(program, compile(GL_VERTEX_SHADER, "#version 150\n"
	                                                  "in vec2 position;\n"
	                                                  "in vec2 uv;\n"
	                                                  "uniform mat4 projection;\n"
	                                                  "out vec2 fragUV;\n"
	                                                  "void main(){\n"
	                                                  "\tfragUV = uv;\n"
	                                                  "\tgl_Position = projection * vec4(position, 0.0, 1.0);\n"
	                                                  "}\n"));
	glAttachShader(program, compile(GL_FRAGMENT_SHADER, "#version 150\n"
	                                                    "in vec2 fragUV;\n"
	                                                    "uniform sampler2D sprite;\n"
	                                                    "out vec4 outColor;\n"
	                                                    "void main(){ outColor = texture(sprite, fragUV); }\n"));
	glBindAttribLocation(program, 0, "position");
	glBindAttribLocation(program, 1, "uv");
	glLinkProgram(program);
	glUseProgram(program);
	// The engine's camera's own matrices: its turn to look along +z leaves a float residue in
	// view depth that varies with x, and that residue decides which of two overlapping
	// sprites at z = 0 passes the depth test.
	OrthographicCamera camera(0.0f, windowSide, 0.0f, windowSide, -10.0f, 10.0f);
	const glm::mat4 projection = camera.getProjectionMatrix(glm::vec2(windowSide)) * camera.getViewMatrix();
	glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, glm::value_ptr(projection));
	glUniform1i(glGetUniformLocation(program, "sprite"), 0);

	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	const std::vector<unsigned char> pixels = spritePixels();
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, spriteSide, spriteSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

	GLuint vao = 0;
	GLuint vbo = 0;
	GLuint ibo = 0;
	glGenVertexArrays(1, &vao);
	glBindVertexArray(vao);
	glGenBuffers(1, &vbo);
	glGenBuffers(1, &ibo);
	glBindBuffer(GL_ARRAY_BUFFER, vbo);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
	std::vector<GLuint> indices;
	for (int i = 0; i < count; ++i) {
		const auto k = static_cast<GLuint>(i * 4);
		indices.insert(indices.end(), {k, k + 1, k + 2, k + 2, k + 3, k});
	}
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
	             GL_STATIC_DRAW);

	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glViewport(0, 0, windowSide, windowSide);

	std::vector<float> vertices(static_cast<std::size_t>(count) * 16);
	std::vector<unsigned char> picture;
	const auto drawFrame = [&](int frame) {
		const float side = spriteSide;
		for (int i = 0; i < count; ++i) {
			const glm::vec2 p = spritePlace(i, frame);
			// The corners in the order the engine's plane mesh has them.
			const float quad[16] = {p.x,        p.y + side, 0.0f, 0.0f, p.x + side, p.y + side, 1.0f, 0.0f,
			                        p.x + side, p.y,        1.0f, 1.0f, p.x,        p.y,        0.0f, 1.0f};
			std::copy(quad, quad + 16, vertices.begin() + static_cast<std::ptrdiff_t>(i) * 16);
		}
		glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
		             GL_STREAM_DRAW);
		glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
		if (frame == comparedFrame) {
			picture = readWindow();
		}
		glfwSwapBuffers(window);
		glfwPollEvents();
	};
	EngineRun run;
	for (int f = 1; f <= comparedFrame; ++f) {
		drawFrame(f);
	}
	run.picture = picture;
	for (int f = 0; f < warmUpFrames; ++f) {
		drawFrame(comparedFrame + 1 + f);
	}
	run.cost = measure(drawFrame, comparedFrame + 1 + warmUpFrames);

	glDeleteBuffers(1, &ibo);
	glDeleteBuffers(1, &vbo);
	glDeleteVertexArrays(1, &vao);
	glDeleteTextures(1, &texture);
	glDeleteProgram(program);
	glfwDestroyWindow(window);
	glfwTerminate();
	return run;
}

/// The largest difference of any channel of any pixel.
int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
	int largest = 0;
	for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
		const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
		largest = std::max(largest, d);
	}

	return a.size() == b.size() ? largest : 255;
}

/// One program at one N in a process of its own, so that no start-up state carries over.
FrameCost costInChild(const std::string& self, const std::string& which, int count) {
	const std::string command = "'" + self + "' " + which + " " + std::to_string(count);
	return FrameCost::measuredBy(command, "scene_scale: %*s %*d %lf frames/s %lf");
}
} // namespace

int main(int argc, char** argv) {
	try {
		if (argc == 3 && (argv[1] == std::string("engine") || argv[1] == std::string("hand"))) {
			const int count = std::atoi(argv[2]);
			const bool engine = argv[1] == std::string("engine");
			const FrameCost cost = engine ? engineRun(count).cost : handRun(count).cost;
			std::printf("scene_scale: %s %d %.2f frames/s %.4f ms CPU a frame\n", argv[1], count, cost.framesPerSecond,
			            cost.cpuMillisecondsPerFrame);
			return 0;
		}
		std::vector<int> counts;
		for (int i = 1; i < argc; ++i) {
			counts.push_back(std::atoi(argv[i]));
		}
		if (counts.empty()) {
			counts = {100, 1000, 2500, 5000, 10000, 20000};
		}
		// The pictures first: the comparison means nothing if they differ. At this N many
		// sprites overlap, so the order of drawing and the depth test show as well.
		{
			const std::vector<unsigned char> engine = engineRun(comparedCount).picture;
			const std::vector<unsigned char> hand = handRun(comparedCount).picture;
			const int difference = largestDifference(engine, hand);
			// A picture of the background alone would match too: count the pixels sprites cover.
			std::size_t covered = 0;
			for (std::size_t i = 0; i + 3 < hand.size(); i += 4) {
				covered += hand[i] != hand[0] || hand[i + 1] != hand[1] || hand[i + 2] != hand[2] ? 1 : 0;
			}
			std::printf(
			    "scene_scale: pictures of frame %d at N = %d differ by at most %d LSB (%zu pixels of sprites)\n",
			    comparedFrame, comparedCount, difference, covered);
			if (difference > 1 || covered == 0) {
				std::fprintf(stderr, "scene_scale: the two programs draw different pictures\n");
				return 1;
			}
		}
		const std::string self = fs::read_symlink("/proc/self/exe").string();
		std::printf("| N | engine fps | hand-written fps | ratio | engine CPU ms/frame | hand-written CPU ms/frame |\n"
		            "|---|---|---|---|---|---|\n");
		for (const int count : counts) {
			// Alternating rounds, each program's best kept, so that a burst of other work on the
			// machine does not decide the ratio.
			FrameCost engine;
			FrameCost hand;
			for (int round = 0; round < rounds; ++round) {
				engine = FrameCost::best(engine, costInChild(self, "engine", count));
				hand = FrameCost::best(hand, costInChild(self, "hand", count));
			}
			std::printf("| %d | %.1f | %.1f | %.2f | %.2f | %.2f |\n", count, engine.framesPerSecond,
			            hand.framesPerSecond, engine.framesPerSecond / hand.framesPerSecond,
			            engine.cpuMillisecondsPerFrame, hand.cpuMillisecondsPerFrame);
			std::fflush(stdout);
		}
	} catch (const std::exception& failure) {
		std::fprintf(stderr, "scene_scale: %s\n", failure.what());
		return 1;
	}
	return 0;
}
