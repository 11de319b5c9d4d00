#pragma once

#include "audio/NodeOpenAL.h"
#include "core/LiveCounts.h"
#include "core/NodeChild.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <string>

class OpenAL_Source;

/// What the program plays: a source with its own gain and a volume category. Its audible gain
/// is `gain` × the master gain × the gain of its category. Hung under a transform, a
/// positional sound follows that transform's world position once per `update`. Owns its
/// source (deleting the sound deletes the source, which releases the data). Shared and
/// reference counted.
class OpenAL_Sound : public NodeOpenAL, public NodeResource, public NodeUpdatable, public NodeChild {
public:
	/// Takes over the source, holding one reference on it.
	OpenAL_Sound(OpenAL_Source* source, bool autoRelease, std::string category);
	~OpenAL_Sound() override;

	/// Sample offset in the data while playing or paused, else -1.
	virtual int getCurrentSample();
	virtual void play(bool loop);
	virtual void pause();
	virtual void stop();
	/// Refreshes the source's state and moves a positional source to this node.
	void update(Step* step) override;
	/// Makes a change of `gain` or of the engine's gains audible at once. A category missing
	/// from the engine's table is added with gain 0, so such a sound is silent.
	void applyGain();

	/// The sound's own factor.
	float gain = 1.0f;
	/// Simple sounds: the last polled sample offset, -1 when not playing. Streams: samples of
	/// the chunks played since the stream last (re)started.
	int samplePosition = 0;
	std::string category;
	OpenAL_Source* const source;

protected:
	bool playingOrPaused() const;

private:
	LiveCounter<&LiveCounts::sounds> liveCounter;
};
