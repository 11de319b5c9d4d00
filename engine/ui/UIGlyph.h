#pragma once

#include "render/NodeShadable.h"
#include "ui/NodeUI.h"

class Glyph;
class GlyphMesh;

/// One laid-out character of a text label: a UI node as wide as the glyph's advance (and,
/// for horizontal text, 0 high, so its background never shows) whose contents are the
/// glyph's quad, drawn with the label's text shader with the pen at the node's origin.
///
/// Holds one reference on the glyph's mesh (dropped when the mesh leaves `contents` or
/// with the node) and one on the shader. The glyph itself stays with its font. Not
/// mouse-enabled; sizes are content sizes (`boxSizing` 0).
class UIGlyph final : public NodeUI, public NodeShadable {
public:
	UIGlyph(BulletWorld* world, Glyph* glyph, Shader* textShader, char16_t character);

	/// Shows another glyph (a pooled node is reused for a new character this way). A null
	/// glyph shows nothing and takes no room.
	void setGlyph(Glyph* glyph);
	/// Draws with the text shader, or with the render options' override shader.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	/// Also binds the mesh's vertex attributes again: a reloaded mesh has a new vertex array.
	void load() override;

	char16_t character;
	GlyphMesh* glyphMesh = nullptr;

private:
	void bindAttributes();
};
