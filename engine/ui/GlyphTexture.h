#pragma once

#include "render/Texture.h"

typedef struct FT_Bitmap_ FT_Bitmap;

/// The coverage bitmap of one rendered character as a one-channel (GL_R8) texture. It has no
/// file: its pixels are a copy of FreeType's bitmap, one byte per pixel, rows top first, and
/// they stay in memory so the texture can be rebuilt after an unload. Owned by its `Glyph`,
/// shared by reference count with the glyph's quad.
class GlyphTexture final : public Texture {
public:
	explicit GlyphTexture(const FT_Bitmap& bitmap);

	/// Replaces the pixels with the bitmap's and uploads them again.
	void refresh(const FT_Bitmap& bitmap);
	/// Sends the stored pixels into the existing GL storage.
	using Texture::refresh;

protected:
	/// Allocates the storage with a single level.
	void bufferData() override;
	/// One byte of coverage per pixel (`GL_R8`).
	GLint storageFormat() const override;

private:
	/// Copies the bitmap as 8-bit coverage. Rows are copied one by one with the bitmap's pitch,
	/// and 1-, 2- and 4-bit bitmaps (bitmap-strike fonts) are widened to 0-255 first, so no
	/// bitmap layout can make the copy read past FreeType's buffer.
	void copyPixels(const FT_Bitmap& bitmap);
};
