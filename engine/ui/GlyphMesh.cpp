/*
 * Builds the four-corner quad for one glyph bitmap. Corner order, normals and texture coordinates
 * come from a shared plane mesh, and each update moves only the positions onto the bitmap's pixel
 * bounds.
 */
#include "ui/GlyphMesh.h"

#include "render/MeshFactory.h"

#include <ft2build.h>
#include FT_FREETYPE_H

GlyphMesh::GlyphMesh(FT_GlyphSlot slot, bool antiAliased) : QuadMesh(true) {
	// The unit plane gives the corners their order, texture coordinates and normals.
	QuadMesh* plane = MeshFactory::getPlaneMesh(0.5f, 0.5f, true);
	for (const Vertex& corner : plane->vertices) {
		pushVert(corner);
	}
	plane->decrementAndDelete();
	uvEdgeMode = GL_CLAMP_TO_EDGE;
	updateFromSlot(slot, antiAliased);
}

void GlyphMesh::updateFromSlot(FT_GlyphSlot slot, bool antiAliased) {
	const auto left = static_cast<float>(slot->bitmap_left);
	const auto top = static_cast<float>(slot->bitmap_top);
	const auto right = left + static_cast<float>(slot->bitmap.width);
	// Example: a bitmap_left of 1, a bitmap_top of 10, a width of 6 and 12 rows span x from 1 to 7
	// and y from 10 down to -2.
	const auto bottom = top - static_cast<float>(slot->bitmap.rows);
	const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
	for (std::size_t i = 0; i < 4; ++i) {
		vertices[i].x = corners[i][0];
		vertices[i].y = corners[i][1];
	}
	dirty = true;
	scaleModeMag = antiAliased ? GL_LINEAR : GL_NEAREST;
	scaleModeMin = antiAliased ? GL_LINEAR : GL_NEAREST;
}
