#pragma once

#include "ui/TextLabel.h"

#include <string>

/// A label that shows a float of the program: `prefix`, the value clamped to
/// [`rangeMin`, `rangeMax`] in fixed notation with `decimals` digits after the point, and
/// `suffix`. The text is built in the first update and then again only in updates in which
/// the clamped value moved. The float is not owned and must outlive the label.
class TextLabelControlled final : public TextLabel {
public:
	TextLabelControlled(float* target, float rangeMin, float rangeMax, BulletWorld* world, Font* font,
	                    Shader* textShader);

	void update(Step* step) override;

	float* target;
	std::string prefix;
	std::string suffix;
	int decimals = 0;
	float rangeMin;
	float rangeMax;
	/// The clamped value last read.
	float value;
	/// The value the text was last built for.
	float lastValue;

private:
	/// Set once the first text is built. The value alone cannot tell: for a large target,
	/// target + 1 rounds back to the target.
	bool textBuilt = false;
};
