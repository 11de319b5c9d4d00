// Sound files as users bring them (tests/files), loaded the way a game loads them: through the
// scenario's audio entries.
#include "AudioFiles.h"
#include "audio/AudioDecoder.h"
#include "audio/OpenALDevice.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "core/Engine.h"
#include "support/HeardCapture.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
std::string testFile(const std::string& name) {
	return std::string(NIMBREL_SOURCE_DIR) + "/tests/files/" + name;
}

/// Copies the test files into the scratch folder's "assets/audio/", where audio entries look.
void copyIntoAudioAssets(const std::vector<std::string>& names) {
	std::filesystem::create_directories("assets/audio");
	for (const std::string& name : names) {
		std::filesystem::copy_file(testFile(name), "assets/audio/" + name);
	}
}

/// The sound of an audio entry, as the scenario makes it.
std::unique_ptr<AssetAudio> audioAsset(const std::string& json) {
	auto* asset = dynamic_cast<AssetAudio*>(Asset::create(parse(json), nullptr));
	EXPECT_NE(asset, nullptr) << json;
	return std::unique_ptr<AssetAudio>(asset);
}

/// The whole file as the engine decodes it, read in a stream's chunks.
std::vector<std::int16_t> engineDecode(const std::string& path) {
	AudioDecoder file(path);
	std::vector<std::int16_t> samples;
	std::vector<std::int16_t> chunk(4410);
	for (int read = 4410; read == 4410;) {
		read = file.read(chunk.data(), 4410);
		samples.insert(samples.end(), chunk.begin(), chunk.begin() + read);
	}
	return samples;
}

/// The 16-bit samples of the cut stereo file's data chunk, read from its bytes.
std::vector<std::int16_t> rawSamples(const std::string& path) {
	const std::filesystem::path file(path);
	std::vector<std::int16_t> samples;
	std::FILE* in = std::fopen(path.c_str(), "rb");
	EXPECT_NE(in, nullptr);
	// A plain 44-byte header: "RIFF", "WAVE", a 16-byte "fmt " chunk and the "data" tag.
	std::fseek(in, 44, SEEK_SET);
	for (int low = std::fgetc(in), high = std::fgetc(in); low != EOF && high != EOF;
	     low = std::fgetc(in), high = std::fgetc(in)) {
		samples.push_back(static_cast<std::int16_t>(low | high << 8));
	}
	std::fclose(in);
	return samples;
}

/// The float file written again as 64-bit float, as other editors export it.
void writeDoubleCopy(const std::string& from, const std::string& to) {
	SF_INFO info{};
	SNDFILE* in = sf_open(from.c_str(), SFM_READ, &info);
	ASSERT_NE(in, nullptr);
	std::vector<double> samples(static_cast<std::size_t>(info.frames * info.channels));
	sf_readf_double(in, samples.data(), info.frames);
	sf_close(in);
	SF_INFO written{};
	written.channels = info.channels;
	written.samplerate = info.samplerate;
	written.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
	SNDFILE* out = sf_open(to.c_str(), SFM_WRITE, &written);
	ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
	EXPECT_EQ(sf_writef_double(out, samples.data(), info.frames), info.frames);
	sf_close(out);
}

ALint bufferInt(ALuint bufferId, ALenum parameter) {
	ALint value = -1;
	alGetBufferi(bufferId, parameter, &value);
	return value;
}
} // namespace

// What independent decoders make of each file: oggdec and sox clip what passes full scale; a
// 5.1 file is the stereo mix of its channels; a file cut inside a frame keeps its whole frames.
TEST(RealSoundFiles, DecodeAsIndependentDecodersDoAndUploadWhole) {
	TempWorkDir dir;
	copyIntoAudioAssets({"loud.ogg", "float.wav", "surround.wav", "cut-stereo.wav"});
	writeDoubleCopy("assets/audio/float.wav", "assets/audio/double.wav");
	using enum Place;
	const std::vector<std::int16_t> surroundMix = stereoMixOf(
	    decodeWhole(testFile("surround.wav")), {FrontLeft, FrontRight, Centre, LowFrequency, BackLeft, BackRight});
	std::vector<std::int16_t> cutFrames = rawSamples(testFile("cut-stereo.wav"));
	ASSERT_EQ(cutFrames.size(), 2001u) << "1000 whole frames and a lone sample";
	cutFrames.pop_back();
	struct Case {
		const char* file;
		std::vector<std::int16_t> expected;
		int channels;
		int rate;
	};
	const Case cases[] = {
	    {"loud.ogg", decodeWhole(testFile("loud.ref.wav")), 2, 44100},
	    {"float.wav", decodeWhole(testFile("float.ref.wav")), 1, 44100},
	    {"double.wav", decodeWhole(testFile("float.ref.wav")), 1, 44100},
	    {"surround.wav", surroundMix, 2, 11025},
	    {"cut-stereo.wav", cutFrames, 2, 22050},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		const std::string path = std::string("assets/audio/") + c.file;
		const std::vector<std::int16_t> decoded = engineDecode(path);
		ASSERT_EQ(decoded.size(), c.expected.size());
		int worst = 0;
		for (std::size_t i = 0; i < decoded.size(); ++i) {
			worst = std::max(worst, std::abs(decoded[i] - c.expected[i]));
		}
		// Independent decoders scale floats by 32768 where libsndfile's integer reads use 32767.
		EXPECT_LE(worst, 1) << "largest difference in 16-bit steps";

		LogCapture log;
		const auto asset = audioAsset(std::string(R"({"type": "audio", "src": ")") + c.file + "\"}");
		EXPECT_TRUE(log.messages.empty());
		const OpenAL_Buffer& buffer = *asset->sound->source->buffer;
		EXPECT_EQ(buffer.sampleCount, static_cast<int>(c.expected.size()));
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_CHANNELS), c.channels);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), static_cast<ALint>(c.expected.size() * 2))
		    << "OpenAL took it all";
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_FREQUENCY), c.rate);
	}
	vesk::closeOpenAl();
}

