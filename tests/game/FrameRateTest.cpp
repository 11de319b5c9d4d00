// The "fps" setting is the player's: the play scene's rules must give the same game in seconds
// at any frame rate, or the frame rate becomes a difficulty knob and best scores from
// different machines mean nothing.
#include "PoseGame.h"
#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"

#include <cmath>

namespace {
struct Seconds {
	/// Energy after two seconds in a pose and one relaxed.
	float energy = -1.0f;
	/// From a flash until its white is gone.
	double whiteFades = -1.0;
	/// The swell of the posing layer after a second in a pose.
	float swell = -1.0f;
};

class FrameRate : public PoseGame {
protected:
	void SetUp() override { dir.linkAssets(); }

	/// One run at `fps`, the same poses at the same times: a pose from the round's first frame
	/// for two seconds, then one second relaxed, then a flash that finds the player relaxed.
	Seconds playAt(int fps) {
		dir.write("data/config.json",
		          R"({"resolution": {"x": 128, "y": 128}, "rngSeed": 20161, "title": "Pose", "fps": )" +
		              std::to_string(fps) + "}");
		period = 1.0 / fps;
		restart();
		Seconds seen;
		frames(fps / 2 + 1);
		click();
		MY_Scene_Main* main = play();
		if (main == nullptr || !main->inputEnabled) {
			ADD_FAILURE() << "the round did not start";
			stop();
			return seen;
		}
		keyboard().keyDownListener(GLFW_KEY_SPACE);
		frames(fps);
		seen.swell = sound("BGM2")->gain;
		frames(fps);
		keyboard().keyUpListener(GLFW_KEY_SPACE);
		frames(fps);
		seen.energy = main->energy;
		main->peeps.front()->flashPending = true;
		int fading = 0;
		do {
			frame();
			++fading;
		} while (main->whiteout > 0.0f && fading < 10 * fps);
		seen.whiteFades = static_cast<double>(fading) / fps;
		stop();
		return seen;
	}

	static OpenAL_Sound* sound(const char* id) { return MY_ResourceManager::getAudio(id)->sound; }
};
} // namespace

TEST_F(FrameRate, PosesAtTheSameTimesDrainAndFadeTheSameAtAnyRate) {
	const Seconds at60 = playAt(60);
	// Two seconds posing at a tenth a frame and one relaxed at a hundredth, before any flash.
	EXPECT_NEAR(at60.energy, 100.0f - 12.0f - 0.6f, 0.05f);
	for (const int fps : {30, 144}) {
		SCOPED_TRACE(std::to_string(fps) + " fps");
		const Seconds seen = playAt(fps);
		// The drain of one frame at the slower rate.
		EXPECT_NEAR(seen.energy, at60.energy, 0.2f);
		EXPECT_NEAR(seen.whiteFades, at60.whiteFades, 1.0 / std::min(fps, 60) + 1e-9);
		EXPECT_NEAR(seen.swell, at60.swell, 0.1f);
	}
}
