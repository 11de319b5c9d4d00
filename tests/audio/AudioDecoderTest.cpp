#include "AudioFiles.h"
#include "audio/AudioDecoder.h"
#include "support/FlacHeader.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace {
/// The rest of the current pass, read in pieces of `piece` samples.
std::vector<std::int16_t> readInPieces(AudioDecoder& file, int piece) {
	std::vector<std::int16_t> samples;
	std::vector<std::int16_t> buffer(static_cast<std::size_t>(piece));
	int read = piece;
	while (read == piece) {
		read = file.read(buffer.data(), piece);
		samples.insert(samples.end(), buffer.begin(), buffer.begin() + read);
	}
	return samples;
}
} // namespace

// Streams read chunks of a fixed number of samples, which need not hold whole frames; libsndfile
// reads whole frames only.
TEST(AudioDecoder, PiecesOfAnyLengthAndEveryPassGiveTheSamplesOfAWholeDecode) {
	TempWorkDir dir;
	using enum Place;
	struct File {
		const char* name;
		int format;
		int channels;
		int frames;
		/// Where the channels of a file of more than two play (the usual order of its format).
		std::vector<Place> places;
	};
	const File files[] = {
	    {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, {}},
	    {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4410, {}},
	    {"three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 300, {FrontLeft, FrontRight, Centre}},
	    {"five.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 5, 2000, {FrontLeft, FrontRight, Centre, BackLeft, BackRight}},
	    {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 10000, {}},
	};
	for (const File& f : files) {
		SCOPED_TRACE(f.name);
		writeSoundFile(f.name, f.format, f.channels, f.frames, 44100, patternSample);
		std::vector<std::int16_t> whole = decodeWhole(f.name);
		ASSERT_EQ(whole.size(), static_cast<std::size_t>(f.frames * f.channels));
		if (f.format != (SF_FORMAT_OGG | SF_FORMAT_VORBIS)) {
			for (std::size_t i = 0; i < whole.size(); ++i) {
				ASSERT_EQ(whole[i], patternSample(static_cast<int>(i) / f.channels, static_cast<int>(i) % f.channels));
			}
		}
		const int channels = std::min(f.channels, 2);
		if (f.channels > 2) {
			whole = stereoMixOf(whole, f.places);
		}
		LogCapture log;
		AudioDecoder file(f.name);
		EXPECT_EQ(file.channels, channels);
		EXPECT_EQ(file.fileChannels, f.channels);
		EXPECT_EQ(file.sampleRate, 44100);
		EXPECT_EQ(file.claimedSamples, f.frames * channels);
		// Each piece size in a pass of its own, from the first sample.
		for (const int piece : {65536, 4410, 7, 1}) {
			SCOPED_TRACE(piece);
			EXPECT_EQ(readInPieces(file, piece), whole);
			std::int16_t more = 0;
			EXPECT_EQ(file.read(&more, 1), 0) << "the pass has ended";
			file.rewind();
		}
		EXPECT_TRUE(file.isOpen());
		EXPECT_TRUE(log.messages.empty());
	}
}

TEST(AudioDecoder, APassWithoutASampleWarnsOnceAndThenReadsAsEmpty) {
	TempWorkDir dir;
	// All header: it claims a billion frames and holds none.
	dir.write("claims.flac", flacHeaderOnly(1000000000));
	LogCapture log;
	AudioDecoder file("claims.flac");
	EXPECT_TRUE(file.isOpen());
	EXPECT_EQ(file.claimedSamples, 1000000000);
	std::vector<std::int16_t> piece(4410);
	for (int pass = 0; pass < 3; ++pass) {
		EXPECT_EQ(file.read(piece.data(), 4410), 0);
		file.rewind();
	}
	EXPECT_EQ(log.messages.size(), 1u);
	EXPECT_TRUE(log.contains("Audio file \"claims.flac\" could not be decoded (no audio data); it plays as silence"));
	EXPECT_FALSE(file.isOpen());
}
