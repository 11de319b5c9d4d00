#include "core/Scene_Splash_Quorrin.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Easing.h"
#include "core/Event.h"
#include "core/Timeout.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"

#include <GL/glew.h>

#include <algorithm>

namespace {
/// The texture's v offset over the progress p: 0 is the picture in place, -1 one full height
/// away. An elastic spring in from -1 until p = 0.75, and from p = 0.5 a back-ease that lifts
/// the picture a little before pulling it a full height off at p = 1.
float makersRoll(float p) {
	float d = vesk::easeOutElastic(std::max(p, 0.0f), -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f);
	if (p > 0.5f) {
		const float x = std::max(p - 0.5f, 0.0f) * 2.0f;
		d -= x * x * (1.75f * x - 0.75f);
	}
	return d;
}
} // namespace

Scene_Splash_Quorrin::Scene_Splash_Quorrin(Game* game)
    : Scene_Splash(game, new Texture("assets/engine basics/splash-quorrin.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Quorrin.ogg", false, true, "sfx"), 4.0f, 0.0f, 0.0f,
                   0.0f) {
	// The picture slides rather than repeats: outside [0, 1] the edge texels (transparent rows)
	// stretch, so only the one copy shows.
	imageEntity->mesh->uvEdgeMode = GL_CLAMP_TO_EDGE;
	// After the base's fade, which stays.
	timeout->eventManager->addEventListener(
	    "progress", [this](vesk::Event* event) { rollImage(makersRoll(event->getFloatArg("progress"))); });
}
