#pragma once

#include "ui/NodeUI.h"

class VerticalLinearLayout;

/// A vertical bar that shows a value between `rangeMin` and `rangeMax` by how far it is
/// filled from the bottom, with a square marker centred on the top of the fill. Pressing on
/// the slider and dragging sets the value from the pointer's height; the drag goes on
/// outside the slider until the button is released, pinning the value to either end there.
///
/// Every change of the shown fraction queues "change" with the float "delta" (the change
/// of the fraction) on `eventManager`. The slider is 10 pixels wide; give it a height. It
/// owns its layout, fill and marker through its tree. An empty range (minimum equal to
/// maximum) shows a full bar.
class Slider : public NodeUI {
public:
	Slider(BulletWorld* world, float initialValue, float rangeMin, float rangeMax);

	/// Also keeps the marker square when the slider's width changes.
	void autoResize() override;
	/// Clamps to the range and shows the value; NaN leaves the value as it was.
	void setValue(float newValue);
	/// Shows the current value, if its fraction differs from the one shown.
	void updateView();
	/// Drags while the button that was pressed on the slider is down.
	void update(Step* step) override;

	/// Holds `thumb` and then `fill`, so the fill sits at the bottom, the marker on top of it.
	VerticalLinearLayout* layout;
	/// The bar, white; its height is the shown fraction of the slider's. A textured fill
	/// shows the top part of its texture.
	NodeUI* fill;
	/// The marker; its background reaches half its height below its box.
	NodeUI* thumb;
	float rangeMin;
	float rangeMax;
	/// Always within the range; the minimum until a value is set.
	float value;
	/// The fraction shown.
	float lastFraction = 0.0f;
};
