// The program: the game's first-run window, then the engine runs the game until the window
// closes or Ctrl+C asks it to stop, and shuts down in order.
#include "MyGame.h"
#include "core/Engine.h"
#include "core/RunGame.h"

// guide:main
int main() {
	// Defaults for the first run. They are written to data/config.json, which the player may
	// edit; from then on the file wins.
	vesk::config.title = "My Nimbrel Game";
	vesk::config.resolution = {320, 240};
	return vesk::runGame([] { return std::make_unique<MyGame>(); });
}
// guide:end
