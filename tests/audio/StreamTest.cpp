#include "AudioFiles.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr int chunk = 4410; // 0.1 s of mono at 44.1 kHz

// Mono 44.1 kHz streams in chunks of 4410 samples through a ring of 4 buffers, as the game's
// music is set up.
class StreamTest : public testing::Test {
protected:
	StreamTest() {
		writeTone("two-chunks.wav", 2 * chunk, 0.5f);
		writeTone("long.wav", 20 * chunk, 0.5f);
	}
	static ALint queued(const OpenAL_SoundStream& stream) { return sourceInt(stream, AL_BUFFERS_QUEUED); }
	static ALint sourceInt(const OpenAL_SoundStream& stream, ALenum parameter) {
		ALint value = -1;
		alGetSourcei(stream.source->sourceId, parameter, &value);
		return value;
	}
	static bool stopped(const OpenAL_SoundStream& stream) {
		return stream.source->state == AL_STOPPED && queued(stream) == 0;
	}

	TempWorkDir dir;
	Step step;
};
} // namespace

TEST_F(StreamTest, CutsTheDataIntoWholeChunksAndOneShorterLastChunk) {
	struct Case {
		const char* name;
		int frames;
		std::vector<int> chunkBytes;
	};
	const Case cases[] = {
	    {"exactly two chunks, then an empty one", 2 * chunk, {2 * chunk, 2 * chunk, 0}},
	    {"a short tail", chunk + 10, {2 * chunk, 20}},
	    {"shorter than a chunk", 10, {20}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		writeTone("data.wav", c.frames, 0.5f);
		OpenAL_SoundStream stream("data.wav", false, chunk, 4, "music");
		EXPECT_EQ(stream.chunkCount, c.chunkBytes.size() - 1);
		const ALuint ring = stream.bufferIds[0];
		for (const int bytes : c.chunkBytes) {
			ASSERT_EQ(stream.fillBuffer(ring), 1);
			ALint size = -1;
			alGetBufferi(ring, AL_SIZE, &size);
			EXPECT_EQ(size, bytes);
		}
		EXPECT_EQ(stream.fillBuffer(ring), 0);
		EXPECT_EQ(stream.fillBuffer(ring), 0);
	}
}

// What a stream queues, chunk by chunk through play and update, is the file decoded whole, cut
// into the same chunks, and from the first chunk again after the last: across loop points, after
// a tail of any length, and for a file holding less than its header claims. Decoded as it plays,
// the stream makes no buffer for the whole track.
TEST_F(StreamTest, QueuesTheChunksOfAWholeDecodeAndStartsThemAgainAtEachLoop) {
	constexpr int stereoFrames = chunk / 2;
	writeSoundFile("stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 3 * stereoFrames + 700, 44100, patternSample);
	writeSoundFile("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 5 * chunk, 44100, patternSample);
	const std::string flac = dir.read("whole.flac");
	dir.write("half.flac", flac.substr(0, flac.size() / 2));
	struct Case {
		const char* file;
		const char* what;
	};
	const Case cases[] = {
	    {"two-chunks.wav", "two whole chunks, then an empty one"},
	    {"stereo.ogg", "three chunks and a tail of 700 frames, decoded lossily"},
	    {"half.flac", "cut in half, its header still claiming five chunks"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const std::vector<std::int16_t> whole = decodeWhole(c.file);
		std::vector<std::vector<std::int16_t>> expected;
		for (std::size_t start = 0; start <= whole.size(); start += chunk) {
			const std::size_t end = std::min(whole.size(), start + chunk);
			expected.emplace_back(whole.begin() + static_cast<std::ptrdiff_t>(start),
			                      whole.begin() + static_cast<std::ptrdiff_t>(end));
		}

		// With one buffer in the ring, each update refills it with exactly one chunk; the
		// engine's own feeding would refill it at moments of its choosing.
		OpenAL_SoundStream stream(c.file, false, chunk, 1, "music");
		stream.fedByEngine = false;
		ASSERT_NE(stream.source->buffer, nullptr);
		ALint held = -1;
		alGetBufferi(stream.source->buffer->bufferId, AL_SIZE, &held);
		EXPECT_EQ(held, 0) << "no buffer for the whole track";
		stream.play(true);
		const int uploads = 2 * static_cast<int>(expected.size()) + 1;
		for (int k = 0; k < uploads; ++k) {
			SCOPED_TRACE("upload " + std::to_string(k));
			const std::size_t index = static_cast<std::size_t>(k) % expected.size();
			ASSERT_EQ(stream.chunk, expected[index]);
			ALint size = -1;
			alGetBufferi(stream.bufferIds[0], AL_SIZE, &size);
			EXPECT_EQ(size, static_cast<ALint>(expected[index].size() * 2));
			EXPECT_EQ(stream.samplePosition, static_cast<int>(index * chunk)) << "chunks played in this pass";
			// A stopped source counts its queue as played: the next update refills and plays on.
			alSourceStop(stream.source->sourceId);
			stream.update(&step);
		}
		EXPECT_EQ(stream.chunkCount, expected.size() - 1) << "the whole chunks the file really holds";
		EXPECT_EQ(stream.source->buffer->sampleCount, static_cast<int>(whole.size())) << "the track's real length";
		EXPECT_TRUE(stream.streaming);
	}
}

// A track's length, rate and format are read from its source's buffer, as for any sound, and
// writing the chunk index seeks: the chunk uploaded next is the one written, and the chunks
// after it follow. Chunks hold whole frames of the file.
TEST_F(StreamTest, TellsItsLengthAndSeeksToTheChunkIndexWritten) {
	writeSoundFile("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 5 * chunk / 2 + 300, 22050, patternSample);
	struct Case {
		const char* file;
		int askedChunk;
		int channels;
		int rate;
	};
	const Case cases[] = {
	    {"long.wav", chunk, 1, 44100},
	    // An odd size would end each chunk inside a frame.
	    {"stereo.flac", chunk + 1, 2, 22050},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		const std::vector<std::int16_t> whole = decodeWhole(c.file);
		OpenAL_SoundStream stream(c.file, false, c.askedChunk, 1, "music");
		const int size = stream.samplesPerBuffer;
		EXPECT_EQ(size, c.askedChunk - c.askedChunk % c.channels);
		const OpenAL_Buffer& data = *stream.source->buffer;
		EXPECT_EQ(data.sampleCount, static_cast<int>(whole.size()));
		EXPECT_EQ(data.sampleRate, c.rate);
		EXPECT_EQ(data.format, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);

		const auto chunkAt = [&](unsigned int index) {
			const std::size_t start = std::min(whole.size(), std::size_t{index} * size);
			const std::size_t end = std::min(whole.size(), start + size);
			return std::vector<std::int16_t>(whole.begin() + static_cast<std::ptrdiff_t>(start),
			                                 whole.begin() + static_cast<std::ptrdiff_t>(end));
		};
		const ALuint ring = stream.bufferIds[0];
		// Forward, on, back to the start, on again, to the tail.
		for (const unsigned int index : {3u, 4u, 0u, 1u, 5u}) {
			SCOPED_TRACE(index);
			stream.chunkIndex = index;
			ASSERT_EQ(stream.fillBuffer(ring), 1);
			EXPECT_EQ(stream.chunk, chunkAt(index));
			EXPECT_EQ(stream.chunkIndex, index + 1);
		}
		stream.chunkIndex = stream.chunkCount + 1;
		EXPECT_EQ(stream.fillBuffer(ring), 0) << "past the data";
		stream.chunkIndex = 2;
		ASSERT_EQ(stream.fillBuffer(ring), 1);
		EXPECT_EQ(stream.chunk, chunkAt(2));
		EXPECT_EQ(stream.chunkCount, whole.size() / size) << "a seek leaves the length as it was";
	}
}

TEST_F(StreamTest, NonLoopingStreamPlaysItsChunksThenStops) {
	OpenAL_SoundStream stream("two-chunks.wav", false, chunk, 4, "music");
	EXPECT_EQ(stream.getCurrentSample(), -1);
	stream.play(false);
	EXPECT_EQ(queued(stream), 3) << "two full chunks and the empty last one";
	EXPECT_EQ(stream.chunkIndex, 3u);
	EXPECT_TRUE(stream.streaming);
	EXPECT_FALSE(stream.source->looping);

	int last = -1;
	ASSERT_TRUE(updateUntil(stream, [&] {
		const int sample = stream.getCurrentSample();
		EXPECT_GE(sample, -1);
		EXPECT_LE(sample, 2 * chunk - 1);
		if (stream.streaming) {
			EXPECT_GE(sample, last);
			last = sample;
		}
		return stopped(stream);
	}));
	EXPECT_FALSE(stream.streaming);
	// The position stays within the data however far the chunk count ran on.
	EXPECT_EQ(stream.getCurrentSample(), 2 * chunk - 1);
	updateFor(stream, 0.1);
	EXPECT_TRUE(stopped(stream)) << "a finished stream stays stopped";
}

TEST_F(StreamTest, LoopingStreamKeepsFeeding) {
	OpenAL_SoundStream stream("two-chunks.wav", false, chunk, 4, "music");
	stream.play(true);
	int wraps = 0;
	int last = -1;
	// 0.2 s of data: a loop every 0.2 s.
	updateUntil(
	    stream,
	    [&] {
		    const int sample = stream.getCurrentSample();
		    wraps += sample < last ? 1 : 0;
		    last = sample;
		    return wraps >= 3;
	    },
	    5.0);
	EXPECT_GE(wraps, 3);
	EXPECT_TRUE(stream.streaming);
	EXPECT_EQ(sourceInt(stream, AL_SOURCE_STATE), AL_PLAYING);
	EXPECT_GT(queued(stream), 0);
	EXPECT_EQ(sourceInt(stream, AL_LOOPING), AL_FALSE) << "the source itself never loops";
}

TEST_F(StreamTest, PauseKeepsTheQueueAndPlayResumesAtTheSameChunk) {
	OpenAL_SoundStream stream("long.wav", false, chunk, 4, "music");
	// Fed only here, so that a chunk can finish without being replaced.
	stream.fedByEngine = false;
	stream.play(false);
	// Let a chunk finish without an update, so the pause finds a processed buffer in the queue.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (sourceInt(stream, AL_BUFFERS_PROCESSED) < 1 && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	stream.pause();
	ASSERT_EQ(stream.source->state, AL_PAUSED);
	EXPECT_FALSE(stream.streaming);
	const int pausedAt = stream.getCurrentSample();
	EXPECT_GE(pausedAt, chunk);

	updateFor(stream, 0.15);
	EXPECT_EQ(stream.source->state, AL_PAUSED);
	EXPECT_EQ(queued(stream), 4);
	EXPECT_EQ(stream.chunkIndex, 4u);
	EXPECT_EQ(stream.getCurrentSample(), pausedAt);

	stream.play(false);
	EXPECT_EQ(stream.chunkIndex, 4u) << "resuming uploads nothing";
	EXPECT_EQ(queued(stream), 4);
	EXPECT_GE(stream.getCurrentSample(), pausedAt);
	ASSERT_TRUE(updateUntil(stream, [&] { return stream.chunkIndex >= 6; }));
	EXPECT_EQ(queued(stream), 4) << "the ring is whole again";
	EXPECT_GE(stream.getCurrentSample(), pausedAt);
	EXPECT_EQ(stream.samplePosition, static_cast<int>(stream.chunkIndex - 4) * chunk) << "no chunk was skipped";
}

TEST_F(StreamTest, PauseOnlyPausesAPlayingStream) {
	OpenAL_SoundStream stream("long.wav", false, chunk, 4, "music");
	stream.pause();
	EXPECT_EQ(stream.source->state, AL_STOPPED);
	stream.play(false);
	EXPECT_EQ(queued(stream), 4);
	EXPECT_EQ(stream.chunkIndex, 4u);
}

TEST_F(StreamTest, StopRewindsAndPlayStartsAgainAtChunkZero) {
	OpenAL_SoundStream stream("long.wav", false, chunk, 4, "music");
	stream.play(true);
	ASSERT_TRUE(updateUntil(stream, [&] { return stream.chunkIndex >= 6; }));
	EXPECT_GE(stream.getCurrentSample(), 2 * chunk);

	stream.stop();
	EXPECT_EQ(stream.source->state, AL_STOPPED);
	EXPECT_EQ(queued(stream), 0);
	EXPECT_EQ(stream.chunkIndex, 0u);
	EXPECT_EQ(stream.samplePosition, 0);
	EXPECT_FALSE(stream.streaming);
	EXPECT_FALSE(stream.source->looping);
	EXPECT_EQ(stream.getCurrentSample(), -1);
	updateFor(stream, 0.05);
	EXPECT_EQ(queued(stream), 0) << "a stopped stream is not fed";

	stream.play(false);
	EXPECT_EQ(stream.chunkIndex, 4u);
	EXPECT_EQ(queued(stream), 4);
	EXPECT_LT(stream.getCurrentSample(), chunk);

	// Playing a playing stream starts it over as well.
	ASSERT_TRUE(updateUntil(stream, [&] { return stream.chunkIndex >= 6; }));
	stream.play(false);
	EXPECT_EQ(stream.chunkIndex, 4u);
	EXPECT_LT(stream.getCurrentSample(), chunk);
}

TEST_F(StreamTest, AStreamOfAnUndecodableFileEndsAtOnce) {
	dir.write("broken.ogg", "not a sound");
	LogCapture log;
	OpenAL_SoundStream stream("broken.ogg", false, chunk, 4, "music");
	EXPECT_TRUE(log.containsPrefix(Log::Level::Warning, "Audio file \"broken.ogg\""));
	EXPECT_EQ(stream.chunkCount, 0u);

	stream.play(false);
	EXPECT_EQ(queued(stream), 1) << "one empty chunk";
	ASSERT_TRUE(updateUntil(
	    stream, [&] { return stopped(stream); }, 2.0));
	EXPECT_FALSE(stream.streaming);
	EXPECT_EQ(stream.getCurrentSample(), -1);

	// Looping over nothing stays quiet and harmless.
	stream.play(true);
	updateFor(stream, 0.1);
	EXPECT_EQ(stream.getCurrentSample(), -1);
	EXPECT_TRUE(log.at(Log::Level::Error).empty());
}

TEST_F(StreamTest, IsDeletedWhilePlayingWithItsWholeChain) {
	auto* stream = new OpenAL_SoundStream("long.wav", true, chunk, 4, "music");
	EXPECT_FALSE(stream->autoRelease);
	EXPECT_EQ(stream->source->referenceCount, 1);
	stream->play(true);
	updateFor(*stream, 0.05);
	// The ring must come off the source before the buffers go; the sanitizers check the rest.
	delete stream;
}

TEST_F(StreamTest, AChunkSizeOrBufferCountOfZeroOrLessIsRefused) {
	struct Case {
		int samplesPerBuffer;
		int bufferCount;
		std::string message;
	};
	const Case cases[] = {
	    {0, 4, "Stream \"long.wav\" needs a chunk size above 0, not 0"},
	    {-4410, 4, "Stream \"long.wav\" needs a chunk size above 0, not -4410"},
	    {chunk, 0, "Stream \"long.wav\" needs a buffer count above 0, not 0"},
	    {chunk, -1, "Stream \"long.wav\" needs a buffer count above 0, not -1"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.message);
		LogCapture log;
		{
			StopOnError stop;
			try {
				OpenAL_SoundStream refused("long.wav", false, c.samplesPerBuffer, c.bufferCount, "music");
				ADD_FAILURE() << "no stop";
			} catch (const EngineStop& e) {
				EXPECT_EQ(e.what(), c.message);
			}
		}
		// Told to go on, it streams in chunks of one sample or through one buffer.
		OpenAL_SoundStream going("long.wav", false, c.samplesPerBuffer, c.bufferCount, "music");
		EXPECT_TRUE(log.contains(c.message));
		going.play(false);
		EXPECT_GE(queued(going), 1);
	}
}
