#pragma once

#include "BestScoreSign.h"
#include "MY_Scene_Base.h"

class Timeout;

/// The title screen ("menu"): the title picture with the prompt over it. A click or Space
/// starts a new game, or resumes the one left with Escape. Clicks count only once it is
/// `ready`, half a second after it was made or came back from an ending, so the click that
/// brought it up does not also start a game. The player's best score shows in the corner once
/// there is one. Lives as long as the game.
class MY_Scene_Menu final : public MY_Scene_Base {
public:
	explicit MY_Scene_Menu(Game* game);

	void update(Step* step) override;

	bool ready = false;
	/// Sets `ready`; hangs in the scene's tree, which owns it.
	Timeout* readyTimeout;
	BestScoreSign best;

private:
	/// The title and the prompt, under the best score's board.
	static MY_Scene_Base* addPictures(MY_Scene_Menu* menu);
};
