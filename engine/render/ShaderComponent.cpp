#include "render/ShaderComponent.h"

#include "render/ComponentShaderBase.h"
#include "render/GlCheck.h"

ShaderComponent::ShaderComponent(ComponentShaderBase* shader) : shader(shader) {
}

void ShaderComponent::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	if (dirty) {
		configureUniforms(matrixStack, renderOptions, node);
		dirty = false;
	}
}

int ShaderComponent::uniformLocation(const char* uniformName) const {
	return glCheck(glGetUniformLocation(shader->programId, uniformName));
}
