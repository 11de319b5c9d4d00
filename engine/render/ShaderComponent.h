#pragma once

#include "core/NodeLoadable.h"

#include <string>

class ComponentShaderBase;
class MatrixStack;
class NodeRenderable;
class RenderOptions;

/// One ingredient of a generated shader. It contributes up to five pieces of GLSL
/// (declarations for each stage, statements for each `main`, and a statement that modifies
/// the final colour; a piece it does not override is empty) and sends its own uniforms by the
/// protocol `ComponentShaderBase` describes. Declarations are guarded by
/// `#define SHADER_COMPONENT_...` names so components can share them.
///
/// Owned by its `ComponentShaderBase`; uniform locations are looked up in the owner's
/// program when the component loads and forgotten when it unloads.
class ShaderComponent : public NodeLoadable {
public:
	explicit ShaderComponent(ComponentShaderBase* shader);

	virtual std::string getVertexVariablesString() { return {}; }
	virtual std::string getFragmentVariablesString() { return {}; }
	virtual std::string getVertexBodyString() { return {}; }
	virtual std::string getFragmentBodyString() { return {}; }
	virtual std::string getOutColorMod() { return {}; }
	/// Sends every uniform of the component now. The node is the mesh being drawn, or null in
	/// the per-frame pass.
	virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) = 0;
	/// Sends what the program does not hold yet. By default that is everything while `dirty`
	/// and nothing after; components with uniforms of the drawn mesh send those at every draw.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);
	/// Draws of one mesh can share this component's uniforms: everything it sends is the same
	/// for each of them, the MVP aside. Asked once the component has loaded.
	virtual bool instanceable() const { return false; }

	ComponentShaderBase* shader;
	/// The program does not hold this component's values: set at construction, by a full
	/// refresh of the owner and by a setter that changes a value.
	bool dirty = true;

protected:
	/// `clean` for uniforms that belong to the drawn mesh or to the draw itself: sent at every
	/// draw, and not in the per-frame pass, which draws nothing.
	void cleanPerDraw(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);
	/// The location of a uniform in the owner's program (-1 when the program lacks it).
	int uniformLocation(const std::string& uniformName) const;
};
