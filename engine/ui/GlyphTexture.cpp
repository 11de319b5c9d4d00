#include "ui/GlyphTexture.h"

#include "core/Engine.h"
#include "render/GlCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cstdlib>
#include <cstring>

GlyphTexture::GlyphTexture(const FT_Bitmap& bitmap) : Texture("", true, true, false) {
	name = "GlyphTexture";
	refresh(bitmap);
}

void GlyphTexture::refresh(const FT_Bitmap& bitmap) {
	unload();
	copyPixels(bitmap);
	load();
}

void GlyphTexture::copyPixels(const FT_Bitmap& bitmap) {
	unloadImageData();
	numChannels = 1;
	width = 0;
	height = 0;

	FT_Bitmap converted;
	FT_Bitmap_Init(&converted);
	const FT_Bitmap* source = &bitmap;
	int scale = 1;
	const bool empty = bitmap.rows == 0 || bitmap.width == 0;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && !empty) {
		if (vesk::freetypeLibrary == nullptr || FT_Bitmap_Convert(vesk::freetypeLibrary, &bitmap, &converted, 1) != 0 ||
		    converted.num_grays < 2) {
			// Nothing readable: the glyph shows nothing rather than garbage.
			source = nullptr;
		} else {
			source = &converted;
			// Converted values run from 0 to num_grays - 1 (0 and 1 for a monochrome bitmap).
			scale = 255 / (converted.num_grays - 1);
		}
	}

	// A broken font can report a size for a bitmap it never filled.
	if (source != nullptr && source->buffer == nullptr) {
		source = nullptr;
	}
	if (source != nullptr) {
		width = static_cast<int>(source->width);
		height = static_cast<int>(source->rows);
	}
	numPixels = width * height;
	numBytes = numPixels;
	// One byte more than needed, so an empty bitmap still has a buffer of its own.
	data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(numBytes) + 1));
	for (int row = 0; row < height; ++row) {
		// A negative pitch means the buffer holds the rows bottom first.
		const int pitch = source->pitch;
		const unsigned char* from =
		    pitch >= 0 ? source->buffer + row * pitch : source->buffer + (height - 1 - row) * -pitch;
		unsigned char* to = data + row * width;
		if (scale == 1) {
			std::memcpy(to, from, static_cast<std::size_t>(width));
		} else {
			for (int column = 0; column < width; ++column) {
				to[column] = static_cast<unsigned char>(from[column] * scale);
			}
		}
	}
	if (vesk::freetypeLibrary != nullptr) {
		FT_Bitmap_Done(vesk::freetypeLibrary, &converted);
	}
}

void GlyphTexture::bufferData() {
	// Glyph quads filter without mipmaps, so none are built: the first build for this format
	// would make the driver compile a program in the middle of play, when a score first
	// changes. One level keeps the texture complete should a mesh of a game's own ask for
	// mipmap filtering.
	Texture::bufferData();
	glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
}

GLint GlyphTexture::storageFormat() const {
	return GL_R8;
}
