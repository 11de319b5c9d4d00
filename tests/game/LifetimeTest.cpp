// What the game's scenes hold on the GPU across the full-screen toggle, which replaces the GL
// context: nothing may keep a name from the context that is gone.
#include "PoseGame.h"
#include "core/LiveCounts.h"
#include "render/Shader.h"

#include <GL/glew.h>

#include <map>
#include <ostream>

using Lifetime = PoseGame;

namespace {
/// Every loaded shader owns a distinct program of the current context.
void expectEveryLoadedShaderOwnsAProgram() {
	std::map<GLuint, std::string> owners;
	for (Shader* shader : Shader::allShaders) {
		if (!shader->loaded) {
			continue;
		}
		SCOPED_TRACE(shader->name);
		EXPECT_EQ(glIsProgram(shader->programId), GL_TRUE);
		const auto [owner, inserted] = owners.emplace(shader->programId, shader->name);
		EXPECT_TRUE(inserted) << "program " << shader->programId << " is also held by " << owner->second;
	}
}
} // namespace

TEST_F(Lifetime, TheFullScreenToggleLeavesEveryShaderWithItsOwnProgram) {
	ASSERT_NE(startPlaying(), nullptr);
	tapKey(GLFW_KEY_ESCAPE);
	ASSERT_EQ(game->currentSceneKey, "menu");
	// The menu and the game it can resume are both in the table.
	for (int toggle = 0; toggle < 2; ++toggle) {
		SCOPED_TRACE(toggle);
		tapKey(GLFW_KEY_F11);
		expectEveryLoadedShaderOwnsAProgram();
	}
	// A shader left with an old program would delete another's when its scene goes.
	click();
	ASSERT_EQ(game->currentSceneKey, "main");
	play()->energy = 0.0f;
	frames(2);
	ASSERT_EQ(game->currentSceneKey, "gameover");
	expectEveryLoadedShaderOwnsAProgram();
}

void PrintTo(const LiveCounts& counts, std::ostream* out) {
	for (const auto& [name, kind] : LiveCounts::kinds) {
		*out << name << ' ' << counts.*kind << "; ";
	}
}

TEST_F(Lifetime, AnEndingLeftWithEscapeGoesWhenTheNextGameEnds) {
	const auto playToTheEnding = [this] {
		click();
		ASSERT_EQ(game->currentSceneKey, "main");
		play()->energy = 0.0f;
		frames(2);
		ASSERT_EQ(game->currentSceneKey, "gameover");
	};
	// One whole game first, so the glyphs of the score are rendered and stay with the font.
	frames(31);
	playToTheEnding();
	frames(31);
	click();
	ASSERT_EQ(game->currentSceneKey, "menu");
	frames(31);
	const LiveCounts start = vesk::liveCounts();

	playToTheEnding();
	tapKey(GLFW_KEY_ESCAPE);
	ASSERT_EQ(game->currentSceneKey, "menu");
	playToTheEnding();
	frames(31);
	click();
	ASSERT_EQ(game->currentSceneKey, "menu");
	tapKey(GLFW_KEY_F11);
	EXPECT_EQ(vesk::liveCounts(), start);
	expectEveryLoadedShaderOwnsAProgram();
	EXPECT_EQ(game->scenes.size(), 1u) << "only the menu is left";
}

TEST_F(Lifetime, EscapeInTheFrameTheEnergyRunsOutLeavesNoEndingBehind) {
	frames(31);
	const LiveCounts start = vesk::liveCounts();
	click();
	ASSERT_EQ(game->currentSceneKey, "main");
	// Escape wins over the switch to the ending made in the same frame: the menu shows, the
	// spent game stays to be resumed, and an ending waits in the table.
	play()->energy = 0.0f;
	keyboard().keyDownListener(GLFW_KEY_ESCAPE);
	frame();
	keyboard().keyUpListener(GLFW_KEY_ESCAPE);
	frames(2);
	ASSERT_EQ(game->currentSceneKey, "menu");
	ASSERT_NE(ending(), nullptr);

	click();
	frames(2);
	ASSERT_EQ(game->currentSceneKey, "gameover") << "the resumed game ends at once";
	frames(31);
	click();
	ASSERT_EQ(game->currentSceneKey, "menu");
	tapKey(GLFW_KEY_F11);
	expectEveryLoadedShaderOwnsAProgram();
	EXPECT_EQ(game->scenes.size(), 1u) << "only the menu is left";
	// The score's glyphs (a texture and a mesh each) stay with the font, so only the kinds
	// they do not have are compared.
	const LiveCounts end = vesk::liveCounts();
	EXPECT_EQ(end.shaders, start.shaders);
	EXPECT_EQ(end.frameBuffers, start.frameBuffers);
}
