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

int ShaderComponent::uniformLocation(const char* uniformName) const {
	return glGetUniformLocation(shader->programId, uniformName);
}
