#pragma once

#include "core/Game.h"

/// The Pose application: starts on the menu (no splash scenes), shows the cursor, plays the
/// two music tracks together from the start with both faded in from silence, and keeps the
/// window square so the 64 x 64 picture fills it. The scenes belong to the game's table.
class MY_Game final : public Game {
public:
	MY_Game();

	/// The game has no splash scenes: the menu is the first thing shown.
	void addSplashes() override;
	/// Feeds and fades the music, squares the window, then updates the current scene.
	void update(Step* step) override;

	/// The posing layer ("BGM2") rests at this gain; while the player poses the play scene
	/// swells it to 1 and back by `layerSwellStep` a frame.
	static constexpr float layerRestGain = 0.25f;
	static constexpr float layerSwellStep = 0.05f;

	/// Side of the square window at the previous update (0 before the first).
	int lastWindowSize = 0;

	/// True only while the scenes update in a frame in which the square's side changed, so
	/// the scenes can re-render what depends on the window size (the score font).
	static bool windowResized;
};
