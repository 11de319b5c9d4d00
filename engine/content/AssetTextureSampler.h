#pragma once

#include "content/Asset.h"

class TextureSampler;

/// A named rectangle of a picture, read from a sampler definition file (".def") under
/// "assets/textures/"; the picture lies beside the definition. A definition that does not
/// parse gives no sampler (`texture` stays null), silently. Holds one reference on the
/// sampler, which is loaded at once.
class AssetTextureSampler final : public Asset {
public:
	AssetTextureSampler(const Json::Value& json, Scenario* scenario);
	~AssetTextureSampler() override;
	static AssetTextureSampler* create(const Json::Value& json, Scenario* scenario);

	void load() override;
	void unload() override;

	TextureSampler* texture = nullptr;
};
