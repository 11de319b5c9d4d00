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

/// Sleeps through all but the last two milliseconds before a frame. Operating-system sleeps
/// overshoot (a tenth of a millisecond usually, a few at worst), so only polling the clock
/// starts a frame on time; sleeping first keeps that polling to a sliver of each period.
void sleepTowardsFrame(double secondsLeft);

/// Clock reading at the previous step (0 before the first frame).
extern double lastStepTime;
/// The last step's `deltaTimeCorrection` (1 before the first frame), for readers that are not
/// handed the step.
extern double deltaTimeCorrection;

/// Advances `step` by one frame at the configured rate. A frame that took longer than one
/// period is reported as exactly one period, so a stall never turns into one huge step.
void stepTime();

} // namespace vesk
