// The start-up benchmark's yardstick: the minimal program alone in its own process, with no
// library of the engine loaded. Draws its first frame, then 60 frames a second for as long as
// the game is played before its memory is read, and prints its figures. Launched by `startup`
// with the launch time as its argument; launched by hand, the launch is when it starts.
#include "MinimalProgram.h"
#include "StartupFigures.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

int main(int argc, char** argv) {
	const double launched = argc >= 2 ? std::strtod(argv[1], nullptr) : monotonicSeconds();
	try {
		MinimalProgram minimal(startupWindowSide,
		                       {"cloud_1", "cloud_2", "cloud_3", "bg", "poser", "poser-posing_1", "poser-posing_2",
		                        "poser-posing_3", "peep", "peep-ready", "peep-flash", "plus"});
		minimal.drawFrame(0);
		const double firstFrame = monotonicSeconds();
		const double cpu = processCpuSeconds();
		const auto start = std::chrono::steady_clock::now();
		for (int n = 1; n <= startupPlaySeconds * 60; ++n) {
			std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000LL / 60));
			minimal.drawFrame(n);
		}
		printStartupFigures("minimal", launched, firstFrame, cpu);
	} catch (const std::exception& failure) {
		std::fprintf(stderr, "startup_minimal: %s\n", failure.what());
		return 1;
	}
	return 0;
}
