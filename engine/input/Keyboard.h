#pragma once

#include "core/NodeUpdatable.h"

#include <set>

/// Process-wide keyboard state, fed by the window's key callback. `update` ends a frame by
/// forgetting the keys that went down or up during it, so a "just" state is seen by exactly
/// one scene update. Created on first use and never destroyed.
class Keyboard final : public NodeUpdatable {
public:
	static Keyboard& getInstance();

	void keyDownListener(int key);
	void keyUpListener(int key);
	/// Held now, or went down during this frame.
	bool keyDown(int key) const;
	bool keyJustDown(int key) const;
	bool keyJustUp(int key) const;
	void update(Step* step) override;

	std::set<int> keysDown;
	std::set<int> justDownKeys;
	std::set<int> justUpKeys;
	bool shift = false;
	bool control = false;
	bool alt = false;
	bool super = false;

private:
	Keyboard() = default;
};
