#pragma once

#include "core/Node.h"

#include <cstdint>

/// Timing of one frame. One engine-wide instance, `vesk::step`, is advanced once per frame
/// by the game loop and handed to every `update`.
class Step : public Node {
public:
	/// Seconds per frame, 1 / configured fps (0 before the first frame).
	double targetFrameDuration = 0.0;
	/// Clock reading at this frame.
	double time = 0.0;
	/// deltaTime / targetFrameDuration, never above 1.
	double deltaTimeCorrection = 1.0;
	double lastTimestamp = 0.0;
	/// Seconds since the previous frame, never above one period.
	double deltaTime = 0.0;
	std::uint64_t cycles = 0;
	/// deltaTime is negative.
	bool reverse = false;
};
