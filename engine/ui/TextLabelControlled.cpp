/*
 * Keeps the label's text in step with a float it points at: each update clamps the float into the
 * range, rebuilds the text only when the clamped value has moved or no text exists yet, and then
 * runs the label's own update.
 */
#include "ui/TextLabelControlled.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

TextLabelControlled::TextLabelControlled(float* target, float rangeMin, float rangeMax, BulletWorld* world, Font* font,
                                         Shader* textShader)
    : TextLabel(world, font, textShader), target(target), rangeMin(rangeMin), rangeMax(rangeMax), value(*target + 1.0f),
      lastValue(*target + 1.0f) {
}

void TextLabelControlled::update(Step* step) {
	value = *target;
	if (value < rangeMin) {
		value = rangeMin;
	} else if (value > rangeMax) {
		value = rangeMax;
	}
	// A move of no more than float epsilon (about 1.2e-7) counts as none; the test is absolute, so
	// from 2 upwards, where floats lie further apart, any change of the value rebuilds the text.
	if (!textBuilt || std::abs(value - lastValue) > std::numeric_limits<float>::epsilon()) {
		std::ostringstream built;
		// A decimal point whatever the program's locale.
		built.imbue(std::locale::classic());
		built << prefix << std::fixed << std::setprecision(decimals) << value << suffix;
		setText(built.str());
		lastValue = value;
		textBuilt = true;
	}
	TextLabel::update(step);
}
