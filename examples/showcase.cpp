// The example program: the engine started, run and shut down the way a game of your own does,
// around ShowcaseGame (ShowcaseGame.h says what it shows). `vesk::runGame` (core/RunGame.h)
// does it all: closing the window, or Ctrl+C in the terminal, shuts the engine down in order.
//
// Start it from a folder that has the engine's "assets" beside it (build/dist does).
#include "ShowcaseGame.h"
#include "core/RunGame.h"

int main() {
	return vesk::runGame([] { return std::make_unique<ShowcaseGame>(); });
}
