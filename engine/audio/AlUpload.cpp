#include "audio/AlUpload.h"

#include "audio/AudioDecoder.h"
#include "audio/StreamFeeder.h"

#include <string>

namespace {

std::string errorName(ALenum error) {
	switch (error) {
	case AL_INVALID_NAME:
		return "AL_INVALID_NAME";
	case AL_INVALID_ENUM:
		return "AL_INVALID_ENUM";
	case AL_INVALID_VALUE:
		return "AL_INVALID_VALUE";
	case AL_INVALID_OPERATION:
		return "AL_INVALID_OPERATION";
	case AL_OUT_OF_MEMORY:
		return "AL_OUT_OF_MEMORY";
	default:
		return std::to_string(error);
	}
}

} // namespace

bool vesk::uploadDecoded(ALuint bufferId, const std::int16_t* samples, int count, AudioDecoder& source) {
	const ALenum format = source.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	// An error left by an earlier call is not this upload's.
	alGetError();
	alBufferData(bufferId, format, samples, count * static_cast<ALsizei>(sizeof(std::int16_t)), source.sampleRate);
	const ALenum error = alGetError();
	if (error == AL_NO_ERROR) {
		return true;
	}
	// Emptied, so a stream's ring buffer does not play the chunk it held before again.
	alBufferData(bufferId, format, nullptr, 0, source.sampleRate);
	alGetError();
	if (!source.refusalSaid) {
		source.refusalSaid = true;
		vesk::streamFeeder::warn("Audio file \"" + source.filePath +
		                         "\" could not be played: OpenAL refused its samples (" + errorName(error) + ")");
	}
	return false;
}
