#include "audio/OpenAL_SoundStream.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "core/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
/// The value when above 0. Otherwise an error naming the stream (a stop); going on, 1.
int aboveZero(int value, const char* what, const std::string& filePath) {
	if (value > 0) {
		return value;
	}
	Log::error("Stream \"" + filePath + "\" needs a " + what + " above 0, not " + std::to_string(value));
	return 1;
}
} // namespace

OpenAL_SoundStream::OpenAL_SoundStream(const std::string& filePath, bool positional, int samplesPerBuffer,
                                       int bufferCount, std::string category)
    : OpenAL_Sound(new OpenAL_Source(nullptr, positional), false, std::move(category)),
      bufferCount(aboveZero(bufferCount, "buffer count", filePath)),
      samplesPerBuffer(aboveZero(samplesPerBuffer, "chunk size", filePath)), bufferIds(this->bufferCount, 0) {
	alGenBuffers(this->bufferCount, bufferIds.data());
	source->buffer = new OpenAL_Buffer(filePath);
	source->buffer->incrementReferenceCount();
	chunkCount =
	    static_cast<unsigned int>(source->buffer->sampleCount) / static_cast<unsigned int>(this->samplesPerBuffer);
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
	// Unqueues the ring, which OpenAL would otherwise refuse to delete.
	stop();
	alDeleteBuffers(bufferCount, bufferIds.data());
}

const OpenAL_Buffer& OpenAL_SoundStream::data() const {
	return *source->buffer;
}

int OpenAL_SoundStream::queuedBuffers() const {
	ALint queued = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
	return queued;
}

int OpenAL_SoundStream::fillBuffer(ALuint bufferId) {
	const OpenAL_Buffer& decoded = data();
	const unsigned int i = chunkIndex;
	int count = 0;
	if (i < chunkCount) {
		count = samplesPerBuffer;
	} else if (i == chunkCount) {
		count = decoded.sampleCount - static_cast<int>(i) * samplesPerBuffer;
	} else {
		return 0;
	}
	// Without decoded data there is no sample rate to upload with; the ring buffers stay
	// empty and the stream ends at once.
	if (decoded.sampleRate > 0) {
		alBufferData(bufferId, decoded.format, decoded.samples.data() + static_cast<std::size_t>(i) * samplesPerBuffer,
		             count * 2, decoded.sampleRate);
	}
	++chunkIndex;
	return 1;
}

void OpenAL_SoundStream::play(bool loop) {
	const bool paused = source->state == AL_PAUSED;
	if (!paused || queuedBuffers() == 0) {
		if (!paused) {
			stop();
		}
		int filled = 0;
		while (filled < bufferCount && fillBuffer(bufferIds[filled]) == 1) {
			++filled;
		}
		alSourceQueueBuffers(source->sourceId, filled, bufferIds.data());
	}
	// The source never loops by itself: looping restarts the chunk sequence in update.
	OpenAL_Sound::play(false);
	source->looping = loop;
	streaming = true;
}

void OpenAL_SoundStream::pause() {
	if (source->state == AL_PLAYING) {
		alSourcePause(source->sourceId);
		source->looping = false;
		source->state = AL_PAUSED;
		streaming = false;
	}
}

void OpenAL_SoundStream::stop() {
	alSourceStop(source->sourceId);
	source->looping = false;
	source->state = AL_STOPPED;
	// A stopped source counts every queued buffer as processed, so all of them come off.
	std::vector<ALuint> scratch(bufferCount, 0);
	const int queued = std::min(queuedBuffers(), bufferCount);
	alSourceUnqueueBuffers(source->sourceId, queued, scratch.data());
	chunkIndex = 0;
	samplePosition = 0;
	streaming = false;
}

void OpenAL_SoundStream::update(Step* step) {
	OpenAL_Sound::update(step);
	// A paused stream keeps its queue whole, so that play resumes with every chunk in place.
	if (source->state == AL_PAUSED) {
		return;
	}
	ALint processed = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_PROCESSED, &processed);
	for (; processed > 0; --processed) {
		samplePosition += samplesPerBuffer;
		ALuint bufferId = 0;
		alSourceUnqueueBuffers(source->sourceId, 1, &bufferId);
		int filled = fillBuffer(bufferId);
		if (filled == 0) {
			chunkIndex = 0;
			samplePosition = 0;
			if (source->looping) {
				filled = fillBuffer(bufferId);
			} else {
				streaming = false;
			}
		}
		if (streaming) {
			alSourceQueueBuffers(source->sourceId, filled, &bufferId);
		}
	}
	// Restarts a source that ran dry because updates came too late.
	if (streaming && source->state != AL_PLAYING) {
		alSourcePlay(source->sourceId);
	}
}

int OpenAL_SoundStream::getCurrentSample() {
	ALint offset = -1;
	if (playingOrPaused()) {
		alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	}
	int position = 0;
	if (playingOrPaused() && offset != -1) {
		position = samplePosition + offset;
	} else {
		position = samplePosition > 0 ? samplePosition : samplePosition - 1;
	}
	return std::min(position, data().sampleCount - 1);
}
