/*
 * Builds the game's scenario from "assets/scenario.json", adds it to the inherited resource list
 * and loads it. Destruction unloads and destructs that list and clears the static pointer. Every
 * typed lookup goes through one template, which casts the scenario's asset of that type and id, or
 * else logs a warning and returns the engine default.
 */
#include "MY_ResourceManager.h"

#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Log.h"

Scenario* MY_ResourceManager::scenario = nullptr;

namespace {
/// The asset of type `type` and class T, or the default after a warning.
template <typename T> T* lookUp(const char* type, const char* label, const std::string& id, T* fallback) {
	Scenario* scenario = MY_ResourceManager::scenario;
	if (T* asset = dynamic_cast<T*>(scenario != nullptr ? scenario->getAsset(type, id) : nullptr)) {
		return asset;
	}
	Log::warn(std::string(label) + " \"" + id + "\" not found.");
	return fallback;
}
} // namespace

MY_ResourceManager::MY_ResourceManager() {
	scenario = new Scenario("assets/scenario.json");
	resources.push_back(scenario);
	load();
}

MY_ResourceManager::~MY_ResourceManager() {
	unload();
	destruct();
	// Cleared so that any lookup made after the manager is gone takes the fallback path instead of
	// reaching a deleted scenario.
	scenario = nullptr;
}

AssetTexture* MY_ResourceManager::getTexture(const std::string& id) {
	return lookUp("texture", "Texture", id, Scenario::defaultTexture);
}

AssetAudio* MY_ResourceManager::getAudio(const std::string& id) {
	return lookUp("audio", "Audio", id, Scenario::defaultAudio);
}

AssetFont* MY_ResourceManager::getFont(const std::string& id) {
	return lookUp("font", "Font", id, Scenario::defaultFont);
}
