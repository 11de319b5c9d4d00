/*
 * Reads and stores UI lengths: `readPlain` sorts a plain number into measured, fraction or pixels,
 * the setters switch the unit's kind and keep its other sizes, and `measureFraction` turns a
 * fraction into pixels through the current size of its reference.
 */
#include "ui/UIUnit.h"

#include <limits>

namespace {
constexpr float floatEpsilon = std::numeric_limits<float>::epsilon();
/// Up to this value a plain number is a fraction.
constexpr float largestFraction = 1.00001f;
} // namespace

UIUnit::Plain UIUnit::readPlain(float value) {
	if (value < 0.0f) {
		return {AUTO, 0.0f};
	}
	// For example, 1e-8 gives 0 pixels, 0.5 half of the reference, 1.0 all of it, 1.00001 still a
	// fraction, and 2 gives 2 pixels.
	if (value <= floatEpsilon) {
		return {PIXEL, 0.0f};
	}
	if (value <= largestFraction) {
		return {RATIONAL, value};
	}
	return {PIXEL, value};
}

void UIUnit::measureFraction() {
	measuredSize = rationalSize * (referenceUnit != nullptr ? referenceUnit->getSize() : 0.0f);
}

void UIUnit::setPixels(float pixels) {
	type = PIXEL;
	pixelSize = pixels;
}

void UIUnit::setFraction(float fraction, UIUnit* reference) {
	type = RATIONAL;
	rationalSize = fraction;
	referenceUnit = reference;
}

void UIUnit::setMeasured(float contentsSize) {
	type = AUTO;
	measuredSize = contentsSize;
}

void UIUnit::setPlain(float value, UIUnit* reference) {
	const Plain plain = readPlain(value);
	if (plain.type == AUTO) {
		type = AUTO;
	} else if (plain.type == RATIONAL) {
		setFraction(plain.size, reference);
	} else {
		setPixels(plain.size);
	}
}
