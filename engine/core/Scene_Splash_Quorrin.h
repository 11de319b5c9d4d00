#pragma once

#include "core/Scene_Splash.h"

/// The makers' splash: their picture springs up into place, settles, and is pulled off the
/// top at the end, with their jingle, for 4 seconds on black.
class Scene_Splash_Quorrin final : public Scene_Splash {
public:
	explicit Scene_Splash_Quorrin(Game* game);
};
