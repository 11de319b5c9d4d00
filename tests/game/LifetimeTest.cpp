// What the game's scenes hold on the GPU across the full-screen toggle, which replaces the GL
// context: nothing may keep a name from the context that is gone.
#include "PoseGame.h"

#include "render/Shader.h"

#include <GL/glew.h>

#include <map>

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

TEST_F(Lifetime, TheFullScreenToggleRebuildsTheShadersOfEveryScene) {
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
