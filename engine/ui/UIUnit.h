#pragma once

#include "core/Node.h"

/// One length of the UI box model, in pixels: a fixed pixel count, a fraction of another
/// length, or a size measured from a node's contents. Fractions and measured sizes are
/// computed by the owning node (`NodeUI::updateWidth` / `updateHeight`) into `measuredSize`.
class UIUnit final : public Node {
public:
	enum Type : int {
		PIXEL = 0,
		RATIONAL = 1,
		AUTO = 2,
	};

	/// `pixelSize` for a pixel length, otherwise the last measured size.
	float getSize() const { return type == PIXEL ? pixelSize : measuredSize; }
	/// Measures a fraction against its reference; a fraction without a reference measures 0.
	void measureFraction();

	/// The length a fraction is taken of (not owned); null until a fraction is set.
	UIUnit* referenceUnit = nullptr;
	float pixelSize = 0.0f;
	float rationalSize = 1.0f;
	float measuredSize = 0.0f;
	int type = PIXEL;
};
