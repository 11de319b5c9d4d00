/*
 * Reads process CPU time and runs measurements in child processes, turning a line of their output
 * into a rate and a CPU time per frame; best folds repeated measurements together figure by
 * figure.
 */
#include "FrameCost.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <time.h>

double FrameCost::processCpuSeconds() {
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

FrameCost FrameCost::measuredBy(const std::string& command, const std::string& scanFormat) {
	FILE* child = ::popen(command.c_str(), "r");
	if (child == nullptr) {
		throw std::runtime_error("could not run " + command);
	}
	FrameCost cost;
	bool found = false;
	char line[512];
	// Reads to the end even after a match, and the short-circuit stops scanning after the first
	// match so later lines cannot overwrite it. A line longer than the buffer arrives in pieces,
	// each scanned on its own.
	while (std::fgets(line, sizeof line, child) != nullptr) {
		found =
		    found || std::sscanf(line, scanFormat.c_str(), &cost.framesPerSecond, &cost.cpuMillisecondsPerFrame) == 2;
	}
	if (::pclose(child) != 0 || !found) {
		throw std::runtime_error("no measurement from " + command);
	}
	return cost;
}

FrameCost FrameCost::best(const FrameCost& a, const FrameCost& b) {
	if (a.framesPerSecond == 0.0) {
		return b;
	}
	// Each figure is taken on its own, so {100, 5} and {120, 6} give {120, 5}, which neither
	// measurement showed.
	return {std::max(a.framesPerSecond, b.framesPerSecond),
	        std::min(a.cpuMillisecondsPerFrame, b.cpuMillisecondsPerFrame)};
}
