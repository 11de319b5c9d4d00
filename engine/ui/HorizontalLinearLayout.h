#pragma once

#include "ui/LinearLayout.h"

/// Children side by side, the first on the left; its measured width is the sum of theirs.
class HorizontalLinearLayout : public LinearLayout {
public:
	explicit HorizontalLinearLayout(BulletWorld* world);

	/// The sum of the children's outer widths.
	float getContentsWidth() override;
	void layoutChildren() override;
};
