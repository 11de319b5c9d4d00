#pragma once

#include "core/NodeUpdatable.h"

#include <set>

/// Process-wide mouse state, fed by the window's callbacks. Positions are window pixels with
/// the origin at the bottom-left of the client area, clamped to it. With the disabled cursor
/// the tracked position follows relative motion, so it stops at the edges and moves again
/// at once when the motion turns back. Created on first use and never destroyed.
class Mouse final : public NodeUpdatable {
public:
	static Mouse& getInstance();

	void mouseDownListener(int button);
	void mouseUpListener(int button);
	/// (x, y) with y counted from the bottom edge.
	void mousePositionListener(double x, double y);
	/// Replaces the delta: two scrolls in one frame leave the second.
	void mouseWheelListener(double delta);
	bool leftJustPressed() const;
	bool leftJustReleased() const;
	void update(Step* step) override;

	/// Cursor movement is tracked; false while the window has lost focus.
	bool active = true;
	std::set<int> buttonsDown;
	std::set<int> justPressedButtons;
	std::set<int> justReleasedButtons;
	double rawX = 0.0;
	double rawY = 0.0;
	double wheelDelta = 0.0;
	double mouseX = 0.0;
	double mouseY = 0.0;

private:
	Mouse() = default;
};
