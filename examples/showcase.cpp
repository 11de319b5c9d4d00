// The example program: the engine started and shut down the way a game of your own does,
// around the loop of ShowcaseGame (ShowcaseGame.h says what it shows). Closing the window,
// or Ctrl+C in the terminal, shuts the engine down in order.
//
// Start it from a folder that has the engine's "assets" beside it (build/dist does).
#include "ShowcaseGame.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/Platform.h"

#include <GLFW/glfw3.h>

int main() {
	// Errors stop the program: they arrive here as EngineStop.
	Log::throwOnError = true;
	platform::installTerminationHandlers();
	try {
		vesk::initialize();
		{
			ShowcaseGame game;
			game.init();
			platform::enterFrameLoop();
			while (game.isRunning) {
				// Ctrl+C and SIGTERM close the window; the next drawn frame ends the loop.
				if (platform::terminationRequested()) {
					glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
				}
				game.performGameLoop();
			}
		}
		vesk::destruct();
	} catch (const EngineStop&) {
		// The log has printed why; that line stays the last one of the run.
		vesk::shutDownAfterStop();
		return 1;
	}
	return 0;
}
