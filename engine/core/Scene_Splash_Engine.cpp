#include "core/Scene_Splash_Engine.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Event.h"
#include "core/Random.h"
#include "core/Timeout.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {
/// Alpha over the progress p: a steep fade in up to p = 0.4, then full until a quick fade
/// out from p = 0.925.
float engineAlpha(float p) {
	if (p < 0.4f) {
		return std::pow(std::max(p, 0.0f) / 0.4f, 5.0f);
	}
	const float q = std::max(p - 0.925f, 0.0f) / 0.1f;
	return (q - 2.0f) * q + 1.0f;
}

/// The texture's v offset over the progress p. The mesh repeats the texture, so -50 is the
/// image in place after rolling through fifty copies; it eases in to rest at p = 0.6, stays
/// until p = 0.8 and accelerates away.
float engineRoll(float p) {
	if (p <= 0.7f) {
		const float e = std::min(p, 0.6f) / 0.6f - 1.0f;
		return -(e * e * e + 1.0f) * 50.0f;
	}
	const float e = std::max(p - 0.8f, 0.0f) * 4.0f;
	return -25.0f * std::pow(e, 5.0f);
}
} // namespace

Scene_Splash_Engine::Scene_Splash_Engine(Game* game)
    : Scene_Splash(game, new Texture("assets/engine basics/splash-engine.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Nimbrel.ogg", false, true, "sfx"), 10.0f, 0.0f, 0.0f,
                   0.0f) {
	// This splash sets its own alpha, so the plain fade goes.
	auto progressListeners = timeout->eventManager->listeners.find("progress");
	if (progressListeners != timeout->eventManager->listeners.end() && !progressListeners->second.empty()) {
		progressListeners->second.pop_back();
	}
	timeout->eventManager->addEventListener("progress", [this](vesk::Event* event) {
		const float p = event->getFloatArg("progress");
		// A faint flicker and jitter, like an old projector. It draws from the engine's random
		// source, so a replay of a run from its start flickers as the run did.
		const float alpha = engineAlpha(p) - static_cast<float>(vesk::randomInt(0, 99)) / 1000.0f;
		const float offset = engineRoll(p) + static_cast<float>(vesk::randomInt(0, 49)) / 10000.0f;
		rollImage(offset);
		alphaComponent->alpha = alpha;
		alphaComponent->dirty = true;
	});
}
