#pragma once

#include "core/NodeLoadable.h"

#include <string>

class ComponentShaderBase;
class MatrixStack;
class NodeRenderable;
class RenderOptions;

/// One ingredient of a generated shader. It contributes five pieces of GLSL (declarations
/// for each stage, statements for each `main`, and a statement that modifies the final
/// colour) and sends its own uniforms before draws. Declarations are guarded by
/// `#define SHADER_COMPONENT_...` names so components can share them.
///
/// Owned by its `ComponentShaderBase`; uniform locations are looked up in the owner's
/// program when the component loads and forgotten when it unloads.
class ShaderComponent : public NodeLoadable {
public:
	explicit ShaderComponent(ComponentShaderBase* shader);

	virtual std::string getVertexVariablesString() = 0;
	virtual std::string getFragmentVariablesString() = 0;
	virtual std::string getVertexBodyString() = 0;
	virtual std::string getFragmentBodyString() = 0;
	virtual std::string getOutColorMod() = 0;
	/// The node is the mesh being drawn, or null in the per-frame pass.
	virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) = 0;
	/// Sends the uniforms when dirty.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);

	ComponentShaderBase* shader;
	bool dirty = true;

protected:
	/// The location of a uniform in the owner's program (-1 when the program lacks it).
	int uniformLocation(const char* uniformName) const;
};
