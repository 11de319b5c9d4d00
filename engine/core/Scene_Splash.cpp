#include "core/Scene_Splash.h"

Scene_Splash::Scene_Splash(Game* game) : Scene(game) {
}
