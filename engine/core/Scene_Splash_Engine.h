#pragma once

#include "core/Scene_Splash.h"

/// The engine's own splash: its logo rolls down through the window, slows to rest, flickers
/// a little and rolls away, with the engine's jingle, for 10 seconds on black.
class Scene_Splash_Engine final : public Scene_Splash {
public:
	explicit Scene_Splash_Engine(Game* game);
};
