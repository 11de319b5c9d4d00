// One game time: however the frames come (a stall, a display whose swap blocks at 50 Hz, one
// slow frame), every frame is one period of game time, so code that counts frames and code
// that counts seconds (timeouts) agree, and a stall is caught up for a quarter second at most.
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "support/GlContext.h"
#include "support/ScriptedClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
constexpr double period = 1.0 / 60.0;

/// Counts its frames, and a timeout far off counts their seconds.
class CountingScene : public Scene {
public:
	explicit CountingScene(Game* game) : Scene(game), timeout(new Timeout(1.0e6, [](vesk::Event*) {})) {
		childTransform->addChild(timeout, false);
		timeout->start();
	}
	void update(Step* step) override {
		++frames;
		Scene::update(step);
	}
	int frames = 0;
	Timeout* timeout;
};

class TimedGame : public Game {
public:
	TimedGame() : Game("count", new CountingScene(this), true) { printFps = false; }
	void addSplashes() override {}
	void draw(Scene* scene) override {
		Game::draw(scene);
		if (afterSwap) {
			afterSwap();
		}
	}
	CountingScene& scene() { return dynamic_cast<CountingScene&>(*scenes.at("count")); }
	/// What the swap costs, on the scripted clock.
	std::function<void()> afterSwap;
};

class GameTime : public GlTest {
protected:
	ScriptedClock clock{[](double) {}};
	TimedGame* game = nullptr;

	void SetUp() override {
		GlTest::SetUp();
		vesk::config.fps = 60.0;
		game = new TimedGame();
		game->init();
		pass();
	}
	void TearDown() override { delete game; }
	bool pass() {
		const auto before = vesk::step.cycles;
		game->performGameLoop();
		return vesk::step.cycles != before;
	}
	/// Frames counted and seconds counted agree to rounding.
	void expectOneGameTime() {
		CountingScene& counted = game->scene();
		EXPECT_NEAR(counted.timeout->elapsedSeconds, counted.frames * period, 1e-9);
		EXPECT_NEAR(vesk::step.time, counted.frames * period, 1e-9);
	}
};
} // namespace

TEST_F(GameTime, AStallIsCaughtUpForAQuarterSecondOneFrameAPeriodAndTheRestIsDropped) {
	clock.now = 0.9;
	int burst = 0;
	while (pass()) {
		++burst;
		EXPECT_NEAR(vesk::step.deltaTime, period, 1e-12) << "frame " << burst << " of the catch-up";
	}
	EXPECT_NEAR(burst, 15, 1) << "a quarter second of frames, not the 0.9 s the stall lasted";
	expectOneGameTime();
	clock.now += period;
	EXPECT_TRUE(pass()) << "then frames come a period apart again";
	EXPECT_FALSE(pass());
	expectOneGameTime();
}

TEST_F(GameTime, ASwapThatBlocksAt50HzBuildsNoBacklog) {
	// A 50 Hz display with vsync: every swap returns at the next refresh.
	game->afterSwap = [this] { clock.now = (std::floor(clock.now / 0.02 + 1e-9) + 1.0) * 0.02; };
	clock.now = 0.02;
	double largestBacklog = 0.0;
	for (int i = 0; i < 600 && !HasFatalFailure(); ++i) {
		ASSERT_TRUE(pass()) << "the display is slower than the frame rate: every pass makes a frame";
		largestBacklog = std::max(largestBacklog, game->accumulator);
	}
	EXPECT_LE(largestBacklog, vesk::longestCatchUp) << "12 s at 50 Hz would leave 2 s of frames owed";
	expectOneGameTime();
}

TEST_F(GameTime, AFrameOf20msCostsNoTimeoutItsExcess) {
	bool slowFrameDone = false;
	game->afterSwap = [&] {
		if (!slowFrameDone && game->scene().frames == 10) {
			slowFrameDone = true;
			clock.now += 0.020;
		}
	};
	// The loop's passes a millisecond apart for a second.
	for (int ms = 1; ms <= 1000; ++ms) {
		clock.now = ms * 0.001 + (slowFrameDone ? 0.020 : 0.0);
		pass();
	}
	ASSERT_TRUE(slowFrameDone);
	expectOneGameTime();
	EXPECT_NEAR(game->scene().frames, 62, 2);
}
