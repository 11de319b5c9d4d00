#pragma once

#include "content/Asset.h"

class Font;

/// A TrueType/OpenType font under "assets/fonts/". "size" is a number with its unit: "12px"
/// (pixels), "5%" (of the window height) or two unit letters such as "14pt" (points), in any
/// letter case; "5%" when missing. Owns the font; text labels use it without a reference.
class AssetFont final : public Asset {
public:
	AssetFont(const Json::Value& json, Scenario* scenario);
	~AssetFont() override;
	static AssetFont* create(const Json::Value& json, Scenario* scenario);

	void load() override;
	void unload() override;

	Font* font;
};
