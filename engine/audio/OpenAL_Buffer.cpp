#include "audio/OpenAL_Buffer.h"

#include "core/Files.h"
#include "core/Log.h"

#include <sndfile.h>

#include <limits>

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
		Log::warn("Audio file \"" + filePath + "\" could not be decoded (" + sf_strerror(nullptr) +
		          "); it plays as silence");
		return;
	}
	// The upload size is a byte count in an int, so that bounds what a buffer can hold. A file
	// cut short can report the largest count there is, so check the frames before multiplying.
	constexpr sf_count_t mostSamples = std::numeric_limits<ALsizei>::max() / 2;
	if (info.channels < 1 || info.frames < 0 || info.frames > mostSamples / info.channels) {
		sf_close(file);
		Log::warn("Audio file \"" + filePath + "\" could not be decoded (unsupported length); it plays as silence");
		return;
	}
	sampleCount = static_cast<int>(info.frames * info.channels);
	sampleRate = info.samplerate;
	samples.assign(sampleCount, 0);
	// libsndfile converts any encoding to interleaved 16-bit; a short read leaves silence.
	sf_read_short(file, samples.data(), sampleCount);
	sf_close(file);

	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples.data(), sampleCount * 2, sampleRate);
}
