#include "audio/OpenALDevice.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "core/Engine.h"

#include "AudioFiles.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {
// Captures what OpenAL Soft mixes: its wave driver writes the device output to a file in
// real time. The driver is chosen when the first device opens, so this must run before any
// other audio in the process.
class HeardOutput : public testing::Test {
protected:
	HeardOutput() : capture((dir.path() / "heard.wav").string()) {
		writeTone("tone.wav", 44100, 0.5f);
		// The same tone after a silent first chunk: heard only if later chunks are fed.
		writeTone("late-tone.wav", 44100, 0.5f, 4410);
		// Float output: no dithering or limiting between the mix and the file.
		dir.write("alsoft.conf", "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\n"
		                         "frequency = 44100\noutput-limiter = false\ndither = false\n\n[wave]\nfile = " +
		                             capture + "\n");
		setenv("ALSOFT_CONF", (dir.path() / "alsoft.conf").c_str(), 1);
		setenv("ALSOFT_DRIVERS", "wave", 1);
	}

	enum class Kind { Simple, Stream };

	// Plays the tone (streamed: the late tone) for a quarter of a second and returns the largest absolute sample the
	// device put out. The device is closed afterwards, which completes the file.
	float loudestHeard(Kind kind, const std::function<void(OpenAL_Sound&)>& prepare) {
		vesk::categoricalGain = {{"other", 1.0f}, {"music", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
		vesk::masterGain = 1.0f;
		{
			std::unique_ptr<OpenAL_Sound> sound;
			if (kind == Kind::Simple) {
				sound = std::make_unique<OpenAL_SoundSimple>("tone.wav", false, false, "music");
			} else {
				sound = std::make_unique<OpenAL_SoundStream>("late-tone.wav", false, 4410, 4, "music");
			}
			EXPECT_TRUE(vesk::openAlReady());
			prepare(*sound);
			sound->play(false);
			updateFor(*sound, 0.25);
		}
		vesk::closeOpenAl();

		SF_INFO info{};
		SNDFILE* file = sf_open(capture.c_str(), SFM_READ, &info);
		EXPECT_NE(file, nullptr) << "nothing captured: " << sf_strerror(nullptr);
		if (file == nullptr) {
			return -1.0f;
		}
		EXPECT_EQ(info.channels, 2);
		EXPECT_GE(info.frames, 44100 / 10) << "the capture should hold the quarter second played";
		std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
		sf_readf_float(file, samples.data(), info.frames);
		sf_close(file);
		float loudest = 0.0f;
		for (const float sample : samples) {
			loudest = std::max(loudest, std::abs(sample));
		}
		return loudest;
	}

	TempWorkDir dir;
	std::string capture;
};
} // namespace

TEST_F(HeardOutput, GainsShapeWhatIsHeard) {
	const float full = loudestHeard(Kind::Simple, [](OpenAL_Sound&) {});
	EXPECT_GT(full, 0.1f) << "a playing sound is heard";

	const float halfCategory = loudestHeard(Kind::Simple, [](OpenAL_Sound& sound) {
		vesk::categoricalGain["music"] = 0.5f;
		sound.applyGain();
	});
	EXPECT_NEAR(halfCategory / full, 0.5f, 0.01f) << "halving the category gain halves the amplitude";

	const float halfMaster = loudestHeard(Kind::Simple, [](OpenAL_Sound&) { vesk::masterGain = 0.5f; });
	EXPECT_NEAR(halfMaster / full, 0.5f, 0.01f);

	const float zeroGain = loudestHeard(Kind::Simple, [](OpenAL_Sound& sound) { sound.gain = 0.0f; });
	EXPECT_EQ(zeroGain, 0.0f) << "a sound at gain 0 is silent";

	const float missingCategory =
	    loudestHeard(Kind::Simple, [](OpenAL_Sound& sound) { sound.category = "not in the table"; });
	EXPECT_EQ(missingCategory, 0.0f) << "a category missing from the table plays silently";

	const float streamed = loudestHeard(Kind::Stream, [](OpenAL_Sound&) {});
	EXPECT_NEAR(streamed / full, 1.0f, 0.01f) << "a stream sounds like the same data played whole";
}
