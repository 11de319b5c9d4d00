/*
 * Holds one rendered character's data, copied from a FreeType glyph slot. The first update creates
 * its texture and quad, and later updates refresh both in place. The glyph takes one reference on
 * each and gives both up when destroyed. Load and unload pass through to both, and each does so
 * only once per change of state.
 */
#include "ui/Glyph.h"

#include "ui/GlyphMesh.h"
#include "ui/GlyphTexture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

Glyph::Glyph(FT_GlyphSlot slot, char16_t character, bool antiAliased) : NodeResource(false), character(character) {
	updateFromSlot(slot, antiAliased);
}

Glyph::~Glyph() {
	// The mesh goes first: it releases its own reference on the texture. Either survives only
	// while a label still holds it.
	mesh->decrementAndDelete();
	texture->decrementAndDelete();
}

void Glyph::updateFromSlot(FT_GlyphSlot slot, bool antiAliased) {
	// Advance and metrics stay in FreeType's 1/64-pixel units, narrowed to 32-bit integers.
	advance = {static_cast<int>(slot->advance.x), static_cast<int>(slot->advance.y)};
	const FT_Glyph_Metrics& m = slot->metrics;
	metrics = {static_cast<std::int32_t>(m.width),        static_cast<std::int32_t>(m.height),
	           static_cast<std::int32_t>(m.horiBearingX), static_cast<std::int32_t>(m.horiBearingY),
	           static_cast<std::int32_t>(m.horiAdvance),  static_cast<std::int32_t>(m.vertBearingX),
	           static_cast<std::int32_t>(m.vertBearingY), static_cast<std::int32_t>(m.vertAdvance)};
	bitmapLeft = slot->bitmap_left;
	bitmapTop = slot->bitmap_top;

	if (texture != nullptr) {
		texture->refresh(slot->bitmap);
	} else {
		texture = new GlyphTexture(slot->bitmap);
		texture->incrementReferenceCount();
	}
	if (mesh != nullptr) {
		mesh->updateFromSlot(slot, antiAliased);
	} else {
		mesh = new GlyphMesh(slot, antiAliased);
		mesh->incrementReferenceCount();
		// The texture is created before the mesh, so the new quad can take it; the mesh then holds
		// its own reference alongside the glyph's.
		mesh->pushTexture2D(texture);
	}
}

void Glyph::load() {
	if (loaded) {
		return;
	}
	mesh->load();
	texture->load();
	NodeLoadable::load();
}

void Glyph::unload() {
	if (!loaded) {
		return;
	}
	mesh->unload();
	texture->unload();
	NodeLoadable::unload();
}
