#include "ui/UIGlyph.h"

#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/Shader.h"
#include "ui/Glyph.h"
#include "ui/GlyphMesh.h"

UIGlyph::UIGlyph(BulletWorld* world, Glyph* glyph, Shader* textShader, char16_t character)
    : NodeUI(world, false), character(character) {
	shader = textShader;
	if (shader != nullptr) {
		shader->incrementReferenceCount();
	}
	setGlyph(glyph);
	boxSizing = 0;
	setMouseEnabled(false);
}

void UIGlyph::setGlyph(Glyph* glyph) {
	GlyphMesh* mesh = glyph != nullptr ? glyph->mesh : nullptr;
	if (mesh != glyphMesh) {
		// Taken before the old one is released, in case the old reference is the last one.
		if (mesh != nullptr) {
			mesh->incrementReferenceCount();
			contents->addChild(mesh, false);
		}
		if (glyphMesh != nullptr) {
			contents->removeChild(glyphMesh);
			glyphMesh->decrementAndDelete();
		}
		glyphMesh = mesh;
	}
	// Whole pixels, so that the glyphs of a line stand on the pixel grid.
	setPixelWidth(glyph != nullptr ? static_cast<float>(glyph->advance.x / 64) : 0.0f);
	setPixelHeight(glyph != nullptr ? static_cast<float>(glyph->advance.y / 64) : 0.0f);
	bindAttributes();
}

void UIGlyph::bindAttributes() {
	if (glyphMesh == nullptr || shader == nullptr) {
		return;
	}
	// The mesh may have been unloaded by another label of the same font: attributes bound
	// to a vertex array that is about to be replaced would be lost.
	glyphMesh->load();
	shader->load();
	glyphMesh->configureDefaultVertexAttributes(shader);
}

void UIGlyph::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	Shader* previous = renderOptions->shader;
	applyShader(renderOptions);
	NodeUI::render(matrixStack, renderOptions);
	renderOptions->shader = previous;
}

void UIGlyph::load() {
	NodeUI::load();
	bindAttributes();
}
