#pragma once

#include "audio/AudioDecoder.h"
#include "audio/OpenAL_Sound.h"

#include <AL/al.h>

#include <cstdint>
#include <string>
#include <vector>

/// A sound fed in chunks of `samplesPerBuffer` samples through a ring of `bufferCount` OpenAL
/// buffers; `update` decodes each chunk from the file as the ring needs it, so only the ring
/// and one chunk are held, never the whole track. Loops by starting the chunk sequence again,
/// without a gap. Its owner must call `update` often enough that the ring never runs dry
/// (4 × 4410 samples last 0.2 s of stereo at 44.1 kHz). The file stays open while the stream
/// lives. Not auto-released: its owner deletes it.
class OpenAL_SoundStream final : public OpenAL_Sound {
public:
	/// Opens the file; a file that cannot be opened is a warning, and the stream then plays
	/// silence. A chunk size or buffer count of 0 or less is an error naming the file (a stop).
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
	/// Decodes the next chunk and uploads it into the buffer: 1, or 0 once the data is
	/// exhausted. After the whole chunks comes one shorter chunk, possibly empty.
	int fillBuffer(ALuint bufferId);

	const int bufferCount;
	const int samplesPerBuffer;
	std::vector<ALuint> bufferIds;
	/// Next chunk to upload.
	unsigned int chunkIndex = 0;
	/// Whole chunks in the data: as the file's header claims until a pass has met the data's
	/// real end, which a cut file holds sooner.
	unsigned int chunkCount = 0;
	/// Chunks are being fed.
	bool streaming = false;
	/// The samples of the chunk uploaded last.
	std::vector<std::int16_t> chunk;

private:
	int queuedBuffers() const;
	/// Back to the first chunk, with the file rewound to its first sample.
	void rewind();
	/// Samples in the data, as far as they are known: see `chunkCount`.
	std::int64_t dataSamples() const;

	AudioDecoder file;
	/// The tail chunk of this pass has been uploaded.
	bool dataEnded = false;
	/// The samples a pass really held, once one has met the end (-1 before).
	std::int64_t samplesFound = -1;
};
