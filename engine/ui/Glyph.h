#pragma once

#include "core/NodeResource.h"

#include <glm/vec2.hpp>

#include <cstdint>

class GlyphMesh;
class GlyphTexture;
typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;

/// FreeType's metrics of a rendered glyph, each in 1/64 pixel.
struct GlyphMetrics {
	std::int32_t width = 0;
	std::int32_t height = 0;
	std::int32_t horiBearingX = 0;
	std::int32_t horiBearingY = 0;
	std::int32_t horiAdvance = 0;
	std::int32_t vertBearingX = 0;
	std::int32_t vertBearingY = 0;
	std::int32_t vertAdvance = 0;
};

/// One character of a font at the font's current size: its metrics, its coverage bitmap as
/// a texture and the quad that shows it. The font owns its glyphs and keeps them for its whole
/// life; re-rendering (`updateFromSlot`) changes them in place, so pointers held by labels stay
/// valid. The glyph holds one reference on its mesh and one on its texture.
class Glyph final : public NodeResource {
public:
	Glyph(FT_GlyphSlot slot, char16_t character, bool antiAliased);
	~Glyph() override;

	/// Takes the metrics, bitmap and quad from a slot that has just rendered this character.
	void updateFromSlot(FT_GlyphSlot slot, bool antiAliased);
	void load() override;
	void unload() override;

	GlyphMesh* mesh = nullptr;
	GlyphTexture* texture = nullptr;
	/// Pixels from the baseline up to the bitmap's top row.
	int bitmapTop = 0;
	/// Pixels from the pen to the bitmap's left column.
	int bitmapLeft = 0;
	/// Pen movement after this glyph, in 1/64 pixel.
	glm::ivec2 advance{0, 0};
	GlyphMetrics metrics;
	char16_t character;

	Glyph(const Glyph&) = delete;
	Glyph& operator=(const Glyph&) = delete;
};
