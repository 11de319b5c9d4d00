// How long the game takes from launch to its first frame on screen, and how much resident
// memory it holds in play, each beside a minimal hand-written GLFW program that draws the same
// kind of picture (12 textured 64 x 64 layers into a 64 x 64 frame buffer, scaled into a
// 600 x 600 window; startup_minimal). Every measurement is a fresh process launched by this
// program, in alternating rounds, so that a burst of other work on the machine falls on both;
// each round prints the load average, and the medians are compared (the goals: launch to first
// frame at most 1.5 times the minimal program's, resident memory in play at most 30 MB above
// it). CPU time to the first frame is printed too: it moves far less than wall time when the
// machine is busy.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON && cmake --build build-bench
//   LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null xvfb-run -a build-bench/bench/startup [rounds]
//
// "startup game" runs the game once and prints when each start-up step ended: a run to
// profile (valgrind --tool=callgrind).
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "StartupFigures.h"
#include "core/Engine.h"
#include "input/Mouse.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int defaultRounds = 5;

/// The real game, started the way its entry point starts it, in a scratch folder that sees
/// the project's assets; the log goes where the launcher sends standard error.
void runGame(double launched) {
	const fs::path folder = fs::temp_directory_path() / ("startup_" + std::to_string(::getpid()));
	fs::create_directories(folder / "data");
	fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", folder / "assets");
	std::ofstream(folder / "data/config.json")
	    << R"({"resolution": {"x": )" << startupWindowSide << R"(, "y": )" << startupWindowSide
	    << R"(}, "fps": 60, "rngSeed": 1, "title": "startup"})";
	fs::current_path(folder);

	const auto stepDone = [launched](const char* what) {
		std::fprintf(stderr, "startup: %-15s %.4f s after launch\n", what, monotonicSeconds() - launched);
	};
	vesk::initialize();
	stepDone("engine started");
	auto* resources = new MY_ResourceManager();
	stepDone("assets loaded");
	auto* game = new MY_Game();
	game->init();
	stepDone("game made");
	// The first pass always makes a frame, and the title screen's first frame is drawn.
	game->performGameLoop();
	const double firstFrame = monotonicSeconds();
	const double cpu = processCpuSeconds();
	stepDone("first frame");

	// Only a run that would never get there meets the deadline: a busy machine can take many
	// times as long as a quiet one.
	const auto framesUntil = [game](const auto& done) {
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
		while (!done() && std::chrono::steady_clock::now() < deadline) {
			game->performGameLoop();
		}
	};
	// The title screen takes clicks once it has shown for half a second of frame time; until
	// then, and on a busy machine that is longer, it ignores them. Click until play starts.
	Mouse& mouse = Mouse::getInstance();
	std::uint64_t clickedIn = 0;
	framesUntil([game, &mouse, &clickedIn] {
		if (vesk::step.cycles != clickedIn) {
			// A press in one frame, its release in the next.
			clickedIn = vesk::step.cycles;
			if (mouse.buttonsDown.contains(GLFW_MOUSE_BUTTON_LEFT)) {
				mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
			} else {
				mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
			}
		}
		return game->currentSceneKey == "main";
	});
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	if (game->currentSceneKey != "main") {
		throw std::runtime_error("the play scene did not start");
	}
	const auto playStart = std::chrono::steady_clock::now();
	framesUntil([playStart] {
		return std::chrono::steady_clock::now() - playStart >= std::chrono::seconds(startupPlaySeconds);
	});
	printStartupFigures("game", launched, firstFrame, cpu);

	delete game;
	delete resources;
	vesk::destruct();
	fs::current_path(fs::temp_directory_path());
	fs::remove_all(folder);
}

struct Figures {
	double firstFrame = 0.0;
	double cpu = 0.0;
	double resident = 0.0;
};

/// Launches a program with the launch time as its last argument and reads its figures.
Figures launch(const std::string& command, const char* who) {
	const std::string line = command + " " + std::to_string(monotonicSeconds()) + " 2>/dev/null";
	FILE* child = ::popen(line.c_str(), "r");
	if (child == nullptr) {
		throw std::runtime_error("could not run " + line);
	}
	Figures figures;
	bool found = false;
	char text[512];
	char name[32];
	std::string last;
	while (std::fgets(text, sizeof text, child) != nullptr) {
		found = found || (std::sscanf(text, startupFiguresFormat, name, &figures.firstFrame, &figures.cpu,
		                              &figures.resident) == 4 &&
		                  name == std::string(who));
		last = text;
	}
	if (::pclose(child) != 0 || !found) {
		throw std::runtime_error("no figures from " + line + ": " + last);
	}
	return figures;
}

double median(std::vector<Figures> runs, double Figures::*field) {
	std::sort(runs.begin(), runs.end(), [field](const Figures& a, const Figures& b) { return a.*field < b.*field; });
	return runs[runs.size() / 2].*field;
}

std::string loadAverage() {
	std::ifstream in("/proc/loadavg");
	std::string lastMinute;
	in >> lastMinute;
	return lastMinute;
}
} // namespace

int main(int argc, char** argv) {
	try {
		if (argc >= 2 && argv[1] == std::string("game")) {
			try {
				runGame(argc >= 3 ? std::strtod(argv[2], nullptr) : monotonicSeconds());
			} catch (const std::exception& failure) {
				// Standard output is what the launcher reads.
				std::printf("startup: game: %s\n", failure.what());
				return 1;
			}
			return 0;
		}
		const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : defaultRounds;
		const fs::path self = fs::read_symlink("/proc/self/exe");
		const std::string gameCommand = "'" + self.string() + "' game";
		const std::string minimalCommand = "'" + (self.parent_path() / "startup_minimal").string() + "'";
		std::vector<Figures> game;
		std::vector<Figures> minimal;
		for (int round = 1; round <= rounds; ++round) {
			game.push_back(launch(gameCommand, "game"));
			minimal.push_back(launch(minimalCommand, "minimal"));
			std::printf("startup: round %d (load average %s): game %.3f s (%.3f s CPU), %.1f MiB; minimal program "
			            "%.3f s (%.3f s CPU), %.1f MiB\n",
			            round, loadAverage().c_str(), game.back().firstFrame, game.back().cpu, game.back().resident,
			            minimal.back().firstFrame, minimal.back().cpu, minimal.back().resident);
			std::fflush(stdout);
		}
		const double gameFirst = median(game, &Figures::firstFrame);
		const double minimalFirst = median(minimal, &Figures::firstFrame);
		const double gameCpu = median(game, &Figures::cpu);
		const double minimalCpu = median(minimal, &Figures::cpu);
		const double gameResident = median(game, &Figures::resident);
		const double minimalResident = median(minimal, &Figures::resident);
		std::printf("startup: median of %d: launch to first frame: game %.3f s, minimal program %.3f s, %.2f times "
		            "(goal <= 1.50); CPU time to it %.3f s against %.3f s, %.2f times\n",
		            rounds, gameFirst, minimalFirst, gameFirst / minimalFirst, gameCpu, minimalCpu,
		            gameCpu / minimalCpu);
		std::printf("startup: median of %d: resident memory in play: game %.1f MiB, minimal program %.1f MiB, %.1f "
		            "MiB above it (goal <= 30)\n",
		            rounds, gameResident, minimalResident, gameResident - minimalResident);
	} catch (const std::exception& failure) {
		std::fprintf(stderr, "startup: %s\n", failure.what());
		return 1;
	}
	return 0;
}
