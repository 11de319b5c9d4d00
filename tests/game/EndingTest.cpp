// The endings: which picture a score earns, and the guards around leaving the ending.
#include "PoseGame.h"
#include "content/AssetTexture.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "ui/UILayer.h"

#include <functional>

using Ending = PoseGame;

namespace {
/// Whether any UI node under the root shows the texture.
bool showsTexture(NodeUI* root, const std::string& textureId) {
	// The texture is looked up once by its id and compared by pointer, so a node counts only if
	// its background mesh holds this same Texture object.
	Texture* texture = MY_ResourceManager::getTexture(textureId)->texture;
	bool found = false;
	root->applyRecursively(
	    [&](NodeUI* node) {
		    for (Texture* t : node->background->mesh->textures) {
			    // Every texture of every visited node is checked with no early exit, and once
			    // found is true it stays true.
			    found = found || t == texture;
		    }
	    },
	    true);
	return found;
}
} // namespace

TEST_F(Ending, TheScoreChoosesOneOfFivePictures) {
	// The scores sit on both sides of each step between pictures: for example, 50 earns 1 and 60
	// earns 2, and 300 earns 4 and 310 earns 5.
	const std::pair<float, int> cases[] = {{0.0f, 1},   {50.0f, 1},  {60.0f, 2},  {120.0f, 2}, {130.0f, 3},
	                                       {200.0f, 3}, {210.0f, 4}, {300.0f, 4}, {310.0f, 5}};
	for (const auto& [score, expected] : cases) {
		SCOPED_TRACE(score);
		GameOver scene(game, score);
		EXPECT_EQ(scene.ending, expected);
		EXPECT_TRUE(showsTexture(scene.uiLayer, "ENDING_" + std::to_string(expected)));
		// Besides the expected picture, each of the other four ids must be absent, so exactly one
		// ending shows.
		for (int other = 1; other <= 5; ++other) {
			if (other != expected) {
				EXPECT_FALSE(showsTexture(scene.uiLayer, "ENDING_" + std::to_string(other)));
			}
		}
	}
}

TEST_F(Ending, ClicksWaitHalfASecondSpaceNeverLeavesAndTheMenuGuardsAgain) {
	MY_Scene_Main* main = startPlaying();
	ASSERT_NE(main, nullptr);
	// A score of 130 falls in the third picture's band from the cases above, and zero energy ends
	// the round within the two frames that follow.
	main->score = 130.0f;
	main->energy = 0.0f;
	frame();
	frame();
	ASSERT_EQ(game->currentSceneKey, "gameover");
	ASSERT_NE(ending(), nullptr);
	EXPECT_EQ(ending()->ending, 3);
	EXPECT_FALSE(showsTexture(ending()->uiLayer, "CLICK")) << "the prompt waits";

	// This click comes before any frame has passed in the ending, so its half-second guard has not
	// run out.
	click();
	EXPECT_EQ(game->currentSceneKey, "gameover") << "a click in the first 0.5 s does nothing";
	frames(30);
	EXPECT_TRUE(ending()->done);
	EXPECT_TRUE(showsTexture(ending()->uiLayer, "CLICK"));
	tapKey(GLFW_KEY_SPACE);
	frames(5);
	EXPECT_EQ(game->currentSceneKey, "gameover") << "Space is for posing, not for leaving";

	// Only a click after the guard has passed leaves; the ending is torn down and the menu's own
	// guard starts over.
	click();
	EXPECT_EQ(game->currentSceneKey, "menu");
	EXPECT_EQ(ending(), nullptr) << "the ending is deleted on the way out";
	EXPECT_FALSE(menu()->ready);
	click();
	EXPECT_EQ(game->currentSceneKey, "menu") << "the menu ignores clicks for 0.5 s again";
	frames(30);
	click();
	EXPECT_EQ(game->currentSceneKey, "main");
	// The click from the menu after its guard builds a fresh play scene rather than resuming the
	// finished one.
	ASSERT_NE(play(), nullptr);
	EXPECT_EQ(play()->score, 0.0f) << "a new game";
	EXPECT_GT(play()->energy, 99.9f) << "with full energy";
}
