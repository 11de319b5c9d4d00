/*
 * Plays one OpenAL source shared by reference count, recording play, pause and stop in the
 * source's own state field, which getCurrentSample reads; each update also advances the source and
 * moves positional ones to the node's world position.
 */
#include "audio/OpenAL_Sound.h"

#include "audio/OpenAL_Source.h"
#include "core/Engine.h"

#include <glm/vec3.hpp>

#include <utility>

// Holds one reference on the source until destruction gives it back.
OpenAL_Sound::OpenAL_Sound(OpenAL_Source* source, bool autoRelease, std::string category)
    : NodeResource(autoRelease), category(std::move(category)), source(source) {
	source->incrementReferenceCount();
}

OpenAL_Sound::~OpenAL_Sound() {
	source->decrementAndDelete();
}

bool OpenAL_Sound::playingOrPaused() const {
	return source->state == AL_PLAYING || source->state == AL_PAUSED;
}

int OpenAL_Sound::getCurrentSample() {
	// -1 marks a sound neither playing nor paused; OpenAL is not asked then.
	if (!playingOrPaused()) {
		return -1;
	}
	ALint offset = 0;
	alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	return offset;
}

void OpenAL_Sound::play(bool loop) {
	// Gain is set first so playback starts at the current master and category levels.
	applyGain();
	source->looping = loop;
	alSourcei(source->sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
	alSourcePlay(source->sourceId);
	source->state = AL_PLAYING;
}

void OpenAL_Sound::pause() {
	alSourcePause(source->sourceId);
	source->looping = false;
	source->state = AL_PAUSED;
}

void OpenAL_Sound::stop() {
	alSourceStop(source->sourceId);
	source->looping = false;
	source->state = AL_STOPPED;
}

void OpenAL_Sound::update(Step* step) {
	source->update(step);
	if (source->positional) {
		const glm::vec3 position = getWorldPos(0);
		alSource3f(source->sourceId, AL_POSITION, position.x, position.y, position.z);
	}
}

void OpenAL_Sound::applyGain() {
	alSourcef(source->sourceId, AL_GAIN, gain * vesk::masterGain * vesk::categoricalGain[category]);
}
