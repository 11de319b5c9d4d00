/*
 * Picks the texture class from the entry's flags in the constructor, then forwards load and unload
 * to it; the loaded check turns a repeated call into nothing.
 */
#include "content/AssetTexture.h"

#include "core/JsonMembers.h"
#include "render/Texture.h"
#include "render/Texture_NineSliced.h"

AssetTexture::AssetTexture(const Json::Value& json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path = resolveSource(json, "assets/textures/", "NO_TEXTURE",
	                                       "Loaded texture without a src: Tindle substitution in effect.",
	                                       "assets/engine basics/img_tindle.jpg");
	// Mipmaps are on unless the entry sets this flag to false.
	const bool generateMipmaps = vesk::boolMember(json, "generateMipmaps", true);
	if (vesk::boolMember(json, "nineSliced", false)) {
		texture = new Texture_NineSliced(path, false, generateMipmaps);
	} else {
		texture = new Texture(path, true, false, generateMipmaps);
	}
}

// Deleted outright, not by count, so no holder may still use the texture once the asset goes.
AssetTexture::~AssetTexture() {
	delete texture;
}

AssetTexture* AssetTexture::create(const Json::Value& json, Scenario* scenario) {
	return new AssetTexture(json, scenario);
}

void AssetTexture::load() {
	if (loaded) {
		return;
	}
	texture->load();
	NodeLoadable::load();
}

void AssetTexture::unload() {
	if (!loaded) {
		return;
	}
	texture->unload();
	NodeLoadable::unload();
}
