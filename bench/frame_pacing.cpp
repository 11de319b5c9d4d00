// How precisely the frame loop starts its frames, and what the waiting between them costs.
// Runs an empty scene at 60 fps for 10 s three times: with the engine's wait (sleep, then poll
// for as long as this machine's sleeps wake up late), with the earlier wait that always polled
// the last 2 ms, and as a pure busy-wait. Reports the share of one core the process used and
// the p50/p99/max lateness of frame starts against the frames' due times.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON && cmake --build build-bench
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build-bench/bench/frame_pacing
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
constexpr double fps = 60.0;
constexpr double warmUpSeconds = 1.0;
constexpr double measuredSeconds = 10.0;

/// An empty scene that notes how late each frame started. After a frame has taken its period,
/// the loop's accumulator holds exactly the time since that frame was due.
class LatenessProbe final : public Scene {
public:
	explicit LatenessProbe(Game* game) : Scene(game) {}
	void update(Step* step) override {
		if (recording) {
			lateness.push_back(game->accumulator);
		}
		Scene::update(step);
	}
	std::vector<double> lateness;
	bool recording = false;
};

class PacedGame final : public Game {
public:
	PacedGame() : Game("empty", probe = new LatenessProbe(this), true) { printFps = false; }
	/// Pacing is measured from the first frame, without the engine's splashes.
	void addSplashes() override {}
	LatenessProbe* probe;
};

/// The earlier wait, kept as the yardstick for the engine's: sleep, then poll the last 2 ms.
void sleepThenPollTwoMilliseconds(double secondsLeft) {
	constexpr double margin = 0.002;
	if (secondsLeft > margin) {
		std::this_thread::sleep_for(std::chrono::duration<double>(std::min(secondsLeft - margin, 0.1)));
	}
}

double quantile(std::vector<double> values, double q) {
	std::sort(values.begin(), values.end());
	return values[static_cast<std::size_t>(std::floor(q * static_cast<double>(values.size() - 1)))];
}

void openWindow() {
	if (!glfwInit()) {
		throw std::runtime_error("GLFW could not start: no display?");
	}
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	vesk::window = glfwCreateWindow(64, 64, "frame pacing", nullptr, nullptr);
	if (vesk::window == nullptr) {
		throw std::runtime_error("no OpenGL 3.3 core context");
	}
	glfwMakeContextCurrent(vesk::window);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		throw std::runtime_error("GLEW could not start");
	}
}

void framePacing(benchmark::State& state, const char* name, const std::function<void(double)>& wait) {
	vesk::config.fps = fps;
	vesk::waitForFrame = wait;
	// The scene has no camera; its warning every frame is not what is measured here.
	Log::setSink([](Log::Level, const std::string&) {});
	for (auto _ : state) {
		PacedGame game;
		game.init();
		// The loop first catches up with the time since the clock started; that backlog is
		// not pacing.
		const double start = vesk::clockTime();
		while (vesk::clockTime() - start < warmUpSeconds) {
			game.performGameLoop();
		}
		game.probe->recording = true;
		const std::clock_t cpuStart = std::clock();
		const double measureStart = vesk::clockTime();
		while (vesk::clockTime() - measureStart < measuredSeconds) {
			game.performGameLoop();
		}
		const double wall = vesk::clockTime() - measureStart;
		const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

		const std::vector<double>& lateness = game.probe->lateness;
		const double share = cpu / wall;
		const double p50 = quantile(lateness, 0.50) * 1e6;
		const double p99 = quantile(lateness, 0.99) * 1e6;
		const double worst = *std::max_element(lateness.begin(), lateness.end()) * 1e6;
		state.counters["frames"] = static_cast<double>(lateness.size());
		state.counters["cpu_share"] = share;
		state.counters["p50_error_us"] = p50;
		state.counters["p99_error_us"] = p99;
		state.counters["max_error_us"] = worst;
		std::printf("%s: %zu frames, %.1f %% of one core, frame start error p50 %.2f us, p99 %.2f us, max %.0f us\n",
		            name, lateness.size(), share * 100.0, p50, p99, worst);
	}
	Log::setSink({});
	vesk::waitForFrame = vesk::sleepTowardsFrame;
}
} // namespace

BENCHMARK_CAPTURE(framePacing, engine_wait, "engine's wait", vesk::sleepTowardsFrame)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(framePacing, poll_last_2ms, "poll the last 2 ms", sleepThenPollTwoMilliseconds)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(framePacing, busy_wait, "busy-wait", std::function<void(double)>())
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char** argv) {
	benchmark::Initialize(&argc, argv);
	openWindow();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	glfwDestroyWindow(vesk::window);
	glfwTerminate();
	return 0;
}
