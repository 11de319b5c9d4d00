#pragma once

#include "audio/AudioDecoder.h"
#include "audio/OpenAL_Sound.h"

#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// A sound fed in chunks of `samplesPerBuffer` samples through a ring of `bufferCount` OpenAL
/// buffers, decoding each chunk from the file as the ring needs it, so only the ring and one
/// chunk are held, never the whole track. Loops by starting the chunk sequence again, without
/// a gap. The file stays open while the stream lives. Not auto-released: its owner deletes it.
///
/// The engine feeds a playing stream itself, from its audio thread (`vesk::streamFeeder`):
/// it plays to its end, or loops, whether or not anyone calls `update`, and a long frame does
/// not starve it. Calling `update` as well is harmless (it also refreshes the source's state
/// and position, as for any sound). A stream whose `fedByEngine` is cleared is fed only by
/// `update`, which must then come often enough that the ring never runs dry (4 × 4410 samples
/// last 0.2 s of stereo at 44.1 kHz); one that ran dry plays again at the next `update`.
///
/// Every operation takes the stream's lock, so they may be called while the engine feeds it.
/// Its position is read through `getCurrentSample`; `samplePosition` and `chunk` change
/// under a fed stream.
class OpenAL_SoundStream final : public OpenAL_Sound {
private:
	/// Declared first: the chunk size is rounded to the file's frames.
	AudioDecoder file;

public:
	/// Opens the file; a file that cannot be opened is a warning, and the stream then plays
	/// silence. A chunk size or buffer count of 0 or less is an error naming the file (a stop).
	/// A chunk size that is not a whole number of the file's frames (an odd count for stereo)
	/// is rounded down to one, and to at least one frame.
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
	/// Refreshes the source's state and position, then refills the processed buffers with the
	/// next chunks and requeues them.
	void update(Step* step) override;
	/// Decodes the chunk `chunkIndex` names and uploads it into the buffer: 1, or 0 once the
	/// data is exhausted. After the whole chunks comes one shorter chunk, possibly empty.
	int fillBuffer(ALuint bufferId);
	/// What the engine's audio thread calls: refills the ring of a playing stream that
	/// `fedByEngine`.
	void feedFromEngine();

	const int bufferCount;
	/// Samples per chunk, a whole number of the file's frames.
	const int samplesPerBuffer;
	std::vector<ALuint> bufferIds;
	/// Next chunk to upload. Writing it seeks: the chunks queued already play out, then the
	/// stream goes on from the chunk written (0 is the start of the data).
	std::atomic<unsigned int> chunkIndex = 0;
	/// Whole chunks in the data: as the file's header claims until a pass has met the data's
	/// real end, which a cut file holds sooner.
	std::atomic<unsigned int> chunkCount = 0;
	/// Chunks are being fed.
	std::atomic<bool> streaming = false;
	/// The engine's audio thread keeps the ring full; cleared, only `update` feeds it.
	std::atomic<bool> fedByEngine = true;
	/// The samples of the chunk uploaded last.
	std::vector<std::int16_t> chunk;

private:
	int queuedBuffers() const;
	/// Back to the first chunk, with the file rewound to its first sample.
	void rewind();
	/// Samples in the data, as far as they are known: see `chunkCount`.
	std::int64_t dataSamples() const;
	/// Unqueues what has played, queues the next chunks in its place and restarts a source
	/// that ran dry. The lock is held.
	void refill();
	/// The source's buffer describes the data as far as it is known.
	void describeData();

	/// Taken by every operation and by the engine's feeding; recursive because operations call
	/// one another (`play` stops first).
	std::recursive_mutex lock;
	/// The chunk the file is positioned at, which differs from `chunkIndex` once that is written.
	unsigned int decoderChunk = 0;
	/// The tail chunk of this pass has been uploaded, or a seek went past the data.
	bool dataEnded = false;
	/// This pass read the data from its start, so where it ends is where the data ends.
	bool passFromStart = true;
	/// The samples a pass really held, once one has met the end (-1 before).
	std::int64_t samplesFound = -1;
};
