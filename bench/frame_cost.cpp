// What the engine costs per frame on each screen of the game: the title screen, the play scene
// and an ending, each against a minimal hand-written GLFW program that draws the play scene's
// layers (three clouds, the room, the poser, a photographer) into a 64 x 64 frame buffer and
// scales it into the same 512 x 512 window. All run as fast as they can, one after the other in
// this process; the lines printed give frames per second and CPU time per frame beside the
// minimal program's (the goals: play at 0.8 of the minimal program's rate or better, and the
// title screen and the ending at the play scene's CPU time per frame or less).
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON && cmake --build build-bench
//   LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a build-bench/bench/frame_cost
//
// With "title", "play" or "ending" as its argument it measures that screen alone, once: a
// run to profile (perf record, valgrind --tool=callgrind).
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "input/Mouse.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
constexpr int windowSide = 512;
constexpr int measuredFrames = 1500;
constexpr int rounds = 3;

double secondsSince(std::chrono::steady_clock::time_point start) {
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// CPU time of the whole process, the renderer's threads included: on a machine shared with
/// other work it moves far less than the wall clock does.
double processCpuSeconds() {
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Cost {
	double framesPerSecond = 0.0;
	double cpuMillisecondsPerFrame = 0.0;
};

Cost measure(const std::function<void(int)>& frame) {
	const auto start = std::chrono::steady_clock::now();
	const double cpuStart = processCpuSeconds();
	for (int i = 0; i < measuredFrames; ++i) {
		frame(i);
	}
	glFinish();
	return {measuredFrames / secondsSince(start), (processCpuSeconds() - cpuStart) * 1000.0 / measuredFrames};
}

enum class Screen { Title, Play, Ending };

const char* nameOf(Screen screen) {
	switch (screen) {
	case Screen::Title:
		return "title screen";
	case Screen::Play:
		return "play scene";
	case Screen::Ending:
		return "ending";
	}
	return "";
}

/// The engine and the game in a scratch folder that sees the project's assets, measured on
/// one screen.
Cost engineCost(Screen screen) {
	const fs::path folder = fs::temp_directory_path() / ("frame_cost_" + std::to_string(::getpid()));
	fs::create_directories(folder / "data");
	fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", folder / "assets");
	std::ofstream(folder / "data/config.json")
	    << R"({"resolution": {"x": 512, "y": 512}, "fps": 60, "rngSeed": 1, "title": "frame_cost"})";
	const fs::path previous = fs::current_path();
	fs::current_path(folder);

	Log::setSink([](Log::Level, const std::string&) {});
	// Every pass of the loop finds a period gone by, so each makes a frame at once.
	double now = 0.0;
	vesk::clockTime = [&now] { return now += 1.0 / 60.0; };
	vesk::waitForFrame = nullptr;
	vesk::initialize();
	glfwSwapInterval(0);
	auto* resources = new MY_ResourceManager();
	auto* game = new MY_Game();
	game->printFps = false;
	game->init();
	const auto frames = [game](int count) {
		for (int i = 0; i < count; ++i) {
			game->performGameLoop();
		}
	};
	frames(40);
	if (screen != Screen::Title) {
		Mouse& mouse = Mouse::getInstance();
		mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
		frames(1);
		mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
		frames(300);
		if (game->currentSceneKey != "main") {
			throw std::runtime_error("the play scene did not start");
		}
	}
	if (screen == Screen::Ending) {
		static_cast<MY_Scene_Main*>(game->scenes.at("main"))->energy = 0.0f;
		// Past the prompt's half second.
		frames(60);
		if (game->currentSceneKey != "gameover") {
			throw std::runtime_error("the ending did not come");
		}
	}
	const Cost cost = measure([game](int) { game->performGameLoop(); });
	delete game;
	delete resources;
	vesk::destruct();
	fs::current_path(previous);
	fs::remove_all(folder);
	return cost;
}

GLuint compile(GLenum type, const char* source) {
	const GLuint shader = glCreateShader(type);
	glShaderSource(shader, 1, &source, nullptr);
	glCompileShader(shader);
	return shader;
}

GLuint program(const char* vertex, const char* fragment) {
	const GLuint id = glCreateProgram();
	glAttachShader(id, compile(GL_VERTEX_SHADER, vertex));
	glAttachShader(id, compile(GL_FRAGMENT_SHADER, fragment));
	glBindAttribLocation(id, 0, "position");
	glLinkProgram(id);
	return id;
}

GLuint loadTexture(const std::string& name) {
	int width = 0;
	int height = 0;
	int channels = 0;
	const std::string path = std::string(NIMBREL_SOURCE_DIR) + "/assets/textures/" + name + ".png";
	stbi_set_flip_vertically_on_load(1);
	unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
	if (pixels == nullptr) {
		throw std::runtime_error("missing " + path);
	}
	GLuint id = 0;
	glGenTextures(1, &id);
	glBindTexture(GL_TEXTURE_2D, id);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	stbi_image_free(pixels);
	return id;
}

/// The same picture drawn by hand: one quad, a texture per layer, a frame buffer.
Cost minimalCost() {
	if (!glfwInit()) {
		throw std::runtime_error("GLFW could not start: no display?");
	}
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	GLFWwindow* window = glfwCreateWindow(windowSide, windowSide, "frame_cost minimal", nullptr, nullptr);
	glfwMakeContextCurrent(window);
	glfwSwapInterval(0);
	glewExperimental = GL_TRUE;
	glewInit();

	const GLuint layerProgram = program(R"(#version 150
in vec2 position;
out vec2 uv;
uniform float scroll;
void main() { uv = position + vec2(scroll, 0.0); gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0); })",
	                                    R"(#version 150
in vec2 uv;
out vec4 colour;
uniform sampler2D picture;
void main() { colour = texture(picture, uv); })");
	const GLuint surfaceProgram = program(R"(#version 150
in vec2 position;
out vec2 uv;
void main() { uv = position; gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0); })",
	                                      R"(#version 150
