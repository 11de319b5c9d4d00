#pragma once
// The real game in-process (ScriptedGame) as a test fixture: a scratch folder with the real
// assets and a seeded random source.
#include "GameOver.h"
#include "MY_Scene_Main.h"
#include "MY_Scene_Menu.h"
#include "Peep.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Step.h"
#include "core/Timeout.h"
#include "render/LowResolutionFrame.h"
#include "render/StandardFrameBuffer.h"
#include "support/LogCapture.h"
#include "support/ScriptedGame.h"
#include "support/TempWorkDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class PoseGame : public ::testing::Test, public ScriptedGame {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stopOnError;

	void SetUp() override {
		prepareFolder();
		start();
	}

	/// The assets and a 256 x 256 window at 60 frames a second with a fixed seed.
	void prepareFolder() {
		dir.linkAssets();
		dir.write("data/config.json",
		          R"({"resolution": {"x": 256, "y": 256}, "fps": 60, "rngSeed": 20161, "title": "Pose"})");
	}

	void TearDown() override { stop(); }

	/// Engine start-up once more in this process after `stop`, as a new run of the program
	/// finds it: the clock from 0 and no frame made yet.
	void restart() {
		vesk::lastStepTime = 0.0;
		vesk::step.targetFrameDuration = 0.0;
		start();
	}

	void frame() override { ASSERT_TRUE(makeOneFrame()) << "every pass makes one frame"; }
	void frames(int count) {
		for (int i = 0; i < count && !HasFatalFailure(); ++i) {
			frame();
		}
	}
	/// Frames until the condition holds, at most `limit`; how many it took, or -1.
	template <typename Condition> int framesUntil(Condition condition, int limit) {
		for (int i = 1; i <= limit; ++i) {
			frame();
			if (condition()) {
				return i;
			}
		}
		return -1;
	}

	/// A photographer holds its ready pose and fires within a few frames.
	static bool aboutToFlash(const MY_Scene_Main* main) {
		return std::any_of(main->peeps.begin(), main->peeps.end(), [](const Peep* peep) {
			const Timeout* ready = peep->pic2Timeout;
			return peep->flashPending ||
			       (ready->started && !ready->completed && ready->elapsedSeconds >= ready->targetSeconds - 0.1);
		});
	}

	/// A photographer has just lifted its camera: its ready pose began in the last frame.
	static bool aboutToLift(const MY_Scene_Main* main) {
		return std::any_of(main->peeps.begin(), main->peeps.end(), [](const Peep* peep) {
			const Timeout* ready = peep->pic2Timeout;
			return ready->started && !ready->completed;
		});
	}

	static Mouse& mouse() { return Mouse::getInstance(); }
	static Keyboard& keyboard() { return Keyboard::getInstance(); }

	/// From the menu (after its half-second guard) into a new game with input enabled.
	MY_Scene_Main* startPlaying() {
		frames(31);
		click();
		EXPECT_EQ(game->currentSceneKey, "main");
		MY_Scene_Main* main = play();
		EXPECT_NE(main, nullptr);
		if (main != nullptr) {
			EXPECT_TRUE(main->inputEnabled) << "the release of the starting click enables poses";
		}
		return main;
	}

	MY_Scene_Main* play() const {
		const auto entry = game->scenes.find("main");
		return entry != game->scenes.end() ? dynamic_cast<MY_Scene_Main*>(entry->second) : nullptr;
	}
	MY_Scene_Menu* menu() const { return dynamic_cast<MY_Scene_Menu*>(game->scenes.at("menu")); }
	GameOver* ending() const {
		const auto entry = game->scenes.find("gameover");
		return entry != game->scenes.end() ? dynamic_cast<GameOver*>(entry->second) : nullptr;
	}

	/// The 64 x 64 frame as last drawn, RGBA rows from the bottom.
	std::vector<unsigned char> framePixels(MY_Scene_Base* main) const {
		unsigned char* data = main->frame->frameBuffer->getPixelData(0);
		std::vector<unsigned char> pixels(data, data + 64 * 64 * 4);
		std::free(data);
		return pixels;
	}
	static std::array<int, 4> pixelAt(const std::vector<unsigned char>& pixels, int x, int y) {
		const unsigned char* p = &pixels[static_cast<std::size_t>((y * 64 + x) * 4)];
		return {p[0], p[1], p[2], p[3]};
	}
};
