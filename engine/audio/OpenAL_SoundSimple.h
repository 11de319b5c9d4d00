#pragma once

#include "audio/OpenAL_Sound.h"

#include <string>

/// A sound that plays one whole decoded file attached to its source (effects, jingles).
class OpenAL_SoundSimple final : public OpenAL_Sound {
public:
	OpenAL_SoundSimple(const std::string& filePath, bool positional, bool autoRelease, std::string category);

	/// Also records the sample offset in `samplePosition` (-1 when not playing or paused).
	void update(Step* step) override;
};
