/*
 * Wraps a new buffer of the whole file in a new source, and keeps the polled sample offset in
 * samplePosition.
 */
#include "audio/OpenAL_SoundSimple.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"

#include <utility>

OpenAL_SoundSimple::OpenAL_SoundSimple(const std::string& filePath, bool positional, bool autoRelease,
                                       std::string category)
    : OpenAL_Sound(new OpenAL_Source(new OpenAL_Buffer(filePath), positional), autoRelease, std::move(category)) {
}

void OpenAL_SoundSimple::update(Step* step) {
	OpenAL_Sound::update(step);
	// This runs after the base update so that the offset is read against the state it has just
	// refreshed.
	samplePosition = OpenAL_Sound::getCurrentSample();
}
