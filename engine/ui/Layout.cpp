#include "ui/Layout.h"

Layout::Layout(BulletWorld* world) : NodeUI(world, false) {
	backgroundColour = glm::vec4(-1.0f, -1.0f, -1.0f, 0.0f);
	textureDirty = true;
}

void Layout::update(Step* step) {
	// Placed with the children's sizes of this moment, before they update themselves. A size
	// measured from the contents is taken first, so that right, centre, top and middle
	// alignments line up against the box the layout is about to have.
	if (layoutDirty) {
		if (width.type == UIUnit::AUTO) {
			width.measuredSize = getContentsWidth();
		}
		if (height.type == UIUnit::AUTO) {
			height.measuredSize = getContentsHeight();
		}
		layoutChildren();
	}
	NodeUI::update(step);
}