// A chunk size of an odd number of samples would end every chunk of a stereo file inside a
// frame, which OpenAL refuses: the stream rounds it to whole frames and plays.
TEST(RealSoundFiles, AStreamCutsAStereoFileInWholeFramesWhateverChunkSizeItIsGiven) {
	TempWorkDir dir;
	copyIntoAudioAssets({"cut-stereo.wav"});
	LogCapture log;
	{
		OpenAL_SoundStream stream("assets/audio/cut-stereo.wav", false, 441, 4, "music");
		EXPECT_EQ(stream.samplesPerBuffer, 440);
		stream.play(false);
		EXPECT_EQ(bufferInt(stream.bufferIds[0], AL_SIZE), 440 * 2) << "OpenAL took the first chunk";
		updateFor(stream, 0.1);
	}
	EXPECT_TRUE(log.messages.empty());
	vesk::closeOpenAl();
}

// Heard through OpenAL, as a player hears them.
TEST(RealSoundFiles, AreHeardWithoutClicksAtTheirLevelAndLength) {
	TempWorkDir dir;
	HeardCapture capture{dir.path()};
	copyIntoAudioAssets({"loud.ogg", "float.wav", "surround.wav", "cut-stereo.wav"});
	std::filesystem::copy_file(testFile("float.ref.wav"), "assets/audio/float16.wav");
	vesk::categoricalGain = {{"other", 1.0f}, {"music", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
	vesk::masterGain = 1.0f;
	// Plays the entry's sound for the given time and returns what came out, left and right.
	const auto heard = [&](const std::string& json, double seconds) {
		{
			const auto asset = audioAsset(json);
			asset->sound->play(false);
			updateFor(*asset->sound, seconds);
		}
		vesk::closeOpenAl();
		return capture.samples();
	};
	const auto loudest = [](const std::vector<float>& samples) {
		float most = 0.0f;
		for (const float sample : samples) {
			most = std::max(most, std::abs(sample));
		}
		return most;
	};

	// Loud music, streamed as games stream it: no sample jumps across the waveform, as
	// wrapped-round samples do (its steepest real edge moves 1.02 of full scale in a sample).
	const std::vector<float> music =
	    heard(R"({"type": "audio", "src": "loud.ogg", "stream": true, "category": "music"})", 0.4);
	float steepest = 0.0f;
	for (std::size_t i = 2; i < music.size(); ++i) {
		steepest = std::max(steepest, std::abs(music[i] - music[i - 2]));
	}
	EXPECT_GT(loudest(music), 0.3f) << "the music is heard";
	EXPECT_LT(steepest, 1.3f) << "largest step between neighbouring output samples";

	// A float export sounds as loud as the same sound in 16 bits.
	const float floatLevel = loudest(heard(R"({"type": "audio", "src": "float.wav"})", 0.2));
	const float integerLevel = loudest(heard(R"({"type": "audio", "src": "float16.wav"})", 0.2));
	EXPECT_GT(integerLevel, 0.3f);
	EXPECT_NEAR(floatLevel / integerLevel, 1.0f, 0.01f);

	// A cut stereo file plays what it holds.
	EXPECT_GT(loudest(heard(R"({"type": "audio", "src": "cut-stereo.wav"})", 0.2)), 0.1f);

	// 0.2 s of 5.1 sound lasts 0.2 s, not six times as long.
	const std::vector<float> surround = heard(R"({"type": "audio", "src": "surround.wav"})", 0.8);
	long soundingFrames = 0;
	for (std::size_t i = 0; i + 1 < surround.size(); i += 2) {
		soundingFrames += std::abs(surround[i]) > 0.001f || std::abs(surround[i + 1]) > 0.001f ? 1 : 0;
	}
	EXPECT_NEAR(static_cast<double>(soundingFrames) / HeardCapture::rate, 0.2, 0.03);
}
