#pragma once

#include "common/Synth.h"

/// Short sounds: the game's effects and the engine's default and splash sounds. Each is
/// built from a few notes of the synthesiser and scaled to a peak that leaves headroom.
namespace effects {

/// A pose begins: a quick rising swish with two bright blips.
synth::Buffer poseIn();
/// A pose ends: a soft falling swish.
synth::Buffer poseOut();
/// A photo caught the pose: the shutter, then a rising chime.
synth::Buffer flash();
/// A photo missed the pose: the shutter, then a sagging two-note "bwomp".
synth::Buffer flashWrong();

/// The engine's default sound: a gentle two-note chime.
synth::Buffer defaultSound();
/// The engine splash (10 s): ticks that follow the rolling picture as it slows to rest, a
/// warm chord when it lands, and a whoosh as it leaves.
synth::Buffer engineSplash();
/// The makers' splash (4 s): a swoop up, a quail's chirp, a slide-whistle exit.
synth::Buffer makersSplash();

} // namespace effects
