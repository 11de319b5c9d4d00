#pragma once

#include "common/Synth.h"

/// The game's music: two loops of the same tempo, key and length that play together.
/// The groove (drums, bass, chords) carries the game; the pose layer (the tune, a bell
/// arpeggio and shakers) sits quietly on top and swells while the player poses.
/// Peaks are kept at 0.5 and 0.4 so that both at full volume still leave headroom.
namespace music {

double loopSeconds();
synth::Buffer groove();
synth::Buffer poseLayer();

} // namespace music
