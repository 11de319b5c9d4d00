#include "AudioFiles.h"
#include "audio/AudioDecoder.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"
#include "support/FlacHeader.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace {
std::string bytesOfAsset(const std::string& relativePath) {
	std::ifstream in(std::string(NIMBREL_SOURCE_DIR) + "/assets/" + relativePath, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ALint bufferInt(const OpenAL_Buffer& buffer, ALenum parameter) {
	ALint value = -1;
	alGetBufferi(buffer.bufferId, parameter, &value);
	return value;
}

ALint sourceInt(const OpenAL_Source& source, ALenum parameter) {
	ALint value = -1;
	alGetSourcei(source.sourceId, parameter, &value);
	return value;
}
} // namespace

TEST(OpenAL_Buffer, DecodesWholeFilesTo16BitSamples) {
	TempWorkDir dir;
	struct Case {
		const char* file;
		int format;
		int channels;
		int frames;
		int rate;
		ALenum alFormat;
	};
	const Case cases[] = {
	    {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, 22050, AL_FORMAT_MONO16},
	    {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100, AL_FORMAT_STEREO16},
	    // More than two channels are mixed down to stereo.
	    {"three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 300, 44100, AL_FORMAT_STEREO16},
	    {"eight-bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 500, 8000, AL_FORMAT_MONO16},
	    {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 4410, 44100, AL_FORMAT_STEREO16},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		writeSoundFile(c.file, c.format, c.channels, c.frames, c.rate, patternSample);
		LogCapture log;
		OpenAL_Buffer buffer(c.file);
		EXPECT_TRUE(log.messages.empty());

		const int expectedCount = c.frames * std::min(c.channels, 2);
		EXPECT_EQ(buffer.sampleCount, expectedCount);
		EXPECT_EQ(buffer.sampleRate, c.rate);
		EXPECT_EQ(buffer.format, c.alFormat);
		EXPECT_EQ(bufferInt(buffer, AL_SIZE), expectedCount * 2);
		EXPECT_EQ(bufferInt(buffer, AL_BITS), 16);
		EXPECT_EQ(bufferInt(buffer, AL_CHANNELS), c.alFormat == AL_FORMAT_STEREO16 ? 2 : 1);
		EXPECT_EQ(bufferInt(buffer, AL_FREQUENCY), c.rate);
	}
}

TEST(OpenAL_Buffer, AFileThatCannotBeDecodedWarnsAndGivesAnEmptyBuffer) {
	TempWorkDir dir;
	dir.write("text.wav", "this is not a sound");
	dir.write("empty.ogg", "");
	dir.write("folder/keep", "");
	// All header: it claims a billion frames (2 GB of samples) and holds none.
	dir.write("claims.flac", flacHeaderOnly(1000000000));
	for (const char* path : {"missing.wav", "text.wav", "empty.ogg", "folder", "claims.flac"}) {
		SCOPED_TRACE(path);
		LogCapture log;
		OpenAL_Buffer buffer(path);
		EXPECT_TRUE(log.containsPrefix(Log::Level::Warning, std::string("Audio file \"") + path + "\""));
		EXPECT_EQ(buffer.sampleCount, 0);
		EXPECT_EQ(buffer.sampleRate, 0);
		EXPECT_NE(buffer.bufferId, 0u);
		EXPECT_EQ(bufferInt(buffer, AL_SIZE), 0);
	}

	// A sound made from such a file plays silence and ends at once.
	LogCapture log;
	OpenAL_SoundSimple sound("text.wav", false, false, "sfx");
	sound.play(false);
	EXPECT_TRUE(updateUntil(
	    sound, [&] { return sound.source->state == AL_STOPPED; }, 2.0));
	EXPECT_EQ(sound.getCurrentSample(), -1);
}

TEST(OpenAL_Buffer, AFileHoldingLessThanItsHeaderClaimsDecodesToItsRealEnd) {
	TempWorkDir dir;
	constexpr int frames = 44100;
	writeSoundFile("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, frames, 44100, patternSample);
	writeSoundFile("whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, frames, 44100, patternSample);
	const std::string flac = dir.read("whole.flac");
	std::string wav = dir.read("whole.wav");
	// The data chunk's size (after "data") claims far more than follows it.
	const std::size_t dataSize = wav.find("data") + 4;
	wav.replace(dataSize, 4, std::string("\xf0\xff\xff\x7f", 4));
	struct Case {
		const char* file;
		std::string bytes;
		int channels;
		/// The decoder may drop a partly cut block, but never gives more than is there.
		int leastFrames;
		int mostFrames;
		bool lossless;
	};
	const Case cases[] = {
	    // Its header still claims every frame, so without care the missing half plays as silence.
	    {"half.flac", flac.substr(0, flac.size() / 2), 2, frames / 4, frames / 2 + 4096, true},
	    {"lying.wav", wav, 1, frames, frames, true},
	    // Cut after its headers, an Ogg file claims the largest frame count there is.
	    {"cut.ogg", bytesOfAsset("audio/BGM2.ogg").substr(0, 20000), 2, 1, 441000, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		dir.write(c.file, c.bytes);
		LogCapture log;
		OpenAL_Buffer buffer(c.file);
		EXPECT_FALSE(log.containsPrefix(Log::Level::Warning, "Audio file"));
		EXPECT_EQ(buffer.sampleCount % c.channels, 0);
		EXPECT_GE(buffer.sampleCount / c.channels, c.leastFrames);
		EXPECT_LE(buffer.sampleCount / c.channels, c.mostFrames);
		EXPECT_EQ(bufferInt(buffer, AL_SIZE), buffer.sampleCount * 2);
		if (c.lossless) {
			// What the decoder gives, and the buffer took all of, is the start of what was
			// written, not silence.
			std::vector<std::int16_t> decoded(static_cast<std::size_t>(buffer.sampleCount) + 1);
			AudioDecoder file(c.file);
			ASSERT_EQ(file.read(decoded.data(), static_cast<int>(decoded.size())), buffer.sampleCount);
			for (int i = 0; i < buffer.sampleCount; ++i) {
				ASSERT_EQ(decoded[i], patternSample(i / c.channels, i % c.channels)) << "sample " << i;
			}
		}
	}
}

TEST(OpenAL_Buffer, AnEmptyBufferHasNoData) {
	OpenAL_Buffer buffer;
	EXPECT_NE(buffer.bufferId, 0u);
	EXPECT_EQ(buffer.sampleCount, 0);
	EXPECT_EQ(bufferInt(buffer, AL_SIZE), 0);
	EXPECT_TRUE(buffer.autoRelease);
}

TEST(OpenAL_Source, IsSetUpForItsBufferAndPlacement) {
	TempWorkDir dir;
	writeTone("tone.wav", 441, 0.5f);
	auto* buffer = new OpenAL_Buffer("tone.wav");
	buffer->incrementReferenceCount(); // the test's own hold, so the buffer outlives the sources

	for (const bool positional : {false, true}) {
		SCOPED_TRACE(positional ? "positional" : "listener-relative");
		auto* source = new OpenAL_Source(buffer, positional);
		EXPECT_EQ(buffer->referenceCount, 2);
		EXPECT_EQ(sourceInt(*source, AL_BUFFER), static_cast<ALint>(buffer->bufferId));
		EXPECT_EQ(sourceInt(*source, AL_SOURCE_RELATIVE), positional ? AL_FALSE : AL_TRUE);
		EXPECT_EQ(sourceInt(*source, AL_LOOPING), AL_FALSE);
		ALfloat maxDistance = 0.0f;
		alGetSourcef(source->sourceId, AL_MAX_DISTANCE, &maxDistance);
		EXPECT_EQ(maxDistance, std::numeric_limits<float>::infinity());
		EXPECT_EQ(source->state, AL_STOPPED);

		Step step;
		source->update(&step);
		EXPECT_EQ(source->state, AL_INITIAL) << "update reads the state from OpenAL";
		// Nobody took it, so the first drop deletes it and releases its hold on the buffer.
		source->decrementAndDelete();
		EXPECT_EQ(buffer->referenceCount, 1);
	}
	buffer->decrementAndDelete();

	OpenAL_Source bare(nullptr, false);
	EXPECT_EQ(sourceInt(bare, AL_BUFFER), 0);
}
