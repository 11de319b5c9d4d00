#pragma once

#include "audio/NodeOpenAL.h"
#include "core/LiveCounts.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <AL/al.h>

class OpenAL_Buffer;

/// One OpenAL source and the buffer it plays. A listener-relative (non-positional) source
/// stays at the listener; a positional one is moved by its sound. Holds one reference on its
/// buffer, dropped when the source is deleted. Shared and reference counted (auto-release):
/// a sound holds one reference.
class OpenAL_Source final : public NodeOpenAL, public NodeResource, public NodeUpdatable {
public:
	/// Attaches the buffer, if any, and takes a reference on it.
	OpenAL_Source(OpenAL_Buffer* buffer, bool positional);
	~OpenAL_Source() override;

	/// Refreshes `state` from OpenAL.
	void update(Step* step) override;

	ALuint sourceId = 0;
	/// The data played; null for a stream's source, which is fed a queue of chunks instead.
	OpenAL_Buffer* buffer;
	bool positional;
	/// Looping as last requested by a sound.
	bool looping = false;
	/// Cached: set by the sound operations, refreshed by `update`.
	ALenum state = AL_STOPPED;

private:
	LiveCounter<&LiveCounts::audioSources> liveCounter;
};
