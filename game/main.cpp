#include "MY_ResourceManager.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "platform/Platform.h"

#include <GLFW/glfw3.h>

#include <iostream>

namespace {
/// Runs the frame loop over one empty scene until the game's own scenes take its place.
class PlaceholderGame final : public Game {
public:
	PlaceholderGame() : Game("main", new Scene(this), true) {
		// An empty scene has no camera yet; kept invisible it skips drawing instead of
		// warning about the missing camera on every frame.
		currentScene->setVisible(false);
	}
	/// Like the game it stands in for, it shows no splash scenes.
	void addSplashes() override {}
};
} // namespace

int main() {
	Log::throwOnError = true;
	platform::installTerminationHandlers();
	try {
		vesk::initialize();
		// Every asset exists and is loaded before the game object does, and outlives it.
		auto* resourceManager = new MY_ResourceManager();
		{
			PlaceholderGame game;
			game.init();
			while (game.isRunning) {
				// Ctrl+C and SIGTERM close the window, so the next drawn frame ends the loop.
				if (platform::terminationRequested()) {
					glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
				}
				game.performGameLoop();
			}
		}
		delete resourceManager;
		vesk::destruct();
	} catch (const EngineStop& stop) {
		std::cerr << stop.what() << '\n';
		return 1;
	}
	return 0;
}
