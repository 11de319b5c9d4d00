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

	/// A plain number read as a length: its kind, and the pixel count or the fraction.
	struct Plain {
		int type;
		/// Pixels for `PIXEL`, the fraction for `RATIONAL`; unused for `AUTO`.
		float size;
	};

	/// How the engine reads a plain number given for a length: negative means measured
	/// (`AUTO`), up to 1.00001 a fraction (so 1 is 100 %), anything larger a pixel count.
	/// Values too small to tell from 0 are 0 pixels.
	static Plain readPlain(float value);

	/// `pixelSize` for a pixel length, otherwise the last measured size.
	float getSize() const { return type == PIXEL ? pixelSize : measuredSize; }
	/// Measures a fraction against its reference; a fraction without a reference measures 0.
	void measureFraction();

	void setPixels(float pixels);
	/// A fraction of `reference` (not owned; null measures 0), measured when the owning node
	/// next measures its axis.
	void setFraction(float fraction, UIUnit* reference);
	/// Measured from the contents, starting at `contentsSize`.
	void setMeasured(float contentsSize);
	/// Takes a plain number by `readPlain`, fractions of `reference`. A negative value only
	/// makes the unit measured: its size stays as it was until it is measured.
	void setPlain(float value, UIUnit* reference);

	/// The length a fraction is taken of (not owned); null until a fraction is set.
	UIUnit* referenceUnit = nullptr;
	float pixelSize = 0.0f;
	float rationalSize = 1.0f;
	float measuredSize = 0.0f;
	int type = PIXEL;
};
