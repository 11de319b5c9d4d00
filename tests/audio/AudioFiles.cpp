/*
 * Test helpers built on libsndfile and OpenAL_Sound. They write sound files from a per-sample
 * function, decode files whole for comparison, and compute the stereo mix-down a listener should
 * get. They also generate pattern and tone data, and drive a sound's update loop in real time. All
 * sample data is interleaved frame by frame. updateFor is updateUntil with a condition that never
 * holds.
 */
#include "AudioFiles.h"

#include "audio/OpenAL_Sound.h"
#include "core/Step.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

void writeSoundFile(const std::string& path, int format, int channels, int frames, int sampleRate,
                    const std::function<std::int16_t(int frame, int channel)>& sampleAt) {
	SF_INFO info{};
	info.channels = channels;
	info.samplerate = sampleRate;
	info.format = format;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	// ASSERT_NE returns from this void function on failure, so nothing is written to a file that
	// did not open.
	ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
	std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
	for (int frame = 0; frame < frames; ++frame) {
		for (int channel = 0; channel < channels; ++channel) {
			// Interleaved layout: in a stereo file, frame 2 channel 1 lands at index 2*2+1 = 5.
			samples[static_cast<std::size_t>(frame) * channels + channel] = sampleAt(frame, channel);
		}
	}
	EXPECT_EQ(sf_writef_short(file, samples.data(), frames), frames);
	sf_close(file);
}

std::vector<std::int16_t> decodeWhole(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
	std::vector<std::int16_t> samples;
	if (file == nullptr) {
		return samples;
	}
	constexpr sf_count_t blockFrames = 1 << 16;
	sf_count_t read = blockFrames;
	// A short read ends the loop, so a file whose header claims more frames than it holds stops at
	// its real end instead of being padded.
	while (read == blockFrames) {
		const std::size_t held = samples.size();
		samples.resize(held + static_cast<std::size_t>(blockFrames * info.channels));
		read = sf_readf_short(file, samples.data() + held, blockFrames);
		// Trims the block to the frames actually read; a negative result counts as zero.
		samples.resize(held + static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
	}
	sf_close(file);
	return samples;
}

std::vector<std::int16_t> stereoMixOf(const std::vector<std::int16_t>& samples, const std::vector<Place>& places) {
	const double half = std::sqrt(0.5);
	std::vector<std::pair<double, double>> weights;
	double leftSum = 0.0;
	double rightSum = 0.0;
	for (const Place place : places) {
		switch (place) {
		case Place::FrontLeft:
			weights.emplace_back(1.0, 0.0);
			break;
		case Place::FrontRight:
			weights.emplace_back(0.0, 1.0);
			break;
		case Place::Centre:
			weights.emplace_back(half, half);
			break;
		case Place::LowFrequency:
			weights.emplace_back(0.0, 0.0);
			break;
		case Place::BackLeft:
			weights.emplace_back(half, 0.0);
			break;
		case Place::BackRight:
			weights.emplace_back(0.0, half);
			break;
		}
		leftSum += weights.back().first;
		rightSum += weights.back().second;
	}
	// For 5.1, each side sums 1 + 0.707 + 0.707 = 2.414, so every output divides by 2.414. The
	// floor of 1.0 keeps mono and stereo unscaled.
	const double scale = std::max({leftSum, rightSum, 1.0});
	const std::size_t channels = places.size();
	std::vector<std::int16_t> mix;
	// A trailing partial frame is dropped.
	for (std::size_t frame = 0; frame + channels <= samples.size(); frame += channels) {
		double left = 0.0;
		double right = 0.0;
		for (std::size_t c = 0; c < channels; ++c) {
			left += weights[c].first * samples[frame + c];
			right += weights[c].second * samples[frame + c];
		}
		mix.push_back(static_cast<std::int16_t>(std::lround(left / scale)));
		mix.push_back(static_cast<std::int16_t>(std::lround(right / scale)));
	}
	return mix;
}

std::int16_t patternSample(int frame, int channel) {
	// Frame 3, channel 1 gives (21 + 1000) % 20000 - 10000 = -8979. Values stay within
	// -10000..9999 while frame*7 is non-negative.
	return static_cast<std::int16_t>((frame * 7 + channel * 1000) % 20000 - 10000);
}

void writeTone(const std::string& path, int frames, float amplitude, int silentFrames) {
	writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, frames, 44100, [=](int frame, int) -> std::int16_t {
		if (frame < silentFrames) {
			return 0;
		}
		// One period spans 100 frames, which is 441 Hz at 44100 Hz.
		const double phase = 2.0 * std::numbers::pi * frame / 100.0;
		return static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
	});
}

bool updateUntil(OpenAL_Sound& sound, const std::function<bool()>& done, double seconds) {
	using Clock = std::chrono::steady_clock;
	const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
	Step step;
	// Matches the 5 ms sleep between updates.
	step.deltaTime = 0.005;
	while (true) {
		// Updates before testing `done`, so at least one update happens even when `seconds` is
		// zero.
		sound.update(&step);
		if (done()) {
			return true;
		}
		if (Clock::now() > deadline) {
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

void updateFor(OpenAL_Sound& sound, double seconds) {
	// The condition never holds, so this always runs until the deadline.
	updateUntil(
	    sound, [] { return false; }, seconds);
}
