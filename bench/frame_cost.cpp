// What the engine costs per frame on each screen of the game: the title screen, the play scene
// and an ending, each against a minimal hand-written GLFW program that draws the play scene's
// layers (three clouds, the room, the poser, a photographer) into a 64 x 64 frame buffer and
// scales it into the same 512 x 512 window. All run as fast as they can, one after the other in
// this process; the lines printed give frames per second and CPU time per frame beside the
// minimal program's (the goals: play at 0.8 of the minimal program's rate or better, and the
// title screen and the ending at the play scene's CPU time per frame or less). The play scene is
// measured a second time while a replay of the round is recorded ("recordReplays"): recording
// should cost no measurable time.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON && cmake --build build-bench
//   LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a build-bench/bench/frame_cost
//
// With "title", "play" or "ending" as its argument it measures that screen alone, once: a
// run to profile (perf record, valgrind --tool=callgrind).
#include "FrameCost.h"
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"
#include "MinimalProgram.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "input/Mouse.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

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

FrameCost measure(const std::function<void(int)>& frame) {
	const auto start = std::chrono::steady_clock::now();
	const double cpuStart = FrameCost::processCpuSeconds();
	for (int i = 0; i < measuredFrames; ++i) {
		frame(i);
	}
	glFinish();
	return {measuredFrames / secondsSince(start),
	        (FrameCost::processCpuSeconds() - cpuStart) * 1000.0 / measuredFrames};
}

enum class Screen { Title, Play, Ending, RecordedPlay };

const char* nameOf(Screen screen) {
	switch (screen) {
	case Screen::Title:
		return "title screen";
	case Screen::Play:
		return "play scene";
	case Screen::Ending:
		return "ending";
	case Screen::RecordedPlay:
		return "play scene recorded";
	}
	return "";
}

/// The engine and the game in a scratch folder that sees the project's assets, measured on
/// one screen.
FrameCost engineCost(Screen screen) {
	const fs::path folder = fs::temp_directory_path() / ("frame_cost_" + std::to_string(::getpid()));
	fs::create_directories(folder / "data");
	fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", folder / "assets");
	std::ofstream(folder / "data/config.json")
	    << R"({"resolution": {"x": 512, "y": 512}, "fps": 60, "rngSeed": 1, "title": "frame_cost", "recordReplays": )"
	    << (screen == Screen::RecordedPlay ? "true" : "false") << "}";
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
	const FrameCost cost = measure([game](int) { game->performGameLoop(); });
	delete game;
	delete resources;
	vesk::destruct();
	fs::current_path(previous);
	fs::remove_all(folder);
	return cost;
}

/// The same picture drawn by hand: one quad, a texture per layer, a frame buffer.
FrameCost minimalCost() {
	MinimalProgram minimal(windowSide, {"cloud_1", "cloud_2", "cloud_3", "bg", "poser", "peep"});
	const auto drawFrame = [&minimal](int n) { minimal.drawFrame(n); };
	for (int i = 0; i < 300; ++i) {
		drawFrame(i);
	}
	return measure(drawFrame);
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
	case Screen::RecordedPlay:
		return "recorded";
	}
	return "";
}

/// The screen measured by this program run again with the screen's word: every measurement of
/// the engine starts from a fresh process, with no state left by an earlier start-up.
FrameCost engineCostInChild(const std::string& self, Screen screen) {
	const std::string command = "'" + self + "' " + argumentOf(screen);
	return FrameCost::measuredBy(command, std::string("frame_cost: ") + nameOf(screen) + " %lf frames/s (%lf ms");
}
} // namespace

int main(int argc, char** argv) {
	try {
		constexpr Screen screens[] = {Screen::Title, Screen::Play, Screen::Ending, Screen::RecordedPlay};
		constexpr int screenCount = 4;
		// One screen alone, measured once (also a run for a profiler).
		if (argc == 2) {
			for (const Screen screen : screens) {
				if (argv[1] == std::string(argumentOf(screen))) {
					const FrameCost e = engineCost(screen);
					std::printf("frame_cost: %s %.2f frames/s (%.4f ms CPU a frame)\n", nameOf(screen),
					            e.framesPerSecond, e.cpuMillisecondsPerFrame);
					return 0;
				}
			}
			std::fprintf(stderr, "usage: frame_cost [title|play|ending|recorded]\n");
			return 2;
		}
		// Alternating rounds, each program's best kept, so that a burst of other work on the
		// machine does not decide the ratios.
		const std::string self = fs::read_symlink("/proc/self/exe").string();
		FrameCost engine[screenCount];
		FrameCost minimal;
		for (int round = 0; round < rounds; ++round) {
			for (int i = 0; i < screenCount; ++i) {
				const FrameCost e = engineCostInChild(self, screens[i]);
				std::printf("frame_cost: round %d: %s %.0f frames/s (%.2f ms CPU a frame)\n", round + 1,
				            nameOf(screens[i]), e.framesPerSecond, e.cpuMillisecondsPerFrame);
				engine[i] = FrameCost::best(engine[i], e);
			}
			const FrameCost m = minimalCost();
			std::printf("frame_cost: round %d: minimal program %.0f frames/s (%.2f ms CPU a frame)\n", round + 1,
			            m.framesPerSecond, m.cpuMillisecondsPerFrame);
			minimal = FrameCost::best(minimal, m);
		}
		std::printf("frame_cost: best of %d: minimal program %.0f frames/s, %.2f ms CPU a frame\n", rounds,
		            minimal.framesPerSecond, minimal.cpuMillisecondsPerFrame);
		for (int i = 0; i < screenCount; ++i) {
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
