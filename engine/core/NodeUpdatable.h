#pragma once

#include "core/Node.h"

class Step;

/// A node that advances once per frame.
class NodeUpdatable : public virtual Node {
public:
	NodeUpdatable() {
		nodeType |= UPDATABLE;
		updatablePart = this;
	}
	virtual void update(Step* step) = 0;
};
