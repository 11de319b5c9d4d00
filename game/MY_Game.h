#pragma once

#include "PlayerRecord.h"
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
	~MY_Game() override;

	/// A new round: the play scene is made under "main" (not yet switched to), and when
	/// replays are kept ("recordReplays") its recording starts.
	void startRound();
	/// The round ended with `score`. Its recording goes on through the ending and is kept in
	/// "data/replays" under the date, the time and the score once the ending is left (or the
	/// program closes); the folder is then pruned to the newest and the best. The score is
	/// kept in the player's record, unless a replay played it.
	void endRound(int score);
	/// A pose caught a flash: the player has learned the button.
	void flashCaught();

	/// The player's best score, rounds and whether the button is learned, from earlier runs.
	/// A replay played back never changes it.
	PlayerRecord record;
	/// The round that ended last set a new best.
	bool roundSetBest = false;
	/// The best score with the round that ended last (a replayed round's counts here only).
	int roundBest = 0;
	/// The round being played was begun by a replay.
	bool roundReplayed = false;

	/// The window's title unless the player's settings name another.
	static constexpr const char* windowTitle = "Pose";

	/// The posing layer ("BGM2") rests at this gain; while the player poses the play scene
	/// swells it to 1 and back by `layerSwellStep` a frame.
	static constexpr float layerRestGain = 0.25f;
	static constexpr float layerSwellStep = 0.05f;

	/// Side of the square window at the previous update (0 before the first).
	int lastWindowSize = 0;

	/// True only while the scenes update in a frame in which the square's side changed, so
	/// the scenes can re-render what depends on the window size (the score font).
	static bool windowResized;

protected:
	/// A "replay" setting plays one round: the game starts in it, as at the click that began
	/// it. Rounds are recorded one by one (`startRound`), so nothing is recorded at the start.
	void beginReplays() override;

private:
	/// Stops the round's recording and keeps it under its score.
	void keepRound();
	/// Stops the round's recording and deletes it: only finished rounds are kept.
	void dropRound();

	/// The recording of the round being played ("" when none is recorded).
	std::string roundRecording;
	/// The score of a round that ended and whose recording is not yet kept (-1: none).
	int endedRoundScore = -1;
};
