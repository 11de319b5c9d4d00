#include "audio/OpenAL_SoundStream.h"

#include "audio/AlUpload.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "audio/StreamFeeder.h"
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

/// OpenAL refuses a chunk that ends inside a frame, so chunks hold whole frames.
int wholeFrames(int samples, int channels) {
	if (channels <= 1) {
		return samples;
	}
	return std::max(samples - samples % channels, channels);
}

unsigned int wholeChunks(std::int64_t samples, int samplesPerBuffer) {
	return static_cast<unsigned int>(
	    std::min<std::int64_t>(samples / samplesPerBuffer, std::numeric_limits<unsigned int>::max()));
}
} // namespace

OpenAL_SoundStream::OpenAL_SoundStream(const std::string& filePath, bool positional, int samplesPerBuffer,
                                       int bufferCount, std::string category)
    : OpenAL_Sound(new OpenAL_Source(nullptr, positional), false, std::move(category)), file(filePath),
      bufferCount(aboveZero(bufferCount, "buffer count", filePath)),
      samplesPerBuffer(wholeFrames(aboveZero(samplesPerBuffer, "chunk size", filePath), file.channels)),
      bufferIds(this->bufferCount, 0) {
	alGenBuffers(this->bufferCount, bufferIds.data());
	chunkCount = wholeChunks(file.claimedSamples, this->samplesPerBuffer);
	// Only the ring is queued on the source; its buffer holds no samples and tells the track's
	// length, rate and format to whoever asks the source.
	source->buffer = new OpenAL_Buffer();
	source->buffer->incrementReferenceCount();
	describeData();
	vesk::streamFeeder::add(this);
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
	vesk::streamFeeder::remove(this);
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

void OpenAL_SoundStream::describeData() {
	OpenAL_Buffer* data = source->buffer;
	data->sampleCount = static_cast<int>(std::min<std::int64_t>(dataSamples(), std::numeric_limits<int>::max()));
	data->sampleRate = file.isOpen() ? file.sampleRate : 0;
	data->format = file.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

void OpenAL_SoundStream::rewind() {
	chunkIndex = 0;
	decoderChunk = 0;
	dataEnded = false;
	passFromStart = true;
	file.rewind();
}

int OpenAL_SoundStream::fillBuffer(ALuint bufferId) {
	const std::lock_guard<std::recursive_mutex> held(lock);
	unsigned int index = chunkIndex;
	if (index != decoderChunk) {
		// The index was written: read on from the chunk it names, if the data reaches it.
		decoderChunk = index;
		passFromStart = index == 0;
		dataEnded = index > chunkCount || !file.seek(static_cast<std::int64_t>(index) * samplesPerBuffer);
	}
	if (dataEnded) {
		return 0;
	}
	chunk.resize(static_cast<std::size_t>(samplesPerBuffer));
	const int count = file.read(chunk.data(), samplesPerBuffer);
	chunk.resize(static_cast<std::size_t>(count));
	if (count < samplesPerBuffer) {
		dataEnded = true;
		// The tail: the data's real end, which also settles how long the data is (a seek into
		// a cut file's missing part finds nothing, which says little).
		if (passFromStart || count > 0) {
			chunkCount = index;
			samplesFound = static_cast<std::int64_t>(index) * samplesPerBuffer + count;
		}
	}
	// Without a sample rate there is nothing to upload with; the ring buffers stay empty and
	// the stream ends at once.
	if (file.sampleRate > 0) {
		vesk::uploadDecoded(bufferId, chunk.data(), count, file);
	}
	decoderChunk = index + 1;
	// A seek written meanwhile wins over the step to the next chunk.
	chunkIndex.compare_exchange_strong(index, index + 1);
	return 1;
}

void OpenAL_SoundStream::play(bool loop) {
	const std::lock_guard<std::recursive_mutex> held(lock);
	describeData();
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
	// The source never loops by itself: looping restarts the chunk sequence as it is fed.
	OpenAL_Sound::play(false);
	source->looping = loop;
	streaming = true;
}

void OpenAL_SoundStream::pause() {
	const std::lock_guard<std::recursive_mutex> held(lock);
	if (source->state == AL_PLAYING) {
		alSourcePause(source->sourceId);
		source->looping = false;
		source->state = AL_PAUSED;
		streaming = false;
	}
}

void OpenAL_SoundStream::stop() {
	const std::lock_guard<std::recursive_mutex> held(lock);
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
	describeData();
}

void OpenAL_SoundStream::update(Step* step) {
	{
		const std::lock_guard<std::recursive_mutex> held(lock);
		OpenAL_Sound::update(step);
		describeData();
		// A paused stream keeps its queue whole, so that play resumes with every chunk in place.
		if (source->state != AL_PAUSED) {
			refill();
		}
	}
	// What feeding met, said where the owner is.
	vesk::streamFeeder::logHeldWarnings();
}

void OpenAL_SoundStream::feedFromEngine() {
	const std::lock_guard<std::recursive_mutex> held(lock);
	if (streaming && fedByEngine) {
		refill();
	}
}

void OpenAL_SoundStream::refill() {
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
	// Restarts a source that ran dry (it was fed too late, or its queue had ended).
	ALint state = AL_STOPPED;
	alGetSourcei(source->sourceId, AL_SOURCE_STATE, &state);
	if (streaming && state != AL_PLAYING) {
		alSourcePlay(source->sourceId);
	}
}

int OpenAL_SoundStream::getCurrentSample() {
	const std::lock_guard<std::recursive_mutex> held(lock);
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
