#pragma once

#include "core/Node.h"

class MatrixStack;
class RenderOptions;

/// A node that draws. What `visible` suppresses is each implementation's choice. A node of a
/// game's own that makes GL calls itself calls `vesk::flushGlState()` (render/GlBindings.h)
/// first: that header says what such a node may leave behind.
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
