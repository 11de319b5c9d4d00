#pragma once

#include "core/NodeResource.h"

#include <string>

class Texture;

/// A named rectangle of a texture: its position (u, v) and size in the texture, as a
/// definition file gives them; how they become texture coordinates is the user's choice.
/// Holds one reference on its texture and releases itself when its last holder lets go.
class TextureSampler final : public NodeResource {
public:
	TextureSampler(Texture* texture, float u, float v, float width, float height);
	~TextureSampler() override;

	/// A sampler over a new texture, from the text of a definition file (".def"): a JSON
	/// object with the numbers "u", "v" (default 0), "w", "h" (default 256) and "t", the
	/// image file relative to the definition's folder. Null when the text does not parse
	/// as such an object. The sampler is not loaded yet.
	static TextureSampler* fromDefinition(const std::string& definitionPath, const std::string& definitionText);

	void load() override;
	void unload() override;

	Texture* texture;
	float width;
	float height;
	float u;
	float v;
};
