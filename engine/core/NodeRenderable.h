#pragma once

#include "core/Node.h"

class MatrixStack;
class RenderOptions;

/// A node that draws. What `visible` suppresses is each implementation's choice.
class NodeRenderable : public virtual Node {
public:
	NodeRenderable() {
		nodeType |= RENDERABLE;
		renderablePart = this;
	}
	virtual void setVisible(bool isVisible) { visible = isVisible; }
	virtual void render(MatrixStack* matrixStack, RenderOptions* renderOptions) = 0;

	bool visible = true;
};
