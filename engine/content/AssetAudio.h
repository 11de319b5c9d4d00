#pragma once

#include "content/Asset.h"

class OpenAL_Sound;

/// A sound under "assets/audio/": a simple sound holding the whole file, or with "stream"
/// a stream fed in chunks (music). Its gain category is "category" ("other" by default).
/// Owns the sound; players use it without taking a reference.
class AssetAudio final : public Asset {
public:
	AssetAudio(const Json::Value& json, Scenario* scenario);
	~AssetAudio() override;
	static AssetAudio* create(const Json::Value& json, Scenario* scenario);

	void load() override;
	void unload() override;

	OpenAL_Sound* sound;
};
