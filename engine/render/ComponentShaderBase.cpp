#include "render/ComponentShaderBase.h"

#include "render/ShaderComponent.h"

ComponentShaderBase::ComponentShaderBase() = default;

ComponentShaderBase::~ComponentShaderBase() {
	while (!components.empty()) {
		delete components.back();
		components.pop_back();
	}
}

void ComponentShaderBase::addComponent(ShaderComponent* component) {
	components.push_back(component);
}

void ComponentShaderBase::compileShader() {
	setSources(buildVertexShader(), buildFragmentShader());
	isCompiled = true;
}

std::string ComponentShaderBase::buildVertexShader() const {
	std::string text = "#version 150\n"
	                   "in vec3 aVertexPosition;\n"
	                   "in vec3 aVertexNormals;\n"
	                   "in vec4 aVertexColor;\n"
	                   "in vec2 aVertexUVs;\n"
	                   "out vec3 fragVert;\n"
	                   "out vec3 fragNormal;\n"
	                   "out vec4 fragColor;\n"
	                   "out vec2 fragUV;\n";
	for (ShaderComponent* component : components) {
		text += component->getVertexVariablesString();
	}
	text += "void main(){\n"
	        "\tfragVert= aVertexPosition;\n"
	        "\tfragNormal = aVertexNormals;\n"
	        "\tfragColor= aVertexColor;\n"
	        "\tfragUV = aVertexUVs;\n";
	for (ShaderComponent* component : components) {
		text += component->getVertexBodyString();
	}
	return text + "}";
}

std::string ComponentShaderBase::buildFragmentShader() const {
	std::string text = "#version 150\n"
	                   "in vec3 fragVert;\n"
	                   "in vec3 fragNormal;\n"
	                   "in vec4 fragColor;\n"
	                   "in vec2 fragUV;\n"
	                   "out vec4 outColor;\n";
	for (ShaderComponent* component : components) {
		text += component->getFragmentVariablesString();
	}
	text += "void main(){\n"
	        "vec4 modFrag = fragColor;\n";
	for (ShaderComponent* component : components) {
		text += component->getFragmentBodyString();
	}
	text += "outColor = vec4(1);\n";
	for (ShaderComponent* component : components) {
		text += component->getOutColorMod();
	}
	return text + "}";
}

void ComponentShaderBase::configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions,
                                            NodeRenderable* node) {
	for (ShaderComponent* component : components) {
		component->configureUniforms(matrixStack, renderOptions, node);
	}
}

void ComponentShaderBase::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	if (isDirty) {
		// Each component then sends everything in its clean below, once.
		for (ShaderComponent* component : components) {
			component->dirty = true;
		}
		isDirty = false;
	}
	for (ShaderComponent* component : components) {
		component->clean(matrixStack, renderOptions, node);
	}
}

void ComponentShaderBase::load() {
	if (loaded) {
		return;
	}
	Shader::load();
	if (!loaded) {
		return;
	}
	lightsSent = false;
	for (ShaderComponent* component : components) {
		component->load();
	}
	// Keeps the stored sources in step with the components for the next load.
	compileShader();
}

void ComponentShaderBase::unload() {
	if (!loaded) {
		return;
	}
	for (ShaderComponent* component : components) {
		component->unload();
	}
	Shader::unload();
	makeDirty();
	for (ShaderComponent* component : components) {
		component->dirty = true;
	}
}
