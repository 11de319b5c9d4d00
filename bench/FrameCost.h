#pragma once

#include <string>

/// What one frame costs: the rate frames come at and the CPU time each takes, the whole
/// process counted (the renderer's threads included).
struct FrameCost {
	double framesPerSecond = 0.0;
	double cpuMillisecondsPerFrame = 0.0;

	/// CPU time of the whole process: on a machine shared with other work it moves far less
	/// than the wall clock does.
	static double processCpuSeconds();
	/// Runs `command` (a measurement in a process of its own, so that no start-up state carries
	/// over) and reads its cost from the first output line `scanFormat` matches; `scanFormat`
	/// holds two `%lf`, the rate and then the CPU milliseconds. Throws when the command fails
	/// or prints no such line.
	static FrameCost measuredBy(const std::string& command, const std::string& scanFormat);
	/// The better of two measurements: the higher rate and the lower CPU time. A measurement
	/// not yet made (rate 0) gives way to the other.
	static FrameCost best(const FrameCost& a, const FrameCost& b);
};
