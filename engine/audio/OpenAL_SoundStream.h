#pragma once

#include "audio/OpenAL_Sound.h"

#include <AL/al.h>

#include <string>
#include <vector>

class OpenAL_Buffer;

/// A sound fed in chunks of `samplesPerBuffer` samples through a ring of `bufferCount` OpenAL
/// buffers, refilled from the decoded file in memory by `update`; loops by starting the chunk
/// sequence again, without a gap. Its owner must call `update` often enough that the ring
/// never runs dry (4 × 4410 samples last 0.2 s of stereo at 44.1 kHz). The decoded data is the
/// source's buffer, held but never attached. Not auto-released: its owner deletes it.
class OpenAL_SoundStream final : public OpenAL_Sound {
public:
	/// A chunk size or buffer count of 0 or less is an error naming the file (a stop).
	OpenAL_SoundStream(const std::string& filePath, bool positional, int samplesPerBuffer, int bufferCount,
	                   std::string category);
	~OpenAL_SoundStream() override;

	/// Played position in the data, from the chunks already played plus the offset in the queue.
	int getCurrentSample() override;
	/// Resumes a paused stream where it stopped; otherwise starts again from the first chunk.
	void play(bool loop) override;
	/// Only a playing stream pauses; its queue is kept for `play`.
	void pause() override;
	/// Stops and rewinds to the first chunk.
	void stop() override;
	/// Refills the processed buffers with the next chunks and requeues them.
	void update(Step* step) override;
	/// Uploads the next chunk into the buffer: 1, or 0 once the data is exhausted. After the
	/// whole chunks comes one shorter chunk, possibly empty.
	int fillBuffer(ALuint bufferId);

	const OpenAL_Buffer& data() const;

	const int bufferCount;
	const int samplesPerBuffer;
	std::vector<ALuint> bufferIds;
	/// Next chunk to upload.
	unsigned int chunkIndex = 0;
	/// Whole chunks in the data.
	unsigned int chunkCount = 0;
	/// Chunks are being fed.
	bool streaming = false;

private:
	int queuedBuffers() const;
};
