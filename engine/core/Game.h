#pragma once

#include "core/NodeLoadable.h"
#include "core/NodeUpdatable.h"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>

class Keyboard;
class Mouse;
class ReplayPlayer;
class ReplayRecorder;
enum class ReplaySpeed;
class Scene;
class Scene_Splash;
class ScreenshotWriter;

/// The application object. It owns the scene table, runs one frame per loop pass at the
/// configured rate, carries out scene switches between frames and draws the current scene
/// into the window. A game derives its own class, which supplies the first scene and may
/// replace the splash hook.
///
/// The table owns every scene in it: a scene is deleted when a switch away from it asks for
/// that, and all that are left are deleted with the game. The input singletons are shared.
class Game : public virtual NodeUpdatable, public virtual NodeLoadable {
public:
	/// `firstScene` may be null: a game whose first scene needs the game's own members makes it
	/// in its constructor's body, into `scenes[firstSceneKey]`, where `init` finds it.
	Game(const std::string& firstSceneKey, Scene* firstScene, bool isRunning);
	~Game() override;

	/// Once, before the first loop pass: puts the splashes in front of the first scene and
	/// makes the first of them current.
	void init();
	/// One pass of the frame loop, making at most one frame, and only once a full period has
	/// accumulated or the window has been asked to close. Passes that make none hand the time
	/// still to wait to `vesk::waitForFrame`.
	void performGameLoop();
	/// Counts the frame and updates the current scene, which stays frozen while the window
	/// has no focus.
	void update(Step* step) override;
	/// Adds the splash scenes shown before the first scene: by default the engine's splash,
	/// then the makers'. A game that wants none overrides it with an empty body.
	virtual void addSplashes();
	/// Draws a scene (the current one when null) over the whole window, takes a requested
	/// screenshot of it and swaps buffers; a minimised window is skipped with a warning.
	///
	/// A game may replace it. An override that draws and swaps on its own, without calling this
	/// one, must call `takeRequestedScreenshot` between its last draw and its swap, or F12 takes
	/// no shot: after the swap no buffer reliably holds the picture shown. Such a frame warns
	/// that the shot was not taken.
	virtual void draw(Scene* scene);
	/// Takes the screenshot F12 asked for, if any, of what the back buffer holds now. `draw`
	/// calls it just before the swap.
	void takeRequestedScreenshot();
	/// Takes ownership of the splash and chains it after the splashes added before it.
	void addSplash(Scene_Splash* splash);
	/// Asks for a switch at the end of the next frame, which is then not drawn. The last
	/// request before that frame wins, with its choice of deleting the scene left or keeping
	/// it in the table to resume later. An unknown key cancels any pending switch.
	void switchScene(const std::string& key, bool deleteOldScene);
	/// Puts the window in the other mode (full screen or on the desktop, sized by
	/// `vesk::applyWindowMode`) in place: the window, its GL context and everything on the GPU
	/// stay, so nothing is unloaded or loaded again. `config.fullscreen` follows the mode.
	void toggleFullScreen();
	/// Saves the lower-left width x height pixels of the window as a TGA file in
	/// "data/screenshots", named by the local date and the time in seconds since 1970, with
	/// "_2", "_3", ... for further shots in the same second. The pixels are read at once; the
	/// file is encoded and written on a thread of its own, and a later frame logs that it was
	/// saved. A shot that cannot be written completely is a warning and leaves no file.
	void takeScreenshot(int width, int height);
	/// Waits until every screenshot taken is on disk (or has failed) and logged. Deleting the
	/// game does it too, so an orderly stop never leaves a shot half written.
	void finishScreenshots();
	/// Asks for a screenshot of the whole window as the frame being made shows it: the next
	/// `draw` takes it once the frame is drawn, before the swap (after which the back buffer
	/// holds nothing to rely on). Requests before that draw make one shot.
	void requestScreenshot();
	/// Counts a frame; once per second of clock time logs the count ("60FPS").
	void logFps();
	void load() override;
	void unload() override;

	/// Records every step from the next one on into `path` (a recording already running is
	/// finished first). Nothing is recorded while a replay plays. False, after a warning, when the
	/// file cannot be made or a replay plays.
	bool startRecording(const std::string& path);
	/// Ends the recording, if one runs, with its closing line. Whether a complete replay was
	/// written.
	bool stopRecording();
	/// From the next step on, the game sees the replay's seed, step times, frame rate and input
	/// in place of the clock's and the devices'; when its steps run out the devices take over
	/// again. A recording that runs is finished first. False, after a warning naming the file and
	/// the line, when the replay cannot be played; the game then goes on as it was.
	bool playReplay(const std::string& path, ReplaySpeed speed);
	/// A replay is feeding the steps.
	bool replaying() const;
	/// "YYYY-MM-DD_hh-mm-ss" of the local time now, for names of files a run keeps; they sort
	/// by it.
	static std::string localTimestamp();
	/// The recording that runs, or null.
	const ReplayRecorder* recording() const { return recorder.get(); }

	/// Seconds of clock time not yet consumed by frames.
	double accumulator = 0.0;
	/// Clock reading at the previous pass; at first, at construction. (Counting from the
	/// clock's start would replay the whole start-up as a burst of catch-up frames.)
	double lastLoopTime;
	/// Start of the current one-second FPS window; it advances by exactly one second.
	double fpsTimestamp;
	int fpsFrames = 0;
	unsigned int splashCount = 0;
	Mouse& mouse;
	Keyboard& keyboard;
	/// The entry point loops while true; a drawn frame clears it once the window should close.
	bool isRunning;
	bool printFps = true;
	Scene* currentScene;
	std::string currentSceneKey;
	std::map<std::string, Scene*> scenes;
	bool switchingScene = false;
	std::string newSceneKey;
	bool deleteOldScene = false;
	/// `draw` sets the viewport to the whole window.
	bool fullWindowViewport = true;

protected:
	/// The window's client size, (0, 0) while it is minimised.
	virtual glm::ivec2 clientSize() const;
	/// Called by `init` once the scenes are in place, for what the settings ask: a "replay" plays
	/// from the first step (at "replaySpeed"); otherwise "recordReplays" records the whole run into
	/// "data/replays", named by the local date and time. A game whose replays cover less than a
	/// run (one round, say) replaces it.
	virtual void beginReplays();
	/// Plays the replay the "replay" setting names, at "replaySpeed"; whether one plays.
	bool playConfiguredReplay();

private:
	void carryOutSwitch();
	/// Moves the step to its time (the replay's, or the clock's) and polls the window's
	/// events; the replay then overwrites what they did, or the recorder notes it.
	void beginStep();
	/// Warns that a screenshot asked for was not taken by the frame.
	void reportScreenshotNotTaken();

	std::unique_ptr<ReplayRecorder> recorder;
	std::unique_ptr<ReplayPlayer> replay;

	bool screenshotRequested = false;
	std::unique_ptr<ScreenshotWriter> screenshots;
};
