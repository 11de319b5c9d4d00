#pragma once

#include "render/QuadMesh.h"

typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;

/// The quad that shows one glyph's bitmap, in pixels with y up and the pen on the baseline
/// at the origin: corners top-left, top-right, bottom-right, bottom-left, texture
/// coordinates (0, 0), (1, 0), (1, 1), (0, 1). Edges clamp so neighbouring texels never bleed
/// in; anti-aliased fonts filter linearly, others stay pixel-sharp. Owned by its `Glyph` and
/// shared by reference count with the labels that show it; holds one reference on the
/// glyph's texture.
class GlyphMesh final : public QuadMesh {
public:
	GlyphMesh(FT_GlyphSlot slot, bool antiAliased);

	/// Places the corners around the slot's bitmap and picks the filter.
	void updateFromSlot(FT_GlyphSlot slot, bool antiAliased);
};
