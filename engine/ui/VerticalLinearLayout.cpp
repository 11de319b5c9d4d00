/*
 * Stacks children vertically: the contents height is the sum of the children's outer heights, and
 * `layoutChildren` places them upwards from the alignment origin, last child first, aligning each
 * on x by its own width.
 */
#include "ui/VerticalLinearLayout.h"

#include "core/Transform.h"

VerticalLinearLayout::VerticalLinearLayout(BulletWorld* world) : LinearLayout(world) {
}

float VerticalLinearLayout::getContentsHeight() {
	float sum = 0.0f;
	for (NodeUI* child : childNodes()) {
		sum += child->getHeight(true, true);
	}
	return sum;
}

void VerticalLinearLayout::layoutChildren() {
	const glm::vec3 origin = getAlignmentOrigin();
	float y = origin.y;
	if (verticalAlignment == MIDDLE) {
		// TOP hangs the stack below the origin: with a first child 20 high and a last one 30 high,
		// y starts at -50, the last child goes at -50 and the first at -20.
		y -= getContentsHeight() * 0.5f;
	} else if (verticalAlignment == TOP) {
		y -= getContentsHeight();
	}
	const std::vector<NodeUI*> children = childNodes();
	for (auto child = children.rbegin(); child != children.rend(); ++child) {
		float x = origin.x;
		if (horizontalAlignment == CENTER) {
			x -= (*child)->getWidth(true, true) * 0.5f;
		} else if (horizontalAlignment == RIGHT) {
			x -= (*child)->getWidth(true, true);
		}
		(*child)->firstParent()->translate(x, y, 0.0f, false);
		y += (*child)->getHeight(true, true);
	}
}
