#include "audio/AudioDecoder.h"

#include "audio/StreamFeeder.h"
#include "core/Files.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

/// Samples decoded per libsndfile call, whatever the channel count: bounds the scratch memory
/// a file claiming a thousand channels can take.
constexpr int samplesPerDecode = 1 << 16;
/// -3 dB: a channel heard from both sides, or from the side and behind, is not louder than one
/// in front.
constexpr float halfPower = 0.70710678f;
/// libsndfile's own float to 16-bit scale, so data within full scale decodes exactly as its
/// integer reads give it.
constexpr float floatScale = 32767.0f;

bool decodesToFloats(int format) {
	switch (format & SF_FORMAT_SUBMASK) {
	case SF_FORMAT_FLOAT:
	case SF_FORMAT_DOUBLE:
	case SF_FORMAT_VORBIS:
	case SF_FORMAT_OPUS:
	case SF_FORMAT_MPEG_LAYER_I:
	case SF_FORMAT_MPEG_LAYER_II:
	case SF_FORMAT_MPEG_LAYER_III:
		return true;
	default:
		return false;
	}
}

std::int16_t clipped(float value) {
	return static_cast<std::int16_t>(std::clamp(std::lrint(value), -32768L, 32767L));
}

/// Where each channel plays when the file does not say: the order each format prescribes for
/// its channel count (Vorbis and Opus put the centre between the front pair and the
/// low-frequency channel last; WAV, FLAC and the rest follow the WAV order). Unknown beyond 8.
std::vector<int> usualLayout(int channels, bool vorbisOrder) {
	constexpr int FL = SF_CHANNEL_MAP_FRONT_LEFT;
	constexpr int FR = SF_CHANNEL_MAP_FRONT_RIGHT;
	constexpr int FC = SF_CHANNEL_MAP_FRONT_CENTER;
	constexpr int LFE = SF_CHANNEL_MAP_LFE;
	constexpr int RL = SF_CHANNEL_MAP_REAR_LEFT;
	constexpr int RR = SF_CHANNEL_MAP_REAR_RIGHT;
	constexpr int RC = SF_CHANNEL_MAP_REAR_CENTER;
	constexpr int SL = SF_CHANNEL_MAP_SIDE_LEFT;
	constexpr int SR = SF_CHANNEL_MAP_SIDE_RIGHT;
	static const std::vector<int> wavOrder[] = {
	    {FL, FR, FC},
	    {FL, FR, RL, RR},
	    {FL, FR, FC, RL, RR},
	    {FL, FR, FC, LFE, RL, RR},
	    {FL, FR, FC, LFE, RC, SL, SR},
	    {FL, FR, FC, LFE, RL, RR, SL, SR},
	};
	static const std::vector<int> vorbis[] = {
	    {FL, FC, FR},
	    {FL, FR, RL, RR},
	    {FL, FC, FR, RL, RR},
	    {FL, FC, FR, RL, RR, LFE},
	    {FL, FC, FR, SL, SR, RC, LFE},
	    {FL, FC, FR, SL, SR, RL, RR, LFE},
	};
	if (channels < 3 || channels > 8) {
		return std::vector<int>(static_cast<std::size_t>(std::max(channels, 0)), SF_CHANNEL_MAP_INVALID);
	}
	return (vorbisOrder ? vorbis : wavOrder)[channels - 3];
}

/// The left and right weights of a channel at `position`.
std::pair<float, float> stereoWeights(int position) {
	switch (position) {
	case SF_CHANNEL_MAP_LEFT:
	case SF_CHANNEL_MAP_FRONT_LEFT:
		return {1.0f, 0.0f};
	case SF_CHANNEL_MAP_RIGHT:
	case SF_CHANNEL_MAP_FRONT_RIGHT:
		return {0.0f, 1.0f};
	case SF_CHANNEL_MAP_REAR_LEFT:
	case SF_CHANNEL_MAP_SIDE_LEFT:
	case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
	case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
	case SF_CHANNEL_MAP_TOP_REAR_LEFT:
		return {halfPower, 0.0f};
	case SF_CHANNEL_MAP_REAR_RIGHT:
	case SF_CHANNEL_MAP_SIDE_RIGHT:
	case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
	case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
	case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
		return {0.0f, halfPower};
	case SF_CHANNEL_MAP_LFE:
		// Speakers that play a mix-down rarely reach that low; it would only muddy the rest.
		return {0.0f, 0.0f};
	default:
		// Centre channels, and channels whose place is not known, to both sides.
		return {halfPower, halfPower};
	}
}

} // namespace

AudioDecoder::AudioDecoder(std::string path) : filePath(std::move(path)) {
	// Checked before libsndfile opens the file: opening a pipe would wait for a writer.
	if (const std::string reason = vesk::notAFileReason(filePath); !reason.empty()) {
		fail(reason);
		return;
	}
	SF_INFO info{};
	file = sf_open(filePath.c_str(), SFM_READ, &info);
	if (file == nullptr) {
		fail(sf_strerror(nullptr));
		return;
	}
	if (info.channels < 1) {
		fail("no channels");
		return;
	}
	fileChannels = info.channels;
	channels = std::min(fileChannels, 2);
	sampleRate = info.samplerate;
	floatData = decodesToFloats(info.format);
	if (fileChannels > 2) {
		planMixDown(info.format);
	}
	// A made-up header can claim the largest count there is.
	const std::int64_t most = std::numeric_limits<std::int64_t>::max() / channels;
	claimedSamples = std::clamp<std::int64_t>(info.frames, 0, most) * channels;
}

