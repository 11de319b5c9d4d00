#include "MyGame.h"

#include "TitleScene.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "content/ResourceManager.h"
#include "content/Scenario.h"
#include "core/Log.h"

// guide:assets
/// The game's content. Registering the scenario with the engine's resource manager lets the
/// engine unload and reload it when the window is remade (F11, full screen).
class GameAssets final : public ResourceManager {
public:
	GameAssets() {
		scenario = new Scenario("assets/scenario.json");
		resources.push_back(scenario);
		load();
	}
	~GameAssets() override {
		unload();
		destruct();
	}

	/// The asset of that type and id as its class, or the engine's default after a warning.
	template <typename T> T* get(const char* type, const std::string& id, T* fallback) const {
		if (T* asset = dynamic_cast<T*>(scenario->getAsset(type, id))) {
			return asset;
		}
		return fallback;
	}

	/// Owned by the resource manager's list.
	Scenario* scenario;
};
// guide:end

// guide:game-constructor
MyGame::MyGame() : Game("title", nullptr, true), assets(std::make_unique<GameAssets>()) {
	// The first scene is made here, once the game's own members exist; `init` starts with the
	// scene the table holds under "title". The table owns its scenes.
	scenes["title"] = new TitleScene(this);
}

MyGame::~MyGame() {
	// The scenes use the assets: they go first, then the assets.
	for (auto& [key, scene] : scenes) {
		delete scene;
	}
	scenes.clear();
}
// guide:end

AssetTexture* MyGame::texture(const std::string& id) const {
	return assets->get("texture", id, Scenario::defaultTexture);
}

AssetAudio* MyGame::audio(const std::string& id) const {
	return assets->get("audio", id, Scenario::defaultAudio);
}

AssetFont* MyGame::font(const std::string& id) const {
	return assets->get("font", id, Scenario::defaultFont);
}
