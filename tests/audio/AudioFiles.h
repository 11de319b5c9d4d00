#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class OpenAL_Sound;

/// Writes a sound file with libsndfile; `sampleAt(frame, channel)` gives every 16-bit sample.
/// `format` is a libsndfile major|minor format such as SF_FORMAT_WAV | SF_FORMAT_PCM_16.
void writeSoundFile(const std::string& path, int format, int channels, int frames, int sampleRate,
                    const std::function<std::int16_t(int frame, int channel)>& sampleAt);

/// Every sample of a file, decoded by libsndfile alone (frames in large blocks up to the real
/// end), to compare the engine's decoding with.
std::vector<std::int16_t> decodeWhole(const std::string& path);

/// Where a file's channel plays, for the stereo mix-down of files of more than two channels.
enum class Place { FrontLeft, FrontRight, Centre, LowFrequency, BackLeft, BackRight };

/// What a listener should get from interleaved samples of channels at `places` mixed down to
/// stereo: each side's channels to that side (the front one at full level, the back one at
/// -3 dB), the centre to both at -3 dB, the low-frequency channel left out, all scaled by the
/// largest side's sum of weights so the mix cannot pass full scale; rounded to 16 bits.
std::vector<std::int16_t> stereoMixOf(const std::vector<std::int16_t>& samples, const std::vector<Place>& places);

/// A recognisable 16-bit value for each (frame, channel), so decoded data can be compared.
std::int16_t patternSample(int frame, int channel);

/// A mono WAV sine tone at 44.1 kHz (441 Hz, so every period is exactly 100 samples), silent
/// for its first `silentFrames`.
void writeTone(const std::string& path, int frames, float amplitude, int silentFrames = 0);

/// Updates the sound about every 5 ms of real time (OpenAL mixes in real time, even without
/// hardware) until `done` holds; false when it still does not hold after `seconds`.
bool updateUntil(OpenAL_Sound& sound, const std::function<bool()>& done, double seconds = 5.0);

/// Lets real time pass while updating the sound about every 5 ms.
void updateFor(OpenAL_Sound& sound, double seconds);