AudioDecoder::~AudioDecoder() {
	close();
}

void AudioDecoder::planMixDown(int format) {
	std::vector<int> layout(static_cast<std::size_t>(fileChannels), SF_CHANNEL_MAP_INVALID);
	const auto mapBytes = static_cast<int>(layout.size() * sizeof(int));
	if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, layout.data(), mapBytes) != SF_TRUE) {
		const bool vorbisOrder = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
		layout = usualLayout(fileChannels, vorbisOrder);
	}
	float leftSum = 0.0f;
	float rightSum = 0.0f;
	for (const int position : layout) {
		const auto [left, right] = stereoWeights(position);
		mixWeights.push_back(left);
		mixWeights.push_back(right);
		leftSum += left;
		rightSum += right;
	}
	// Every channel at full scale at once must still fit, so the mix needs no clipping.
	const float most = std::max({leftSum, rightSum, 1.0f});
	for (float& weight : mixWeights) {
		weight /= most;
	}
}

void AudioDecoder::close() {
	if (file != nullptr) {
		sf_close(file);
		file = nullptr;
	}
	decoded.clear();
	pendingTaken = 0;
}

void AudioDecoder::fail(const std::string& reason) {
	vesk::streamFeeder::warn("Audio file \"" + filePath + "\" could not be decoded (" + reason +
	                         "); it plays as silence");
	close();
}

int AudioDecoder::decodeFrames(int frames) {
	const auto samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(fileChannels);
	// Frame reads: a file cut inside a frame gives only the whole frames before the cut.
	sf_count_t got = 0;
	if (floatData) {
		floatFrames.resize(samples);
		got = sf_readf_float(file, floatFrames.data(), frames);
	} else {
		shortFrames.resize(samples);
		got = sf_readf_short(file, shortFrames.data(), frames);
	}
	const auto count = static_cast<std::size_t>(std::clamp<sf_count_t>(got, 0, frames));
	const auto inputAt = [&](std::size_t i) {
		return floatData ? floatFrames[i] * floatScale : static_cast<float>(shortFrames[i]);
	};
	decoded.resize(count * static_cast<std::size_t>(channels));
	if (mixWeights.empty()) {
		for (std::size_t i = 0; i < decoded.size(); ++i) {
			decoded[i] = floatData ? clipped(inputAt(i)) : shortFrames[i];
		}
	} else {
		const auto width = static_cast<std::size_t>(fileChannels);
		for (std::size_t frame = 0; frame < count; ++frame) {
			float left = 0.0f;
			float right = 0.0f;
			for (std::size_t channel = 0; channel < width; ++channel) {
				const float value = inputAt(frame * width + channel);
				left += mixWeights[2 * channel] * value;
				right += mixWeights[2 * channel + 1] * value;
			}
			decoded[2 * frame] = clipped(left);
			decoded[2 * frame + 1] = clipped(right);
		}
	}
	return static_cast<int>(count);
}

int AudioDecoder::read(std::int16_t* into, int count) {
	if (file == nullptr || pastTheEnd || count <= 0) {
		return 0;
	}
	int done = 0;
	while (done < count) {
		if (pendingTaken == decoded.size()) {
			// Enough frames for the rest of the piece; the part of a frame beyond it waits for
			// the next read.
			const int frames = (count - done + channels - 1) / channels;
			pendingTaken = 0;
			if (decodeFrames(std::min(frames, std::max(samplesPerDecode / fileChannels, 1))) == 0) {
				break;
			}
		}
		const int taken = std::min(count - done, static_cast<int>(decoded.size() - pendingTaken));
		std::copy_n(decoded.begin() + static_cast<std::ptrdiff_t>(pendingTaken), taken, into + done);
		pendingTaken += static_cast<std::size_t>(taken);
		done += taken;
	}
	samplesInPass += done;
	// A short read is the end of the data. A file cut short ends where the decoder loses it
	// (libsndfile may call that an error): what was there plays.
	if (done < count && samplesInPass == 0) {
		fail("no audio data");
	}
	return done;
}

void AudioDecoder::rewind() {
	samplesInPass = 0;
	pastTheEnd = false;
	decoded.clear();
	pendingTaken = 0;
	if (file != nullptr && sf_seek(file, 0, SEEK_SET) != 0) {
		fail(sf_strerror(file));
	}
}

bool AudioDecoder::seek(std::int64_t sample) {
	if (file == nullptr || sample <= 0) {
		rewind();
		return file != nullptr;
	}
	decoded.clear();
	pendingTaken = 0;
	const std::int64_t frame = sample / channels;
	samplesInPass = frame * channels;
	pastTheEnd = sf_seek(file, frame, SEEK_SET) < 0;
	return !pastTheEnd;
}
