#pragma once

#include "audio/NodeOpenAL.h"
#include "core/LiveCounts.h"
#include "core/NodeResource.h"

#include <AL/al.h>

#include <string>

/// A whole audio file decoded to interleaved 16-bit samples and uploaded to one OpenAL buffer,
/// which keeps the only copy. The data is decoded to its real end, whatever length the file's
/// header claims. A file that cannot be decoded, holds no samples or whose samples OpenAL
/// refuses gives an empty buffer and a warning, so it plays as silence.
/// Shared and reference counted (auto-release): a source holds one reference.
class OpenAL_Buffer final : public NodeOpenAL, public NodeResource {
public:
	/// An empty buffer, without data.
	OpenAL_Buffer();
	explicit OpenAL_Buffer(const std::string& filePath);
	~OpenAL_Buffer() override;

	ALuint bufferId = 0;
	/// 16-bit samples decoded: frames × channels.
	int sampleCount = 0;
	/// Frames per second of the file; 0 when nothing was decoded.
	int sampleRate = 0;
	/// Stereo for two channels (and for files of more, which are mixed down to two), else mono.
	ALenum format = AL_FORMAT_MONO16;

private:
	void decode(const std::string& filePath);

	LiveCounter<&LiveCounts::audioBuffers> liveCounter;
};
