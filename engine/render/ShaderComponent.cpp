/*
 * Gives components two ways to send their uniforms. `clean` sends once per raised `dirty` flag and
 * then clears it. `cleanPerDraw` sends for every drawn node, whatever `dirty` says. Locations
 * resolve through the owning shader's program.
 */
#include "render/ShaderComponent.h"

#include "render/ComponentShaderBase.h"

ShaderComponent::ShaderComponent(ComponentShaderBase* shader) : shader(shader) {
}

void ShaderComponent::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	if (dirty) {
		configureUniforms(matrixStack, renderOptions, node);
		dirty = false;
	}
}

void ShaderComponent::cleanPerDraw(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	if (node != nullptr) {
		configureUniforms(matrixStack, renderOptions, node);
		dirty = false;
	}
}

int ShaderComponent::uniformLocation(const std::string& uniformName) const {
	return shader->uniformLocation(uniformName);
}
