/*
 * Reads wall and CPU clocks and the resident memory figures of /proc/self/status, and prints them
 * as the one start-up line that the sscanf pattern in the header reads back.
 */
#include "StartupFigures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <time.h>

namespace {
double clockSeconds(clockid_t clock) {
	timespec now{};
	clock_gettime(clock, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
} // namespace

double monotonicSeconds() {
	return clockSeconds(CLOCK_MONOTONIC);
}

double processCpuSeconds() {
	return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

double residentMebibytes(const char* key) {
	const std::string prefix = std::string(key) + ":";
	std::ifstream status("/proc/self/status");
	std::string line;
	while (std::getline(status, line)) {
		// The colon in the prefix makes the match the whole key. The values are in kB, so "VmRSS:
		// 20480 kB" gives 20480 / 1024 = 20.0 MiB. A missing key or an unreadable file gives 0.0.
		if (line.rfind(prefix, 0) == 0) {
			return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
		}
	}
	return 0.0;
}

void printStartupFigures(const char* who, double launched, double firstFrame, double cpuAtFirstFrame) {
	std::printf("startup: %s first frame %.4f s after launch (%.4f s CPU); resident in play %.1f MiB (anonymous "
	            "%.1f, files %.1f)\n",
	            who, firstFrame - launched, cpuAtFirstFrame, residentMebibytes("VmRSS"), residentMebibytes("RssAnon"),
	            residentMebibytes("RssFile"));
	// Output into a pipe is held in a buffer; flushing lets the reader see the line at once.
	std::fflush(stdout);
}
