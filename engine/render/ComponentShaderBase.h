#pragma once

#include "render/Shader.h"

#include <string>
#include <vector>

class ShaderComponent;

/// A shader whose GLSL is written at run time from an ordered list of components. The
/// order decides both the text and the order in which the components' colour modifiers
/// apply. The shader owns its components.
///
/// Build: construct, `addComponent` each part, `compileShader`, then `load`.
///
/// Uniforms reach the program by one protocol, so that a draw sends what it needs and no
/// more. Once per frame, before the scene draws, the frame loop's pass (`Shader::refreshAll`)
/// raises `lightsDirty` and cleans every loaded shader with no node; the first clean of the
/// frame that carries a light list sends the lights that changed (all of them to a newly
/// linked program). On each draw the mesh calls `clean` with itself, and the components send
/// what belongs to that draw: the matrices, the mesh's textures with their count, and the
/// depth offset. A component's own settings (tint, alpha, text colour) are sent when the program
/// holds another value: whether set through a setter or written into the public field, a
/// change reaches the program at the next draw. A full refresh, in which every component
/// sends everything at the next clean, follows `makeDirty`; loading and unloading make the
/// shader dirty, since a newly linked program holds no values at all.
class ComponentShaderBase : public Shader {
public:
	ComponentShaderBase();
	~ComponentShaderBase() override;

	/// Appends a component the shader takes ownership of; nothing else happens until the
	/// next `compileShader`.
	void addComponent(ShaderComponent* component);
	/// Generates both texts from the current components and takes them as sources.
	void compileShader();
	std::string buildVertexShader() const;
	std::string buildFragmentShader() const;

	/// Every component sends everything now.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	/// A full refresh when dirty, then each component's own `clean`.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;
	/// Raises `lightsDirty`.
	void startFrame() override;

	/// The program that draws many draws of one mesh at once: the same sources, with the
	/// vertex stage reading the MVP from an attribute (one value per instance, or per vertex
	/// of copies) instead of the uniform.
	/// Linked at the first call while `drawsInstanced`; 0 when it cannot be.
	GLuint instancedProgram();
	/// Sends the texture count to the instanced program when it holds another one.
	void setInstancedTextureCount(int count);

	/// Lights still have to be sent this frame; raised by the per-frame pass, lowered by
	/// the light upload.
	bool lightsDirty = true;
	/// The program holds the lights it was last sent. A newly linked one holds none, so its
	/// first upload sends every light, also those that have not changed since other
	/// programs got them.
	bool lightsSent = false;
	std::vector<ShaderComponent*> components;

	/// Where the instanced program reads each instance's MVP (four locations from here).
	static constexpr GLuint instanceMvpLocation = 4;

private:
	void deleteInstancedProgram();

	GLuint instancedProgramId = 0;
	GLint instancedTextureCountLocation = -1;
	int instancedTextureCount = 0;
};
