/*
 * Ties one rectangle (u, v, width, height) to a texture it holds a reference on, and builds such
 * samplers from JSON definition text. Loading and unloading the sampler go to the texture first,
 * then update the sampler's own state.
 */
#include "render/TextureSampler.h"

#include "core/JsonMembers.h"
#include "core/JsonText.h"
#include "render/Texture.h"

#include <json/json.h>

#include <memory>

TextureSampler::TextureSampler(Texture* texture, float u, float v, float width, float height)
    : NodeResource(true), texture(texture), width(width), height(height), u(u), v(v) {
	texture->incrementReferenceCount();
}

TextureSampler::~TextureSampler() {
	texture->decrementAndDelete();
}

TextureSampler* TextureSampler::fromDefinition(const std::string& definitionPath, const std::string& definitionText) {
	Json::Value root;
	std::string errors;
	const bool parsed = vesk::parseJson(definitionText, root, errors);
	if (!parsed || !root.isObject()) {
		return nullptr;
	}
	// These defaults stay for any key that is absent or null, while a key holding a non-number
	// rejects the whole definition.
	float values[4] = {0.0f, 0.0f, 256.0f, 256.0f};
	const char* keys[4] = {"u", "v", "w", "h"};
	for (int i = 0; i < 4; ++i) {
		const Json::Value& value = vesk::memberOf(root, keys[i]);
		if (value.isNull()) {
			continue;
		}
		if (!value.isNumeric()) {
			return nullptr;
		}
		values[i] = value.asFloat();
	}
	const Json::Value& image = vesk::memberOf(root, "t");
	if (!image.isNull() && !image.isString()) {
		return nullptr;
	}
	const std::string file = image.isString() ? image.asString() : "assets/engine basics/img_tindle.jpg";
	const std::size_t slash = definitionPath.find_last_of("/\\");
	// A path with no slash resolves the image against ".", so "a.def" with t "b.png" gives
	// "./b.png".
	const std::string folder = slash == std::string::npos ? "." : definitionPath.substr(0, slash);
	auto* texture = new Texture(folder + "/" + file, true, true, true);
	return new TextureSampler(texture, values[0], values[1], values[2], values[3]);
}

void TextureSampler::load() {
	texture->load();
	NodeResource::load();
}

void TextureSampler::unload() {
	texture->unload();
	NodeResource::unload();
}
