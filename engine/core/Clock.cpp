#include "core/Clock.h"

#include "core/Engine.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vesk {

std::function<double()> clockTime = glfwGetTime;
std::function<void(double)> waitForFrame = sleepTowardsFrame;
double lastStepTime = 0.0;
double deltaTimeCorrection = 1.0;

namespace {
constexpr double spinMargin = 0.002;
// A cap on one sleep, so that an odd period (an fps of 0 makes it infinite) cannot park the
// loop for good; the loop simply comes back and waits again.
constexpr double longestSleep = 0.1;
} // namespace

void sleepTowardsFrame(double secondsLeft) {
	if (secondsLeft > spinMargin) {
		std::this_thread::sleep_for(std::chrono::duration<double>(std::min(secondsLeft - spinMargin, longestSleep)));
	}
}

void stepTime() {
	const double period = 1.0 / config.fps;
	const double now = clockTime();
	double delta = now - lastStepTime;
	double correction = delta / period;
	if (correction > 1.0) {
		correction = 1.0;
		delta = period;
	}
	step.reverse = delta < 0.0;
	lastStepTime = now;
	++step.cycles;
	step.targetFrameDuration = period;
	step.time = now;
	step.deltaTimeCorrection = correction;
	step.lastTimestamp = now;
	step.deltaTime = delta;
	deltaTimeCorrection = correction;
}

} // namespace vesk
