#pragma once

#include "ui/LinearLayout.h"

/// Children stacked upwards from the last added, so the first child is on top; its
/// measured height is the sum of theirs.
class VerticalLinearLayout : public LinearLayout {
public:
	explicit VerticalLinearLayout(BulletWorld* world);

	/// The sum of the children's outer heights.
	float getContentsHeight() override;
	void layoutChildren() override;
};
