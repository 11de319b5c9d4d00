// What a player hears of the real game: the device's mixed output, captured through OpenAL
// Soft's wave driver while the game runs in real time.
#include "PoseGame.h"
#include "support/HeardCapture.h"

#include <chrono>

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

TEST_F(HeardGame, TheMusicPlaysOnThroughTheFullScreenToggle) {
	constexpr long tenth = HeardCapture::rate / 10;
	// The melody fades in over its first hundred frames.
	frames(120);
	playFor(0.3);
	const long toggled = capture.framesSoFar();
	// Unloads and reloads every resource around a new window and context.
	tapKey(GLFW_KEY_F11);
	const long reloaded = capture.framesSoFar();
	playFor(0.5);
	const long ended = capture.framesSoFar();
	// Closing the device completes the capture.
	stop();

	const float before = capture.loudest(toggled - 3 * tenth, toggled);
	EXPECT_GT(before, 0.05f) << "the music plays before the toggle";
	EXPECT_GT(capture.loudest(reloaded + tenth, ended), before / 2) << "and after it";
}
