#pragma once

#include "core/Scene.h"

#include <string>

/// A scene shown before the game's first scene. The game chains its splashes through
/// `nextScene`: each names the one after it, the last names the game's first scene.
class Scene_Splash : public Scene {
public:
	explicit Scene_Splash(Game* game);

	/// Key of the scene that follows, written by the game.
	std::string nextScene;
};
