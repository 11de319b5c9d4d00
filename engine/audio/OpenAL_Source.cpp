/*
 * Creates one OpenAL source with fixed defaults, attaches and references an optional buffer, and
 * releases both in order when destroyed; update only re-reads the playback state.
 */
#include "audio/OpenAL_Source.h"

#include "audio/OpenAL_Buffer.h"

#include <limits>

OpenAL_Source::OpenAL_Source(OpenAL_Buffer* buffer, bool positional)
    : NodeResource(true), buffer(buffer), positional(positional) {
	alGenSources(1, &sourceId);
	alSourcei(sourceId, AL_LOOPING, AL_FALSE);
	alSourcef(sourceId, AL_PITCH, 1.0f);
	alSourcef(sourceId, AL_GAIN, 1.0f);
	// Doppler factor and velocity are context-wide OpenAL settings rather than per-source ones, so
	// each new source sets them again for everyone.
	alDopplerFactor(1.0f);
	alDopplerVelocity(1.0f);
	alSource3f(sourceId, AL_POSITION, 0.0f, 0.0f, 0.0f);
	alSource3f(sourceId, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
	alSourcef(sourceId, AL_ROLLOFF_FACTOR, 1.0f);
	alSourcef(sourceId, AL_REFERENCE_DISTANCE, 1.0f);
	alSourcef(sourceId, AL_MAX_DISTANCE, std::numeric_limits<float>::infinity());
	alSource3f(sourceId, AL_DIRECTION, 1.0f, 0.0f, 0.0f);
	if (!positional) {
		// A non-positional source moves with the listener, so its position of 0,0,0 keeps it at
		// the listener.
		alSourcei(sourceId, AL_SOURCE_RELATIVE, AL_TRUE);
	}
	if (buffer != nullptr) {
		alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(buffer->bufferId));
		// This reference is dropped by decrementAndDelete in the destructor.
		buffer->incrementReferenceCount();
	}
}

OpenAL_Source::~OpenAL_Source() {
	// The source goes first: OpenAL refuses to delete a buffer a source still uses.
	if (sourceId != 0) {
		alDeleteSources(1, &sourceId);
		sourceId = 0;
	}
	if (buffer != nullptr) {
		buffer->decrementAndDelete();
	}
}

void OpenAL_Source::update(Step*) {
	alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
}
