#pragma once

#include <functional>

/// Frame timing for the whole engine: the clock the game loop reads, how the loop spends the
/// time before a frame is due, and the record of the last step (`vesk::step` itself lives
/// with the rest of the engine-wide state).
namespace vesk {

/// Seconds on the game loop's clock; glfwGetTime unless replaced. Tests install their own so
/// that every frame advances by exactly the time they choose.
extern std::function<double()> clockTime;

/// Called by the game loop when the next frame is `secondsLeft` away. It must return no later
/// than the frame is due; the loop then reads the clock again and polls the rest of the wait
/// away. The default is `sleepTowardsFrame`; an empty function makes the loop a pure busy-wait.
extern std::function<void(double secondsLeft)> waitForFrame;

/// How long before a frame the wait stops sleeping and polls the clock: a margin that this
/// machine's sleeps overshoot about once in a hundred times, between a twentieth of a
/// millisecond and half of one. A sleep that wakes later than the margin quadruples it; each
/// one that wakes within it shrinks it by a fiftieth of a halving, so it settles where one
/// sleep in a hundred wakes later. Quiet machines wake a tenth of a millisecond late or less;
/// a sleep later than the top is a busy machine's (the process waited for a core), and
/// polling through it would not have helped, since a polling process waits for a core too.
/// It starts at the top, as a machine not yet measured, and settles within a few seconds.
class WakeLateness {
public:
	static constexpr double least = 0.00005;
	static constexpr double most = 0.0005;

	/// Notes one sleep that woke `lateSeconds` after it was due.
	void observe(double lateSeconds);
	double seconds() const { return margin; }

private:
	double margin = most;
};

/// Sleeps through all but the last moments before a frame: as long before it as this
/// machine's sleeps wake up late (`WakeLateness`, measured on every sleep). Only polling the clock
/// starts a frame on time, since operating-system sleeps overshoot (a tenth of a millisecond
/// usually, a few at worst); sleeping first, this close, keeps that polling to a sliver of
/// each period.
void sleepTowardsFrame(double secondsLeft);

/// Clock reading at the previous step (0 before the first frame).
extern double lastStepTime;
/// The last step's `deltaTimeCorrection` (1 before the first frame), for readers that are not
/// handed the step.
extern double deltaTimeCorrection;

/// Advances `step` by one frame at the configured rate, to the clock's reading. A frame that
/// took longer than one period is reported as exactly one period, so a stall never turns into
/// one huge step.
void stepTime();
/// The same, to the reading `now` (a replay's recorded step time, or `nextGameTime`).
void stepTime(double now);
/// Step timing as before the first frame (the frame count goes on): the engine's stop calls
/// it, since the clock of the next start begins again from 0 and a step measured from this
/// run's last frame would go backwards.
void restartStepTime();

/// The game's own time for the next step: one period after the previous step. The loop makes
/// a step for every period of the clock it consumes, so every step is one period of game time
/// and code counting frames agrees with code counting seconds (timeouts), even right after a
/// long frame. Continuing from the previous step, rather than from the clock, also lets the
/// first live step after a replay follow the replay's last one like any other.
double nextGameTime();

/// The most clock time the loop catches up after a stall, a quarter of a second: that much is
/// made up by frames back to back, the rest is dropped, so a long freeze does not end in a
/// fast-forward burst, and a display slower than the frame rate cannot build up a backlog.
constexpr double longestCatchUp = 0.25;

/// Whether the buffer swap waits for the display ("vsync" in the settings): 1 when it is
/// asked for, otherwise 0, so the engine's own wait paces the frames whatever the driver's
/// default. Applies to the current context; call it whenever a context is made current.
void applySwapInterval();

} // namespace vesk
