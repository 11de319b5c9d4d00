#pragma once
// A sound file that is all header: what a made-up or cut-off file looks like to a decoder.
#include <cstdint>
#include <string>

/// The 42 bytes of a FLAC stream's signature and STREAMINFO block, declaring `frames` frames
/// of 16-bit audio, and not one audio frame after them.
std::string flacHeaderOnly(std::uint64_t frames, int channels = 1, int sampleRate = 44100);
