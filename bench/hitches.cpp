// The longest frames a player meets: plays the real release `pose` through its X window at
// 900 x 900, as a player would (title, click into play, poses and flashes, F12, F11 there and
// back, Escape and back, the ending, a second round, with quiet title screens as the
// control), and prints for each moment the longest gap between two buffer swaps in wall time
// and the most main-thread CPU time between two swaps. The swaps are timed from outside the
// game by a small library preloaded into it (SwapTimes.c). Each play-through runs in a process
// and on an X server of its own; the best of them (three by default) is printed per moment,
// so that a stall of the shared machine that falls on one play-through does not count.
//
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON && cmake --build build-rel
//   build-rel/bench/hitches [play-throughs]
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WindowKeys.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
constexpr int windowSide = 900;

double monotonicNow() {
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Swap {
	double wall;
	double cpu;
};

struct Moment {
	const char* name;
	/// What the player does; the moment lasts from its start to `observe` seconds after it.
	std::function<void(WindowKeys&)> act;
	double observe;
	/// F11 makes a new window; the keys must find it again.
	bool newWindow = false;
};

struct Worst {
	double wallMs = std::numeric_limits<double>::infinity();
	double cpuMs = std::numeric_limits<double>::infinity();
};

const std::vector<Moment>& script() {
	const auto nothing = [](WindowKeys&) {};
	const auto click = [](WindowKeys& keys) { keys.click(); };
	const auto tap = [](unsigned long key) { return [key](WindowKeys& keys) { keys.tap(key); }; };
	static const std::vector<Moment> moments = {
	    {"title (control)", nothing, 2.0},
	    {"click into play", click, 1.0},
	    {"quiet play", nothing, 2.0},
	    {"poses and flashes",
	     [](WindowKeys& keys) {
		     for (int i = 0; i < 6; ++i) {
			     keys.hold(XK_space, 500ms);
			     std::this_thread::sleep_for(300ms);
		     }
	     },
	     0.5},
	    {"F12", tap(XK_F12), 1.0},
	    {"F11 to full screen", tap(XK_F11), 1.5, true},
	    {"F11 back", tap(XK_F11), 1.5, true},
	    {"Escape to the title", tap(XK_Escape), 1.0},
	    {"back into play", click, 1.0},
	    // Posing drains the energy ten times faster: the round ends within about 20 s.
	    {"posing to the ending", [](WindowKeys& keys) { keys.hold(XK_space, 24s); }, 1.0},
	    {"ending to the title", click, 1.0},
	    {"title again (control)", nothing, 1.5},
	    {"second round", click, 1.0},
	};
	return moments;
}

std::vector<Swap> readSwaps(const fs::path& file) {
	std::vector<Swap> swaps;
	std::ifstream in(file);
	Swap swap{};
	while (in >> swap.wall >> swap.cpu) {
		swaps.push_back(swap);
	}
	return swaps;
}

/// One play-through: per moment the longest swap gap and the most CPU between two swaps, in
/// milliseconds; empty when the game could not be played.
std::vector<Worst> playThrough(const fs::path& pose, const fs::path& swapLibrary) {
	const fs::path folder = fs::temp_directory_path() / ("hitches_" + std::to_string(::getpid()));
	fs::remove_all(folder);
	fs::create_directories(folder / "data");
	fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", folder / "assets");
	std::ofstream(folder / "data/config.json") << R"({"resolution": {"x": )" << windowSide << R"(, "y": )" << windowSide
	                                           << R"(}, "fps": 60, "title": "Pose"})";
	const fs::path swapLog = folder / "swaps.txt";

	std::vector<Worst> worst;
	VirtualDisplay display;
	if (display.name().empty()) {
		std::fprintf(stderr, "hitches: no X server (Xvfb) could be started\n");
		return worst;
	}
	const char* audio = std::getenv("ALSOFT_DRIVERS");
	ChildProcess game(pose, folder,
	                  {"DISPLAY=" + display.name(), "LD_PRELOAD=" + swapLibrary.string(),
	                   "HITCHES_SWAP_LOG=" + swapLog.string(), "LIBGL_ALWAYS_SOFTWARE=1",
	                   std::string("ALSOFT_DRIVERS=") + (audio != nullptr ? audio : "null")});
	WindowKeys keys(display.name());
	if (!keys.findWindow("Pose", 60s) || !game.waitForOutput("*** Vesk Initialization ***", 60s)) {
		std::fprintf(stderr, "hitches: the game showed no window\n%s\n", game.output().c_str());
		return worst;
	}
	// The first frames and the title's own start are not what is measured.
	game.waitForOutput("\x01", 3s);

	std::vector<std::pair<double, double>> spans;
	for (const Moment& moment : script()) {
		const double start = monotonicNow();
		moment.act(keys);
		const double acted = monotonicNow();
		// Looking at the output keeps the pipe drained, so the game never waits on it.
		while (monotonicNow() < acted + moment.observe) {
			game.waitForOutput("\x01", 0s);
		}
		spans.emplace_back(start, monotonicNow());
		if (moment.newWindow && !keys.findWindow("Pose", 10s)) {
			std::fprintf(stderr, "hitches: the window was not found again after %s\n", moment.name);
			return worst;
		}
	}
	game.signal(SIGTERM);
	game.wait(60s);

	const std::vector<Swap> swaps = readSwaps(swapLog);
	for (const auto& [start, end] : spans) {
		Worst moment{0.0, 0.0};
		for (std::size_t i = 1; i < swaps.size(); ++i) {
			if (swaps[i].wall > start && swaps[i].wall <= end) {
				moment.wallMs = std::max(moment.wallMs, (swaps[i].wall - swaps[i - 1].wall) * 1000.0);
				moment.cpuMs = std::max(moment.cpuMs, (swaps[i].cpu - swaps[i - 1].cpu) * 1000.0);
			}
		}
		// A moment without a single swap froze the picture for all of it.
		if (moment.wallMs == 0.0) {
			moment.wallMs = (end - start) * 1000.0;
		}
		worst.push_back(moment);
	}
	fs::remove_all(folder);
	return worst;
}
} // namespace

int main(int argc, char** argv) {
	const int playThroughs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
	const fs::path pose = NIMBREL_POSE;
	const fs::path swapLibrary = NIMBREL_SWAP_TIMES;
	std::vector<Worst> best(script().size());
	int played = 0;
	for (int round = 0; round < playThroughs; ++round) {
		const std::vector<Worst> worst = playThrough(pose, swapLibrary);
		if (worst.size() != best.size()) {
			continue;
		}
		++played;
		std::fprintf(stderr, "play-through %d:", round + 1);
		for (std::size_t i = 0; i < worst.size(); ++i) {
			best[i].wallMs = std::min(best[i].wallMs, worst[i].wallMs);
			best[i].cpuMs = std::min(best[i].cpuMs, worst[i].cpuMs);
			std::fprintf(stderr, " %.0f", worst[i].wallMs);
		}
		std::fprintf(stderr, "\n");
	}
	if (played == 0) {
		return 1;
	}
	std::printf("Worst frame per moment, %d x %d, best of %d play-through(s)\n", windowSide, windowSide, played);
	std::printf("%-24s %12s %14s\n", "moment", "wall (ms)", "main CPU (ms)");
	for (std::size_t i = 0; i < best.size(); ++i) {
		std::printf("%-24s %12.0f %14.0f\n", script()[i].name, best[i].wallMs, best[i].cpuMs);
	}
	return 0;
}
