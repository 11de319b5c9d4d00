#pragma once

#include "BestScoreSign.h"
#include "MY_Scene_Base.h"

class Timeout;

/// The ending ("gameover"): one of five pictures, chosen by the final score. Half a second
/// after it appears the prompt shows and a click (the mouse only) returns to the menu, which
/// then ignores clicks for another half second; this scene is deleted on the way out. The
/// player's best score shows in the corner, marked when this round set it.
class GameOver final : public MY_Scene_Base {
public:
	GameOver(Game* game, float score);

	/// 1 (worst) to 5 (best); each step is a little over one tenth of the way to 300 points.
	static int endingFor(float score);

	void update(Step* step) override;

	/// The prompt is shown and clicks are accepted.
	bool done = false;
	/// Hangs in the scene's tree, which owns it.
	Timeout* doneTimeout;
	/// Which of the five pictures is shown.
	int ending;
	BestScoreSign best;

private:
	/// The ending's picture, under the best score's board.
	static MY_Scene_Base* addPicture(GameOver* scene, int ending);
};
