#pragma once

class MY_Scene_Base;
class NodeUI;
class TextLabelControlled;

/// The best score on a board in the frame's bottom right corner, "BEST" over the number, as
/// the play scene shows the score: the game's pixel digits on the cream board. A round that
/// just set it gets a "NEW!" over the board. Nothing shows before a round has scored.
/// The nodes belong to the scene's UI layer, added over what it shows already.
class BestScoreSign {
public:
	explicit BestScoreSign(MY_Scene_Base* scene);

	/// Shows `best` (nothing for 0); `justSet` marks a best the round just set.
	void show(int best, bool justSet);
	/// Keeps the digits' glyphs made for the window's height; the scene calls it every update.
	void update();

	/// The number shown.
	float best = 0.0f;
	NodeUI* board;
	NodeUI* newMark;
	TextLabelControlled* label;

private:
	/// The window height the glyphs were last made for (0: not yet).
	int fontHeight = 0;
	void placeDigits();
};
