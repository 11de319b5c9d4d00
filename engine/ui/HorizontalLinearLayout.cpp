/*
 * Places children left to right in their order. The row starts at the alignment origin, moved left
 * by the full contents width for centre or right alignment, and each child is aligned vertically
 * on its own.
 */
#include "ui/HorizontalLinearLayout.h"

#include "core/Transform.h"

HorizontalLinearLayout::HorizontalLinearLayout(BulletWorld* world) : LinearLayout(world) {
}

float HorizontalLinearLayout::getContentsWidth() {
	float sum = 0.0f;
	for (NodeUI* child : childNodes()) {
		sum += child->getWidth(true, true);
	}
	return sum;
}

void HorizontalLinearLayout::layoutChildren() {
	const glm::vec3 origin = getAlignmentOrigin();
	float x = origin.x;
	if (horizontalAlignment == CENTER) {
		x -= getContentsWidth() * 0.5f;
	} else if (horizontalAlignment == RIGHT) {
		x -= getContentsWidth();
	}
	for (NodeUI* child : childNodes()) {
		float y = origin.y;
		if (verticalAlignment == MIDDLE) {
			y -= child->getHeight(true, true) * 0.5f;
		} else if (verticalAlignment == TOP) {
			y -= child->getHeight(true, true);
		}
		// Each child is moved through its wrapping transform, by an absolute translation.
		child->firstParent()->translate(x, y, 0.0f, false);
		x += child->getWidth(true, true);
	}
}