in vec2 uv;
out vec4 colour;
uniform sampler2D picture;
uniform float whiteout;
void main() { colour = vec4(mix(texture(picture, uv).rgb, vec3(1.0), whiteout), 1.0); })");

	const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
	GLuint vao = 0;
	GLuint vbo = 0;
	glGenVertexArrays(1, &vao);
	glBindVertexArray(vao);
	glGenBuffers(1, &vbo);
	glBindBuffer(GL_ARRAY_BUFFER, vbo);
	glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

	std::vector<GLuint> layers;
	for (const char* name : {"cloud_1", "cloud_2", "cloud_3", "bg", "poser", "peep"}) {
		layers.push_back(loadTexture(name));
	}
	GLuint frame = 0;
	glGenTextures(1, &frame);
	glBindTexture(GL_TEXTURE_2D, frame);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	GLuint frameBuffer = 0;
	glGenFramebuffers(1, &frameBuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame, 0);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

	const auto drawFrame = [&](int n) {
		glfwPollEvents();
		glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
		glViewport(0, 0, 64, 64);
		glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		glUseProgram(layerProgram);
		for (std::size_t i = 0; i < layers.size(); ++i) {
			glUniform1f(glGetUniformLocation(layerProgram, "scroll"),
			            i < 3 ? static_cast<float>(n / (30 + 5 * i)) / 64.0f : 0.0f);
			glBindTexture(GL_TEXTURE_2D, layers[i]);
			glDrawArrays(GL_TRIANGLES, 0, 6);
		}
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glViewport(0, 0, windowSide, windowSide);
		glUseProgram(surfaceProgram);
		glUniform1f(glGetUniformLocation(surfaceProgram, "whiteout"), 0.0f);
		glBindTexture(GL_TEXTURE_2D, frame);
		glDrawArrays(GL_TRIANGLES, 0, 6);
		glfwSwapBuffers(window);
	};
	for (int i = 0; i < 300; ++i) {
		drawFrame(i);
	}
	const Cost cost = measure(drawFrame);
	glfwDestroyWindow(window);
	glfwTerminate();
	return cost;
}

/// The word that names a screen on the command line.
const char* argumentOf(Screen screen) {
	switch (screen) {
	case Screen::Title:
		return "title";
	case Screen::Play:
		return "play";
	case Screen::Ending:
		return "ending";
	}
	return "";
}

