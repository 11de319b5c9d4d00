#pragma once

#include <functional>
#include <memory>

class Game;

namespace vesk {

/// The whole life of a game, for `main`: `return vesk::runGame([] { return std::make_unique<MyGame>(); });`
///
/// It makes errors stop the program (`Log::throwOnError`), routes Ctrl+C and termination
/// requests to the frame loop, starts the engine (`initialize`), makes the game with `makeGame`
/// and calls its `init`, then runs the frame loop until the game stops running: the window
/// was closed, or a termination request closed it. The game is deleted, then `afterGame` runs
/// (for what must outlive the game but not the engine, such as a resource manager the game's
/// scenes read from), and the engine shuts down in order (`destruct`). Returns 0.
///
/// When the engine stops on an error (`EngineStop`), whose message the log has printed, it
/// closes only the audio device and the window system (`shutDownAfterStop`), so that message
/// stays the last line of the run, and returns 1; what the game held goes with the process.
///
/// A game's own first-run defaults go into `vesk::config` before the call (the window size
/// in `resolution`, the `title`): the settings file is written from them when it is missing,
/// and a file that is there wins.
int runGame(const std::function<std::unique_ptr<Game>()>& makeGame, const std::function<void()>& afterGame = {});

} // namespace vesk
