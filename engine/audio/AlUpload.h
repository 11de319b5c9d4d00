#pragma once

#include <AL/al.h>

#include <cstdint>

class AudioDecoder;

namespace vesk {

/// Hands `count` samples decoded from `source` to an OpenAL buffer, in the decoder's channels
/// and rate, and checks that OpenAL took them, the way every GL call is checked. OpenAL keeps
/// its own copy. A refusal leaves the buffer empty and is a warning naming the file and
/// OpenAL's error, given once per decoder, so a stream refused chunk after chunk says it once.
/// True when OpenAL took the samples.
bool uploadDecoded(ALuint bufferId, const std::int16_t* samples, int count, AudioDecoder& source);

} // namespace vesk
