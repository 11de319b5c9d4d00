#pragma once

#include "content/ResourceManager.h"

#include <string>

class AssetAudio;
class AssetFont;
class AssetTexture;
class Scenario;

/// The game's content: creates the scenario of "assets/scenario.json", registers it with the
/// engine's resource manager and loads everything, once, right after engine start-up.
/// Deleting it unloads and deletes all of it (the engine's defaults stay until shutdown).
/// The typed lookups never yield null: a missing id falls back to the engine's default.
class MY_ResourceManager final : public ResourceManager {
public:
	MY_ResourceManager();
	~MY_ResourceManager() override;

	static AssetTexture* getTexture(const std::string& id);
	static AssetAudio* getAudio(const std::string& id);
	static AssetFont* getFont(const std::string& id);

	/// The game's scenario, owned through `resources`; null while no manager exists.
	static Scenario* scenario;
};
