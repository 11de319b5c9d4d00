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

	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	/// Lights still have to be sent this frame; raised by the per-frame pass, lowered by
	/// the light upload.
	bool lightsDirty = true;
	/// The program holds the lights it was last sent. A newly linked one holds none, so its
	/// first upload sends every light, also those that have not changed since other
	/// programs got them.
	bool lightsSent = false;
	std::vector<ShaderComponent*> components;
};
