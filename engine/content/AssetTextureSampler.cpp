#include "content/AssetTextureSampler.h"

#include "core/Files.h"
#include "render/TextureSampler.h"

AssetTextureSampler::AssetTextureSampler(const Json::Value& json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path = resolveSource(json, "assets/textures/", "NO_TEXTURE",
	                                       "Could not parse texture sampler definition, using tindle default",
	                                       "assets/engine basics/img_tindle.jpg.def");
	texture = TextureSampler::fromDefinition(path, vesk::readFile(path));
	if (texture == nullptr) {
		return;
	}
	texture->incrementReferenceCount();
	try {
		texture->load();
	} catch (...) {
		// A picture that cannot be decoded stops the program from inside this constructor, so
		// the destructor never runs: the sampler (and with it its texture) is released here.
		texture->decrementAndDelete();
		texture = nullptr;
		throw;
	}
}

AssetTextureSampler::~AssetTextureSampler() {
	if (texture != nullptr) {
		texture->decrementAndDelete();
	}
}

AssetTextureSampler* AssetTextureSampler::create(const Json::Value& json, Scenario* scenario) {
	return new AssetTextureSampler(json, scenario);
}

void AssetTextureSampler::load() {
	if (loaded) {
		return;
	}
	if (texture != nullptr) {
		texture->load();
	}
	NodeLoadable::load();
}

void AssetTextureSampler::unload() {
	if (!loaded) {
		return;
	}
	if (texture != nullptr) {
		texture->unload();
	}
	NodeLoadable::unload();
}
