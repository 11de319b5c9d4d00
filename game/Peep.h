#pragma once

#include "ui/NodeUI.h"

#include <string>

class Timeout;

/// One photographer: a full-frame picture of a figure that walks across the screen. Its six
/// timeouts pace the walk, vary the pace, wait between flash attempts, hold the "ready"
/// pose, bring back the plain picture after a flash and animate the "+" shown when the
/// player scores. The play scene reads the two flags it raises (a step is due, the flash
/// fired), moves it and removes it. The node owns its timeouts, and the "+" until a scene
/// hangs it in a layer of its own (the play scene does, to draw it over the snapshot, and
/// deletes it with the node).
class Peep final : public NodeUI {
public:
	explicit Peep(BulletWorld* world);

	Timeout* walkTimeout;
	Timeout* picTexTimeout;
	Timeout* pic1Timeout;
	Timeout* pic2Timeout;
	Timeout* speedTimeout;
	Timeout* plusTimeout;
	/// The rising "+", a child UI node.
	NodeUI* plus;
	/// The scene should move the node one step.
	bool stepPending = true;
	/// The flash fired and awaits the scene's verdict.
	bool flashPending = false;

	/// A fresh uniform value in [0, 1) from the engine's generator.
	static float randomUnit();
};
