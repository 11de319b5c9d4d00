// A photographer's own timing: flash attempts only near the middle, the ready pose before
// the flash and the plain picture after it, the pace that varies without losing a step.
#include "PoseGame.h"
#include "content/AssetTexture.h"
#include "core/Timeout.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"

namespace {
class Photographer : public PoseGame {
protected:
	MY_Scene_Main* main = nullptr;
	Peep* peep = nullptr;

	void SetUp() override {
		PoseGame::SetUp();
		main = startPlaying();
		ASSERT_NE(main, nullptr);
		peep = main->peeps.front();
	}
	bool shows(const char* textureId) const {
		const auto& textures = peep->background->mesh->textures;
		return textures.size() == 1 && textures.front() == MY_ResourceManager::getTexture(textureId)->texture;
	}
	/// Holds the photographer at a place across the frame.
	void standAt(float margin) {
		peep->marginLeft.rationalSize = margin;
		peep->walkTimeout->targetSeconds = 1000.0;
		peep->speedTimeout->targetSeconds = 1000.0;
	}
};
} // namespace

TEST_F(Photographer, OutsideTheMiddleBandAnAttemptIsRetriedAfterTheSameWait) {
	for (const float margin : {-0.75f, 0.5f}) {
		SCOPED_TRACE(margin);
		standAt(margin);
		const double wait = peep->pic1Timeout->targetSeconds;
		peep->pic1Timeout->complete();
		frames(2);
		EXPECT_TRUE(shows("peep"));
		EXPECT_FALSE(peep->pic2Timeout->started);
		EXPECT_TRUE(peep->pic1Timeout->started && !peep->pic1Timeout->completed) << "counting again";
		EXPECT_EQ(peep->pic1Timeout->targetSeconds, wait);
	}
}

TEST_F(Photographer, NearTheMiddleItGetsReadyFiresAndShowsThePlainPictureAgain) {
	standAt(-0.25f);
	peep->pic1Timeout->complete();
	frame();
	EXPECT_TRUE(shows("peep-ready"));
	// 0.45 s of ready pose, then one update of event latency.
	const int ready = framesUntil([this] { return shows("peep-flash"); }, 60);
	EXPECT_GE(ready, 27);
	EXPECT_LE(ready, 29);
	// The flash is judged by the scene in the frame after it fired.
	EXPECT_TRUE(peep->flashPending || main->whiteout > 0.0f);
	frame();
	EXPECT_FALSE(peep->flashPending);
	EXPECT_GT(main->whiteout, 0.0f);
	const int flash = framesUntil([this] { return shows("peep"); }, 60);
	EXPECT_GE(flash, 29);
	EXPECT_LE(flash, 32);
	EXPECT_TRUE(peep->pic1Timeout->started && !peep->pic1Timeout->completed) << "the next attempt waits";
}

TEST_F(Photographer, ANewPaceKeepsTheTimeAlreadyWalked) {
	standAt(0.0f);
	peep->walkTimeout->targetSeconds = 0.2;
	peep->walkTimeout->restart();
	frames(3);
	const double walked = peep->walkTimeout->elapsedSeconds;
	EXPECT_GT(walked, 0.0);
	peep->speedTimeout->complete();
	frame();
	EXPECT_GE(peep->walkTimeout->targetSeconds, 0.1);
	EXPECT_LT(peep->walkTimeout->targetSeconds, 0.25);
	EXPECT_GT(peep->walkTimeout->elapsedSeconds, walked) << "the running step was not reset";
}
