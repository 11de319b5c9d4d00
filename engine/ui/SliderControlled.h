#pragma once

#include "ui/Slider.h"

/// A slider that shows a float of the program every frame (an energy bar, a progress
/// bar) and takes no mouse input. The float is not owned and must outlive the slider.
class SliderControlled final : public Slider {
public:
	SliderControlled(BulletWorld* world, float* target, float rangeMin, float rangeMax);

	/// Reads the target after the slider's own update, so a change is shown in the same
	/// frame and its "change" event reaches listeners in the next.
	void update(Step* step) override;

	float* target;
};
