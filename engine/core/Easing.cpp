#include "core/Easing.h"

#include <cmath>

namespace vesk {

float easeOutElastic(float t, float start, float change, float duration, float period, float amplitude, float phase) {
	if (t == 0.0f) {
		return start;
	}
	const float h = t / duration;
	if (h == 1.0f) {
		return start + change;
	}
	if (period == -1.0f) {
		period = duration * 0.3f;
	}
	if (amplitude == -1.0f) {
		amplitude = change;
	} else if (std::fabs(change) > amplitude) {
		amplitude = change;
	}
	if (phase == -1.0f) {
		phase = period * 0.25f;
	}
	// The constant is the curve's own rounding of 2π; the swing positions depend on it.
	const auto swing = static_cast<float>(std::sin(static_cast<double>(h * duration - phase) * 6.283184 / period));
	const auto decay = static_cast<float>(std::pow(2.0, static_cast<double>(-10.0f * h)));
	return swing * (decay * amplitude) + change + start;
}

} // namespace vesk
