#include "audio/OpenAL_Buffer.h"

#include "core/Files.h"
#include "core/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
// The upload size is a byte count in an int, which bounds what one buffer can hold.
constexpr std::size_t mostSamples = std::numeric_limits<ALsizei>::max() / 2;
// Samples decoded per read: large enough that a long track takes few reads.
constexpr int samplesPerRead = 1 << 16;

void warnUndecodable(const std::string& filePath, const std::string& reason) {
	Log::warn("Audio file \"" + filePath + "\" could not be decoded (" + reason + "); it plays as silence");
}
} // namespace

OpenAL_Buffer::OpenAL_Buffer() : NodeResource(true) {
	alGenBuffers(1, &bufferId);
}

OpenAL_Buffer::OpenAL_Buffer(const std::string& filePath) : OpenAL_Buffer() {
	decode(filePath);
}

OpenAL_Buffer::~OpenAL_Buffer() {
	if (bufferId != 0) {
		alDeleteBuffers(1, &bufferId);
		bufferId = 0;
	}
}

void OpenAL_Buffer::decode(const std::string& filePath) {
	// Checked before libsndfile opens the file: opening a pipe would wait for a writer.
	if (const std::string reason = vesk::notAFileReason(filePath); !reason.empty()) {
		Log::warn("Audio file \"" + filePath + "\" could not be decoded (" + reason + "); it plays as silence");
		return;
	}
	SF_INFO info{};
	SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
	if (file == nullptr) {
		warnUndecodable(filePath, sf_strerror(nullptr));
		return;
	}
	if (info.channels < 1) {
		sf_close(file);
		warnUndecodable(filePath, "no channels");
		return;
	}
	// The header's frame count is only a claim: a file cut short, or made up, can say it
	// holds far more than it does (up to the largest count there is). So the data is read
	// in chunks up to its real end, and memory follows what the file really holds. libsndfile
	// converts any encoding to interleaved 16-bit.
	const std::size_t chunkSamples = static_cast<std::size_t>(samplesPerRead / info.channels) * info.channels;
	std::vector<std::int16_t> decoded;
	sf_count_t read = 0;
	do {
		const std::size_t held = decoded.size();
		decoded.resize(held + chunkSamples);
		read = sf_read_short(file, decoded.data() + held, static_cast<sf_count_t>(chunkSamples));
		decoded.resize(held + static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
	} while (read == static_cast<sf_count_t>(chunkSamples) && decoded.size() <= mostSamples);
	sf_close(file);

	if (decoded.size() > mostSamples) {
		warnUndecodable(filePath, "unsupported length");
		return;
	}
	if (decoded.empty()) {
		warnUndecodable(filePath, "no audio data");
		return;
	}
	decoded.shrink_to_fit();
	samples = std::move(decoded);
	sampleCount = static_cast<int>(samples.size());
	sampleRate = info.samplerate;
	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples.data(), sampleCount * 2, sampleRate);
}
