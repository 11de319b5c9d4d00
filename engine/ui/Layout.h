#pragma once

#include "ui/NodeUI.h"

/// A UI node that places its children itself, whenever its layout is dirty, just before it
/// measures itself. Transparent and not mouse-enabled; children keep their own mouse input.
class Layout : public NodeUI {
public:
	explicit Layout(BulletWorld* world);

	/// Positions the children's wrapping transforms inside the content box.
	virtual void layoutChildren() = 0;
	void update(Step* step) override;
};
