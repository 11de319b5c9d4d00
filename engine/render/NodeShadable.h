#pragma once

#include "core/Node.h"

class RenderOptions;
class Shader;

/// A node that carries its own shader and hands it to the meshes below it while it draws,
/// unless the render options force an override shader on everything.
class NodeShadable : public virtual Node {
public:
	NodeShadable();
	/// Releases the shader reference.
	~NodeShadable() override;

	/// Puts the shader to draw with into `renderOptions->shader`: the override if one is
	/// set, otherwise this node's own.
	virtual void applyShader(RenderOptions* renderOptions);

	/// A counted reference, or null.
	Shader* shader = nullptr;
};
