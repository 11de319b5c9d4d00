#include "AudioFiles.h"
#include "audio/OpenALDevice.h"
#include "audio/OpenAL_SoundSimple.h"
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
// Plays sounds and listens to what the device puts out. The capture must be set up before any
// other audio in the process.
class HeardOutput : public testing::Test {
protected:
	HeardOutput() {
		writeTone("tone.wav", 44100, 0.5f);
		// The same tone after a silent first chunk: heard only if later chunks are fed.
		writeTone("late-tone.wav", 44100, 0.5f, 4410);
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
		EXPECT_GE(capture.framesSoFar(), HeardCapture::rate / 10)
		    << "the capture should hold the quarter second played";
		vesk::closeOpenAl();
		return capture.loudest();
	}

	TempWorkDir dir;
	HeardCapture capture{dir.path()};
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

// Music from a scenario entry, which nobody feeds by hand: the engine keeps its ring full, so it
// plays on past the chunks queued by `play` and loops, with no silent moment.
TEST_F(HeardOutput, AStreamThatNobodyUpdatesPlaysOnAndLoops) {
	constexpr long hundredth = HeardCapture::rate / 100;
	std::filesystem::create_directories("assets/audio");
	// Half a second of tone: a loop every five chunks of the ring's four.
	writeTone("assets/audio/music.wav", 22050, 0.5f);
	vesk::categoricalGain = {{"other", 1.0f}, {"music", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
	long started = 0;
	long ended = 0;
	{
		std::unique_ptr<Asset> asset(Asset::create(
		    parse(R"({"type": "audio", "src": "music.wav", "stream": true, "category": "music"})"), nullptr));
		OpenAL_Sound* music = dynamic_cast<AssetAudio&>(*asset).sound;
		music->play(true);
		started = capture.framesSoFar();
		std::this_thread::sleep_for(std::chrono::milliseconds(1600));
		ended = capture.framesSoFar();
	}
	vesk::closeOpenAl();
	ASSERT_GT(ended - started, 120 * hundredth) << "the capture ran on meanwhile";
	// The first hundredth may hold the moment before the source started.
	const std::vector<float> heard = capture.samples();
	ASSERT_GE(heard.size(), static_cast<std::size_t>(2 * ended));
	int silent = 0;
	double firstSilent = 0.0;
	for (long from = started + hundredth; from + hundredth <= ended; from += hundredth) {
		const auto begin = heard.begin() + 2 * from;
		const float loudest = std::abs(*std::max_element(begin, begin + 2 * hundredth,
		                                                 [](float a, float b) { return std::abs(a) < std::abs(b); }));
		if (loudest < 0.1f && silent++ == 0) {
			firstSilent = double(from - started) / HeardCapture::rate;
		}
	}
	EXPECT_EQ(silent, 0) << "silent hundredths, the first " << firstSilent << " s after the start";
}

// Fed only by hand, a stream runs dry without `update`, and plays again at the next one.
TEST_F(HeardOutput, AStreamFedOnlyByHandThatRanDryPlaysAgainAtTheNextUpdate) {
	constexpr long tenth = HeardCapture::rate / 10;
	long started = 0;
	long resumed = 0;
	long ended = 0;
	{
		// Four chunks of a tenth of a second queued ahead; the tone lasts a second and loops.
		OpenAL_SoundStream stream("tone.wav", false, 4410, 4, "music");
		stream.fedByEngine = false;
		stream.play(true);
		started = capture.framesSoFar();
		// No update for twice as long as the queue lasts.
		std::this_thread::sleep_for(std::chrono::milliseconds(800));
		ALint state = 0;
		alGetSourcei(stream.source->sourceId, AL_SOURCE_STATE, &state);
		EXPECT_EQ(state, AL_STOPPED) << "the queue ran dry";
		resumed = capture.framesSoFar();
		updateFor(stream, 0.3);
		EXPECT_EQ(stream.source->state, AL_PLAYING);
		ended = capture.framesSoFar();
	}
	vesk::closeOpenAl();
	EXPECT_GT(capture.loudest(started, started + 3 * tenth), 0.1f) << "heard while its queue lasted";
	EXPECT_EQ(capture.loudest(started + 5 * tenth, resumed - tenth / 2), 0.0f) << "silent once it ran dry";
	EXPECT_GT(capture.loudest(resumed + tenth, ended), 0.1f) << "heard again after the next update";
}

// A stream reads its file as it plays. Deleted meanwhile, the file it holds open plays on; emptied
// (or made undecodable) meanwhile, the stream says so once and falls silent once what it had
// queued has played.
TEST_F(HeardOutput, AStreamWhoseFileGoesAwayWhileItPlays) {
	constexpr long tenth = HeardCapture::rate / 10;
	struct Case {
		const char* what;
		std::function<void(const std::filesystem::path&)> change;
		bool heardAfter;
	};
	const Case cases[] = {
	    {"deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, true},
	    {"emptied", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 0); }, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::copy_file("tone.wav", "music.wav", std::filesystem::copy_options::overwrite_existing);
		LogCapture log;
		long started = 0;
		long changed = 0;
		long ended = 0;
		{
			// The tone lasts a second; it loops.
			OpenAL_SoundStream stream("music.wav", false, 4410, 4, "music");
			stream.play(true);
			started = capture.framesSoFar();
			updateFor(stream, 0.3);
			changed = capture.framesSoFar();
			c.change("music.wav");
			updateFor(stream, 1.5);
			ended = capture.framesSoFar();
		}
		vesk::closeOpenAl();
		EXPECT_GT(capture.loudest(started, changed), 0.1f) << "heard before";
		if (c.heardAfter) {
			EXPECT_GT(capture.loudest(changed + 6 * tenth, ended), 0.1f) << "heard on, looping";
			EXPECT_TRUE(log.messages.empty());
		} else {
			// At most four tenths were queued when the file changed.
			EXPECT_EQ(capture.loudest(changed + 6 * tenth, ended), 0.0f) << "silent once the queue has played";
			EXPECT_EQ(log.messages.size(), 1u);
			EXPECT_TRUE(
			    log.contains("Audio file \"music.wav\" could not be decoded (no audio data); it plays as silence"));
		}
		EXPECT_GT(ended - changed, 10 * tenth) << "the capture ran on meanwhile";
	}
}
