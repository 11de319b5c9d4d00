#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "core/Engine.h"
#include "core/RunGame.h"

int main() {
	// The window's name, and the title a first run writes into the settings; a settings file
	// that names another keeps it.
	vesk::config.title = MY_Game::windowTitle;
	MY_ResourceManager* resourceManager = nullptr;
	return vesk::runGame(
	    [&resourceManager] {
		    // Every asset is loaded before the game's scenes look them up, and outlives them.
		    resourceManager = new MY_ResourceManager();
		    return std::make_unique<MY_Game>();
	    },
	    [&resourceManager] { delete resourceManager; });
}