/// The screen measured by this program run again with the screen's word: every measurement of
/// the engine starts from a fresh process, with no state left by an earlier start-up.
Cost engineCostInChild(const std::string& self, Screen screen) {
	const std::string command = "'" + self + "' " + argumentOf(screen);
	FILE* child = ::popen(command.c_str(), "r");
	if (child == nullptr) {
		throw std::runtime_error("could not run " + command);
	}
	const std::string prefix = std::string("frame_cost: ") + nameOf(screen) + " %lf frames/s (%lf ms";
	Cost cost;
	bool found = false;
	char line[512];
	while (std::fgets(line, sizeof line, child) != nullptr) {
		found = found || std::sscanf(line, prefix.c_str(), &cost.framesPerSecond, &cost.cpuMillisecondsPerFrame) == 2;
	}
	if (::pclose(child) != 0 || !found) {
		throw std::runtime_error("no measurement from " + command);
	}
	return cost;
}

/// The better of two measurements: the higher rate and the lower CPU time.
Cost best(const Cost& a, const Cost& b) {
	if (a.framesPerSecond == 0.0) {
		return b;
	}
	return {std::max(a.framesPerSecond, b.framesPerSecond),
	        std::min(a.cpuMillisecondsPerFrame, b.cpuMillisecondsPerFrame)};
}
} // namespace

int main(int argc, char** argv) {
	try {
		constexpr Screen screens[] = {Screen::Title, Screen::Play, Screen::Ending};
		// One screen alone, measured once (also a run for a profiler).
		if (argc == 2) {
			for (const Screen screen : screens) {
				if (argv[1] == std::string(argumentOf(screen))) {
					const Cost e = engineCost(screen);
					std::printf("frame_cost: %s %.2f frames/s (%.4f ms CPU a frame)\n", nameOf(screen),
					            e.framesPerSecond, e.cpuMillisecondsPerFrame);
					return 0;
				}
			}
			std::fprintf(stderr, "usage: frame_cost [title|play|ending]\n");
			return 2;
		}
		// Alternating rounds, each program's best kept, so that a burst of other work on the
		// machine does not decide the ratios.
		const std::string self = fs::read_symlink("/proc/self/exe").string();
		Cost engine[3];
		Cost minimal;
		for (int round = 0; round < rounds; ++round) {
			for (int i = 0; i < 3; ++i) {
				const Cost e = engineCostInChild(self, screens[i]);
				std::printf("frame_cost: round %d: %s %.0f frames/s (%.2f ms CPU a frame)\n", round + 1,
				            nameOf(screens[i]), e.framesPerSecond, e.cpuMillisecondsPerFrame);
				engine[i] = best(engine[i], e);
			}
			const Cost m = minimalCost();
			std::printf("frame_cost: round %d: minimal program %.0f frames/s (%.2f ms CPU a frame)\n", round + 1,
			            m.framesPerSecond, m.cpuMillisecondsPerFrame);
			minimal = best(minimal, m);
		}
		std::printf("frame_cost: best of %d: minimal program %.0f frames/s, %.2f ms CPU a frame\n", rounds,
		            minimal.framesPerSecond, minimal.cpuMillisecondsPerFrame);
		for (int i = 0; i < 3; ++i) {
			std::printf("frame_cost: best of %d: %s %.0f frames/s (%.2f of the minimal program's; goal >= 0.80 for "
			            "play), %.2f ms CPU a frame (%.2f times the minimal program's, %.2f times the play scene's)\n",
			            rounds, nameOf(screens[i]), engine[i].framesPerSecond,
			            engine[i].framesPerSecond / minimal.framesPerSecond, engine[i].cpuMillisecondsPerFrame,
			            engine[i].cpuMillisecondsPerFrame / minimal.cpuMillisecondsPerFrame,
			            engine[i].cpuMillisecondsPerFrame / engine[1].cpuMillisecondsPerFrame);
		}
	} catch (const std::exception& failure) {
		std::fprintf(stderr, "frame_cost: %s\n", failure.what());
		return 1;
	}
	return 0;
}
