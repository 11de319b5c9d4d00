#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/Platform.h"

#include <GLFW/glfw3.h>

int main() {
	Log::throwOnError = true;
	platform::installTerminationHandlers();
	// The window's name, and the title a first run writes into the settings; a settings file
	// that names another keeps it.
	vesk::config.title = MY_Game::windowTitle;
	try {
		vesk::initialize();
		// Every asset is loaded before the game's scenes look them up, and outlives them.
		auto* resourceManager = new MY_ResourceManager();
		auto* game = new MY_Game();
		game->init();
		platform::enterFrameLoop();
		while (game->isRunning) {
			// Ctrl+C and SIGTERM close the window, so the next drawn frame ends the loop.
			if (platform::terminationRequested()) {
				glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
			}
			game->performGameLoop();
		}
		delete game;
		delete resourceManager;
		vesk::destruct();
	} catch (const EngineStop&) {
		// The log has printed why; that line stays the last one of the run.
		vesk::shutDownAfterStop();
		return 1;
	}
	return 0;
}
