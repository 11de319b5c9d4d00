#pragma once

#include "core/Clock.h"

#include <functional>
#include <utility>

/// The game loop's clock in a test's hands while the object lives: it reads `now`, which moves
/// only when the test moves it, and the loop never sleeps (the time it would wait goes to
/// `onWait` when one is given). The clock and the wait the engine had come back afterwards.
/// Needs no test framework, so the soak uses it too.
class ScriptedClock {
public:
	explicit ScriptedClock(std::function<void(double secondsLeft)> onWait = nullptr)
	    : previousClock(std::exchange(vesk::clockTime, [this] { return now; })),
	      previousWait(std::exchange(vesk::waitForFrame, std::move(onWait))) {}
	~ScriptedClock() {
		vesk::clockTime = std::move(previousClock);
		vesk::waitForFrame = std::move(previousWait);
	}
	ScriptedClock(const ScriptedClock&) = delete;
	ScriptedClock& operator=(const ScriptedClock&) = delete;

	/// Seconds on the loop's clock.
	double now = 0.0;

private:
	std::function<double()> previousClock;
	std::function<void(double)> previousWait;
};
