#include "audio/OpenAL_Buffer.h"

#include "audio/AlUpload.h"
#include "audio/AudioDecoder.h"

#include <limits>
#include <vector>

namespace {
// The upload size is a byte count in an int, which bounds what one buffer can hold.
constexpr std::size_t mostSamples = std::numeric_limits<ALsizei>::max() / 2;
// Samples decoded per read: large enough that a long file takes few reads.
constexpr int samplesPerRead = 1 << 16;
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
	AudioDecoder file(filePath);
	// Read in pieces up to the data's real end, so that memory follows what the file really
	// holds, not what its header claims.
	std::vector<std::int16_t> samples;
	int read = samplesPerRead;
	while (read == samplesPerRead && samples.size() <= mostSamples) {
		const std::size_t held = samples.size();
		samples.resize(held + samplesPerRead);
		read = file.read(samples.data() + held, samplesPerRead);
		samples.resize(held + static_cast<std::size_t>(read));
	}
	if (samples.size() > mostSamples) {
		file.fail("unsupported length");
		return;
	}
	if (samples.empty()) {
		return;
	}
	// OpenAL keeps its own copy; the decoded samples are not needed again.
	if (!vesk::uploadDecoded(bufferId, samples.data(), static_cast<int>(samples.size()), file)) {
		return;
	}
	sampleCount = static_cast<int>(samples.size());
	sampleRate = file.sampleRate;
	format = file.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}
