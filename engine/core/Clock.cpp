#include "core/Clock.h"

#include "core/Engine.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace vesk {

std::function<double()> clockTime = glfwGetTime;
std::function<void(double)> waitForFrame = sleepTowardsFrame;
double lastStepTime = 0.0;
double deltaTimeCorrection = 1.0;

namespace {
// A cap on one sleep, so that an odd period (an fps of 0 makes it infinite) cannot park the
// loop for good; the loop simply comes back and waits again.
constexpr double longestSleep = 0.1;
// Steps of the margin: the rise after a late wake-up, and the share kept after one on time.
// One rise undoes about a hundred shrinks, so one sleep in a hundred is later than the margin.
constexpr double riseWhenLate = 4.0;
const double keptWhenOnTime = std::exp2(-1.0 / 50.0);

WakeLateness wakeLateness;
} // namespace

void WakeLateness::observe(double lateSeconds) {
	margin = std::clamp(margin * (lateSeconds > margin ? riseWhenLate : keptWhenOnTime), least, most);
}

void sleepTowardsFrame(double secondsLeft) {
	const double margin = wakeLateness.seconds();
	if (secondsLeft <= margin) {
		return;
	}
	using SteadyClock = std::chrono::steady_clock;
	const std::chrono::duration<double> asked(std::min(secondsLeft - margin, longestSleep));
	const SteadyClock::time_point start = SteadyClock::now();
	std::this_thread::sleep_for(asked);
	wakeLateness.observe((std::chrono::duration<double>(SteadyClock::now() - start) - asked).count());
}

double nextGameTime() {
	return lastStepTime + 1.0 / config.fps;
}

void applySwapInterval() {
	glfwSwapInterval(config.vsync ? 1 : 0);
}

void stepTime() {
	stepTime(clockTime());
}

void stepTime(double now) {
	const double period = 1.0 / config.fps;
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

void restartStepTime() {
	lastStepTime = 0.0;
	deltaTimeCorrection = 1.0;
	step.targetFrameDuration = 0.0;
	step.time = 0.0;
	step.deltaTimeCorrection = 1.0;
	step.lastTimestamp = 0.0;
	step.deltaTime = 0.0;
	step.reverse = false;
}

} // namespace vesk
