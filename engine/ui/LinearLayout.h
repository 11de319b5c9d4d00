#pragma once

#include "ui/Layout.h"

#include <glm/vec3.hpp>

/// A layout that lines its children up in one direction (see the horizontal and vertical
/// kinds) and aligns the line inside its content box. It measures itself from its contents
/// unless a size is set. Nothing wraps and nothing is clipped: children that do not fit
/// reach past the box.
class LinearLayout : public Layout {
public:
	enum HorizontalAlignment : int {
		LEFT = 0,
		CENTER = 1,
		RIGHT = 2,
	};
	enum VerticalAlignment : int {
		BOTTOM = 0,
		MIDDLE = 1,
		TOP = 2,
	};

	explicit LinearLayout(BulletWorld* world);

	/// The content-box point the alignment lines up against: its left, centre or right and
	/// its bottom, middle or top.
	glm::vec3 getAlignmentOrigin();

	/// Takes effect at the next placement (after `invalidateLayout`).
	int horizontalAlignment = LEFT;
	int verticalAlignment = BOTTOM;
};
