/*
 * A slider that copies an outside float every frame and ignores the mouse.
 */
#include "ui/SliderControlled.h"

SliderControlled::SliderControlled(BulletWorld* world, float* target, float rangeMin, float rangeMax)
    : Slider(world, *target, rangeMin, rangeMax), target(target) {
	setMouseEnabled(false);
}

void SliderControlled::update(Step* step) {
	Slider::update(step);
	setValue(*target);
}
