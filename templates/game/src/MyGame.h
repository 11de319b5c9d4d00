#pragma once
// The game: its assets (the scenario file), its scenes ("title" and "play") and the keys every
// scene shares.
#include "core/Game.h"

#include <memory>
#include <string>

class AssetAudio;
class AssetFont;
class AssetTexture;
class GameAssets;

// guide:game-class
class MyGame final : public Game {
public:
	MyGame();
	~MyGame() override;

	/// No splash scenes: the game opens on its title.
	void addSplashes() override {}

	/// The assets of "assets/scenario.json", by id; an id the scenario lacks is a warning and
	/// gives the engine's default asset of that type, so these never return null.
	AssetTexture* texture(const std::string& id) const;
	AssetAudio* audio(const std::string& id) const;
	AssetFont* font(const std::string& id) const;

private:
	/// Loaded before the first scene is built (the scenes look their assets up), deleted
	/// after the last scene is gone.
	std::unique_ptr<GameAssets> assets;
};
// guide:end
