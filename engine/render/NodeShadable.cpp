/*
 * Marks a node as shadable, frees its shader reference when destroyed, and picks the override or
 * its own shader while drawing.
 */
#include "render/NodeShadable.h"

#include "core/RenderOptions.h"
#include "render/Shader.h"

NodeShadable::NodeShadable() {
	nodeType |= SHADABLE;
	shadablePart = this;
}

NodeShadable::~NodeShadable() {
	if (shader != nullptr) {
		shader->decrementAndDelete();
		shader = nullptr;
	}
}

void NodeShadable::applyShader(RenderOptions* renderOptions) {
	renderOptions->shader = renderOptions->overrideShader != nullptr ? renderOptions->overrideShader : shader;
}
