/*
 * Builds the vertex and fragment texts by joining each component's declarations and body pieces in
 * list order, and passes uniform setup, cleaning, loading and unloading on to the components.
 * Loading decides whether every component allows instancing; if so, instancedProgram later links a
 * second program from the same texts with the MVP uniform turned into a vertex attribute. The
 * destructor sends held draws, deletes that program and then deletes every owned component.
 */
#include "render/ComponentShaderBase.h"

#include "core/Log.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/ShaderComponent.h"
#include "render/ShaderComponents.h"

#include <string>

ComponentShaderBase::ComponentShaderBase() = default;

ComponentShaderBase::~ComponentShaderBase() {
	// A held draw of this shader goes out while the shader is still whole.
	vesk::sendHeldDrawsFirst();
	if (loaded) {
		deleteInstancedProgram();
	}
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
	// Component declarations follow the fixed inputs and outputs, and component statements follow
	// the four pass-through assignments, so they can read or reassign them.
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
	// outColor starts as opaque white; each component's colour modifier then applies in list
	// order.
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
	// The flag is lowered once the components are marked, so one makeDirty causes one full
	// refresh.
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
	// A failed link leaves loaded false, and then no component is loaded.
	Shader::load();
	if (!loaded) {
		return;
	}
	// A newly linked program holds no lights.
	lightsSent = false;
	// An empty shader never draws instanced; otherwise one component that is not instanceable
	// turns instancing off for the whole shader.
	drawsInstanced = !components.empty();
	for (ShaderComponent* component : components) {
		component->load();
		drawsInstanced = drawsInstanced && component->instanceable();
	}
	// Keeps the stored sources in step with the components for the next load.
	compileShader();
}

void ComponentShaderBase::unload() {
	if (!loaded) {
		return;
	}
	// Components first, then the instanced program, then the base program.
	for (ShaderComponent* component : components) {
		component->unload();
	}
	deleteInstancedProgram();
	drawsInstanced = false;
	Shader::unload();
	makeDirty();
	for (ShaderComponent* component : components) {
		component->dirty = true;
	}
}

void ComponentShaderBase::startFrame() {
	lightsDirty = true;
}

GLuint ComponentShaderBase::instancedProgram() {
	// A linked program is reused; while drawsInstanced is off this returns 0, and each failure
	// below lowers it, so a failing link is tried once per load.
	if (instancedProgramId != 0 || !drawsInstanced) {
		return instancedProgramId;
	}
	// Only the declaration changes: the vertex stage computes gl_Position with the very same
	// arithmetic, so an instance lands on exactly the pixels and depths of a draw of its own.
	std::string vertexText = buildVertexShader();
	const std::string uniformMvp = "uniform mat4 MVP;\n";
	// Only the exact text "uniform mat4 MVP;\n" is replaced; a shader whose components declare the
	// MVP otherwise cannot be instanced.
	const std::size_t at = vertexText.find(uniformMvp);
	if (at == std::string::npos) {
		drawsInstanced = false;
		return 0;
	}
	vertexText.replace(at, uniformMvp.size(), "in mat4 MVP;\n");
	std::string failure;
	// The MVP attribute is bound to instanceMvpLocation, and a mat4 attribute takes four
	// consecutive locations, 4 to 7.
	const GLuint program = buildProgram({{GL_VERTEX_SHADER, vertexText}, {GL_FRAGMENT_SHADER, buildFragmentShader()}},
	                                    {{instanceMvpLocation, "MVP"}}, failure);
	if (program == 0) {
		// Drawing goes on one draw at a time, as it would without instancing.
		Log::warn("Instanced variant of a component shader could not be linked");
		drawsInstanced = false;
		return 0;
	}
	instancedProgramId = program;
	// Made current to set its sampler uniforms: sampler i reads texture unit i.
	vesk::useProgram(program);
	for (int i = 0; i < ShaderComponentTexture::maxTextures; ++i) {
		const GLint sampler =
		    glCheck(glGetUniformLocation(program, ("textureSampler[" + std::to_string(i) + "]").c_str()));
		if (sampler != -1) {
			glCheck(glUniform1i(sampler, i));
		}
	}
	// -1 when the program has no numTextures uniform; setInstancedTextureCount then sends nothing.
	instancedTextureCountLocation = glCheck(glGetUniformLocation(program, "numTextures"));
	// 0 matches the value a newly linked program gives its uniforms, so a count of 0 need not be
	// sent.
	instancedTextureCount = 0;
	return program;
}

void ComponentShaderBase::setInstancedTextureCount(int count) {
	if (count != instancedTextureCount && instancedTextureCountLocation != -1) {
		glCheck(glUniform1i(instancedTextureCountLocation, count));
		instancedTextureCount = count;
	}
}

void ComponentShaderBase::deleteInstancedProgram() {
	if (instancedProgramId != 0) {
		glCheck(glDeleteProgram(instancedProgramId));
		// The location is reset with the name, so a later program's count is looked up afresh.
		vesk::forgetProgram(instancedProgramId);
		instancedProgramId = 0;
		instancedTextureCountLocation = -1;
	}
}
