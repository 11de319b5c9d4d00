#pragma once

/// Easing curves for animations driven by a progress or a time value.
namespace vesk {

/// An elastic ease-out from `start` to `start + change` over `duration`: it overshoots the
/// end and rings about it, the swing shrinking by 2^(-10 t / duration). `period` is the
/// length of one swing (-1: 0.3 × duration); `amplitude` the first swing's size (-1, or
/// anything below |change|: change); `phase` the time shift of the sine (-1: a quarter
/// period). Exactly `start` at t = 0 and exactly the end at t = duration.
float easeOutElastic(float t, float start, float change, float duration, float period = -1.0f, float amplitude = -1.0f,
                     float phase = -1.0f);

} // namespace vesk
