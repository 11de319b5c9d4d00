#pragma once

#include "content/Asset.h"

class Texture;

/// A picture under "assets/textures/": a texture that keeps its decoded pixels, or a
/// nine-sliced one when "nineSliced" is set. Owns the texture (not auto-released; whoever draws
/// it takes a counted reference, and the asset deletes it).
class AssetTexture final : public Asset {
public:
	AssetTexture(const Json::Value& json, Scenario* scenario);
	~AssetTexture() override;
	static AssetTexture* create(const Json::Value& json, Scenario* scenario);

	void load() override;
	void unload() override;

	Texture* texture;
};
