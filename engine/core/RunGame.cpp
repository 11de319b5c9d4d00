#include "core/RunGame.h"

#include "core/Engine.h"
#include "core/Game.h"
#include "core/Log.h"
#include "platform/Platform.h"

#include <GLFW/glfw3.h>

namespace vesk {

namespace {
/// The game a stop interrupted: half-built objects holding GL or AL names must not run their
/// destructors after the shutdown, so it is kept, reachable, until the process ends.
Game* stoppedGame = nullptr;
} // namespace

int runGame(const std::function<std::unique_ptr<Game>()>& makeGame, const std::function<void()>& afterGame) {
	Log::throwOnError = true;
	platform::installTerminationHandlers();
	std::unique_ptr<Game> game;
	try {
		initialize();
		{
			game = makeGame();
			game->init();
			platform::enterFrameLoop();
			while (game->isRunning) {
				// Ctrl+C and SIGTERM close the window; the next drawn frame ends the loop.
				if (platform::terminationRequested()) {
					glfwSetWindowShouldClose(window, GLFW_TRUE);
				}
				game->performGameLoop();
			}
			game.reset();
		}
		if (afterGame) {
			afterGame();
		}
		destruct();
	} catch (const EngineStop&) {
		// The log has printed why; that line stays the last one of the run.
		stoppedGame = game.release();
		shutDownAfterStop();
		return 1;
	}
	return 0;
}

} // namespace vesk
