// What a player hears of the real game: the device's mixed output, captured through OpenAL
// Soft's wave driver while the game runs in real time.
#include "PoseGame.h"
#include "support/HeardCapture.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
class HeardGame : public PoseGame {
protected:
	// Made before the game opens the audio device in SetUp.
	HeardCapture capture{dir.path()};

	void TearDown() override {
		if (game != nullptr) {
			stop();
		}
	}

	/// Frames until the time has passed on the wall clock: the mixer plays in real time.
	void playFor(double seconds) {
		const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
		while (std::chrono::steady_clock::now() < end && !HasFatalFailure()) {
			frame();
		}
	}
};
} // namespace

// Whatever holds the main thread up, the music plays on: the player never hears it drop out.
TEST_F(HeardGame, TheMusicNeverDropsOut) {
	// The melody fades in over its first hundred frames.
	frames(120);
	playFor(0.3);
	struct Moment {
		const char* what;
		long from;
		long to;
	};
	std::vector<Moment> moments;
	const auto during = [&](const char* what, const std::function<void()>& act) {
		const long from = capture.framesSoFar();
		act();
		playFor(0.3);
		moments.push_back({what, from, capture.framesSoFar()});
	};
	during("a frame held up for 300 ms", [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
	during("F11 to full screen", [&] { tapKey(GLFW_KEY_F11); });
	during("F11 back", [&] { tapKey(GLFW_KEY_F11); });
	during("F12", [&] { tapKey(GLFW_KEY_F12); });
	during("the switch into play", [&] {
		frames(31);
		click();
	});
	during("Escape to the title", [&] { tapKey(GLFW_KEY_ESCAPE); });
	ASSERT_EQ(game->currentSceneKey, "menu");
	// Closing the device completes the capture.
	stop();

	const std::vector<float> heard = capture.samples();
	constexpr long window = HeardCapture::rate / 40;
	for (const Moment& moment : moments) {
		SCOPED_TRACE(moment.what);
		ASSERT_LE(2 * moment.to, static_cast<long>(heard.size()));
		// Two tracks of music are never this quiet for a fortieth of a second (their quietest
		// moments are thirty times louder); a starved stream is silent.
		std::string silent;
		for (long from = moment.from; from + window <= moment.to; from += window) {
			double sum = 0.0;
			for (long i = 2 * from; i < 2 * (from + window); ++i) {
				sum += double(heard[static_cast<std::size_t>(i)]) * heard[static_cast<std::size_t>(i)];
			}
			if (std::sqrt(sum / (2 * window)) < 1e-4) {
				silent += " " + std::to_string(double(from - moment.from) / HeardCapture::rate) + " s";
			}
		}
		EXPECT_TRUE(silent.empty()) << "silent from" << silent << " after it began";
	}
}
