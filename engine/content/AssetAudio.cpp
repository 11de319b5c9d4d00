/*
 * Builds either a chunk-fed stream or a whole-file sound from an audio entry's members and deletes
 * it along with the asset; load and unload pass through to the sound.
 */
#include "content/AssetAudio.h"

#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "core/JsonMembers.h"

AssetAudio::AssetAudio(const Json::Value& json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    resolveSource(json, "assets/audio/", "NO_AUDIO", "Loaded audio without a src: SCENE substitution in effect.",
	                  "assets/engine basics/SCENE.ogg");
	const bool stream = vesk::boolMember(json, "stream", false);
	const bool positional = vesk::boolMember(json, "positional", false);
	const std::string category = vesk::stringMember(json, "category", "other");
	if (stream) {
		// 4 chunks of 4410 samples: a fifth of a second of stereo queued ahead.
		sound = new OpenAL_SoundStream(path, positional, 4410, 4, category);
	} else {
		// The sound is not auto-released, because the asset owns it and deletes it in its
		// destructor.
		sound = new OpenAL_SoundSimple(path, positional, false, category);
	}
}

AssetAudio::~AssetAudio() {
	delete sound;
}

AssetAudio* AssetAudio::create(const Json::Value& json, Scenario* scenario) {
	return new AssetAudio(json, scenario);
}

void AssetAudio::load() {
	// The loaded flag makes a repeated load a no-op, so the sound is loaded only once per unload.
	if (loaded) {
		return;
	}
	sound->load();
	NodeLoadable::load();
}

void AssetAudio::unload() {
	if (!loaded) {
		return;
	}
	sound->unload();
	NodeLoadable::unload();
}
