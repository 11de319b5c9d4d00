// The music as the player hears it: both tracks fade in from silence, the second swells while
// the player poses and settles when the pose (or the game) ends, and the whole mix, effects
// included, stays below full scale.
#include "PoseGame.h"
#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {
OpenAL_Sound* track(const char* id) {
	return MY_ResourceManager::getAudio(id)->sound;
}

using Music = PoseGame;
} // namespace

TEST_F(Music, BothTracksFadeInAndTheLayerRestsJustBelowAQuarter) {
	// The first frame has run: one step each.
	EXPECT_FLOAT_EQ(track("BGM1")->gain, 0.01f);
	EXPECT_FLOAT_EQ(track("BGM2")->gain, 0.01f);
	frames(49);
	EXPECT_NEAR(track("BGM1")->gain, 0.50f, 1e-4f) << "0.01 a frame";
	EXPECT_NEAR(track("BGM2")->gain, 0.24f, 1e-4f) << "stops at the last step below 0.25";
	frames(100);
	EXPECT_LT(track("BGM1")->gain, 1.0f);
	EXPECT_GT(track("BGM1")->gain, 0.98f);
	EXPECT_NEAR(track("BGM2")->gain, 0.24f, 1e-4f);
}

TEST_F(Music, PosingSwellsTheLayerToFullAndReleasingBringsItBackToRest) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	frames(30);
	EXPECT_EQ(track("BGM2")->gain, 0.25f) << "at rest while the player does not pose";
	// The music follows the pose from the frame after the one that read the button.
	press();
	frames(2);
	EXPECT_NEAR(track("BGM2")->gain, 0.30f, 1e-5f);
	frames(30);
	EXPECT_EQ(track("BGM2")->gain, 1.0f) << "the swell stops at full";
	release();
	frames(2);
	EXPECT_NEAR(track("BGM2")->gain, 0.95f, 1e-5f);
	frames(30);
	EXPECT_EQ(track("BGM2")->gain, 0.25f) << "and back down to rest";
}

TEST_F(Music, AGameThatEndsMidPoseLetsTheLayerSettleOnTheEnding) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	press();
	frames(30);
	ASSERT_EQ(track("BGM2")->gain, 1.0f);
	main->energy = 0.0f;
	frames(2);
	ASSERT_EQ(game->currentSceneKey, "gameover");
	frames(20);
	EXPECT_EQ(track("BGM2")->gain, 0.25f) << "the swell goes with the pose that ended";
}

namespace {
// OpenAL Soft's wave driver writes the device's mix to a file in real time, in floating point
// with no limiter, so what the player would hear can be measured. The driver is chosen when
// the first device opens: before the game starts.
class HeardMix : public PoseGame {
protected:
	std::string capture;

	void SetUp() override {
		capture = (dir.path() / "heard.wav").string();
		dir.write("alsoft.conf", "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\n"
		                         "frequency = 44100\noutput-limiter = false\ndither = false\n\n[wave]\nfile = " +
		                             capture + "\n");
		setenv("ALSOFT_CONF", (dir.path() / "alsoft.conf").c_str(), 1);
		setenv("ALSOFT_DRIVERS", "wave", 1);
		PoseGame::SetUp();
	}
	void TearDown() override {
		if (game != nullptr) {
			stop();
		}
	}

	/// Frames paced to the wall clock, so the mix hears the game at its real speed.
	void framesInRealTime(int count, const std::function<void(int)>& beforeFrame) {
		auto next = std::chrono::steady_clock::now();
		for (int i = 0; i < count && !HasFatalFailure(); ++i) {
			beforeFrame(i);
			frame();
			next += std::chrono::microseconds(16667);
			std::this_thread::sleep_until(next);
		}
	}

	/// The captured mix, both channels interleaved.
	std::vector<float> heard() {
		SF_INFO info{};
		SNDFILE* file = sf_open(capture.c_str(), SFM_READ, &info);
		EXPECT_NE(file, nullptr) << "nothing captured";
		if (file == nullptr) {
			return {};
		}
		EXPECT_EQ(info.channels, 2);
		EXPECT_EQ(info.samplerate, 44100);
		std::vector<float> samples(static_cast<std::size_t>(info.frames) * 2);
		sf_readf_float(file, samples.data(), info.frames);
		sf_close(file);
		return samples;
	}
};
} // namespace

TEST_F(HeardMix, CaughtFlashesOverFullPosingMusicStayBelowFullScale) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// Seven seconds of play: posing most of the time, a caught flash every 0.4 s at changing
	// places in the music, a pose let go and struck again now and then.
	framesInRealTime(420, [&](int i) {
		main->energy = 100.0f;
		if (i % 90 == 0) {
			press();
		} else if (i % 90 == 80) {
			release();
		}
		if (i % 24 == 12 && !main->peeps.empty()) {
			main->peeps.front()->flashPending = true;
		}
	});
	EXPECT_GE(main->score, 100.0f) << "the flashes were caught";
	stop();

	const std::vector<float> samples = heard();
	ASSERT_GT(samples.size(), 2u * 44100u * 6u) << "the capture holds the whole game";
	float loudest = 0.0f;
	for (const float sample : samples) {
		loudest = std::max(loudest, std::abs(sample));
	}
	EXPECT_LE(loudest, 0.95f) << "the mix leaves headroom";

	// Music in the quarter seconds from a second after it began (the melody has faded in) to a
	// second before the device closed (the game shuts down in that second). The device mixes in
	// real time, so a test machine busy enough to stall the frames for longer than a stream's
	// queue lasts starves it for a moment; one quiet quarter second in ten is allowed for that.
	// Music mixed too low is quiet in all of them.
	const std::size_t second = 44100 * 2;
	const std::size_t window = second / 4;
	const auto firstSound = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-3f; });
	const std::size_t began = static_cast<std::size_t>(firstSound - samples.begin());
	ASSERT_LT(began + 5 * second, samples.size()) << "more than five seconds of music";
	int windows = 0;
	int quietWindows = 0;
	std::string quiet;
	for (std::size_t start = began + second; start + window + second <= samples.size(); start += window) {
		double sum = 0.0;
		for (std::size_t i = start; i < start + window; ++i) {
			sum += double(samples[i]) * samples[i];
		}
		++windows;
		if (std::sqrt(sum / window) <= 0.01) {
			++quietWindows;
			quiet += " " + std::to_string(double(start) / second) + " s";
		}
	}
	EXPECT_LE(quietWindows * 10, windows) << "quiet quarter seconds at" << quiet << " of " << windows;
}
