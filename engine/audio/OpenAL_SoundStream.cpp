#include "audio/OpenAL_SoundStream.h"

#include "audio/AlUpload.h"
#include "audio/OpenAL_Source.h"
#include "core/Log.h"

#include <algorithm>
#include <limits>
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

unsigned int wholeChunks(std::int64_t samples, int samplesPerBuffer) {
	return static_cast<unsigned int>(
	    std::min<std::int64_t>(samples / samplesPerBuffer, std::numeric_limits<unsigned int>::max()));
}
} // namespace

OpenAL_SoundStream::OpenAL_SoundStream(const std::string& filePath, bool positional, int samplesPerBuffer,
                                       int bufferCount, std::string category)
    : OpenAL_Sound(new OpenAL_Source(nullptr, positional), false, std::move(category)),
      bufferCount(aboveZero(bufferCount, "buffer count", filePath)),
      samplesPerBuffer(aboveZero(samplesPerBuffer, "chunk size", filePath)), bufferIds(this->bufferCount, 0),
      file(filePath) {
	alGenBuffers(this->bufferCount, bufferIds.data());
	chunkCount = wholeChunks(file.claimedSamples, this->samplesPerBuffer);
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
	// Unqueues the ring, which OpenAL would otherwise refuse to delete.
	stop();
	alDeleteBuffers(bufferCount, bufferIds.data());
}

int OpenAL_SoundStream::queuedBuffers() const {
	ALint queued = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
	return queued;
}

std::int64_t OpenAL_SoundStream::dataSamples() const {
	return samplesFound >= 0 ? samplesFound : file.claimedSamples;
}

void OpenAL_SoundStream::rewind() {
	chunkIndex = 0;
	dataEnded = false;
	file.rewind();
}

int OpenAL_SoundStream::fillBuffer(ALuint bufferId) {
	if (dataEnded) {
		return 0;
	}
	chunk.resize(static_cast<std::size_t>(samplesPerBuffer));
	const int count = file.read(chunk.data(), samplesPerBuffer);
	chunk.resize(static_cast<std::size_t>(count));
	if (count < samplesPerBuffer) {
		// The tail: the data's real end, which also settles how long the data is.
		dataEnded = true;
		chunkCount = chunkIndex;
		samplesFound = static_cast<std::int64_t>(chunkIndex) * samplesPerBuffer + count;
	}
	// Without a sample rate there is nothing to upload with; the ring buffers stay empty and
	// the stream ends at once.
	if (file.sampleRate > 0) {
		vesk::uploadDecoded(bufferId, chunk.data(), count, file);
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
	rewind();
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
			rewind();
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
	std::int64_t position = 0;
	if (playingOrPaused() && offset != -1) {
		position = static_cast<std::int64_t>(samplePosition) + offset;
	} else {
		position = samplePosition > 0 ? samplePosition : samplePosition - 1;
	}
	return static_cast<int>(
	    std::min({position, dataSamples() - 1, static_cast<std::int64_t>(std::numeric_limits<int>::max())}));
}
