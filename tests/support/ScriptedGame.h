#pragma once
// A game in-process, played by a script: frames of exactly one period through the clock seam, and
// input handed straight to the Keyboard and Mouse listeners. The working folder must hold
// "assets" and "data/config.json" before start(). ScriptedGame plays the real game; the
// example's tests play its game the same way. Used by the game tests and by the soak, so it
// needs no test framework.
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Step.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/ScriptedClock.h"

#include <GLFW/glfw3.h>

#include <optional>
#include <stdexcept>

/// The engine on the scripted clock, and the frames of the game handed to `adopt` or `firstFrame`.
class ScriptedEngine {
public:
	/// Seconds each frame moves the clock: one period of the configured "fps" (60 unless a
	/// test plays at another rate).
	double period = 1.0 / 60.0;

	ScriptedEngine() = default;
	ScriptedEngine(const ScriptedEngine&) = delete;
	ScriptedEngine& operator=(const ScriptedEngine&) = delete;
	virtual ~ScriptedEngine() = default;

	/// Engine start-up on the scripted clock.
	void startEngine() {
		clock.emplace();
		vesk::initialize();
	}

	/// Takes `played` as the game to drive and initialises it; its first frame is still to come.
	void adopt(Game* played) {
		player = played;
		player->printFps = false;
		player->init();
		keepFocus();
	}

	/// The game's first frame, once `played` is made.
	void firstFrame(Game* played) {
		adopt(played);
		frame();
	}

	/// Engine shutdown, as the program does at exit (the game is gone by then); the real
	/// clock comes back.
	void stopEngine() {
		player = nullptr;
		vesk::destruct();
		clock.reset();
	}

	/// One frame of exactly one period; a pass that makes none is reported by the caller's way.
	virtual void frame() {
		if (!makeOneFrame()) {
			throw std::runtime_error("a loop pass made no frame");
		}
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			frame();
		}
	}

	static void press() { Mouse::getInstance().mouseDownListener(GLFW_MOUSE_BUTTON_LEFT); }
	static void release() { Mouse::getInstance().mouseUpListener(GLFW_MOUSE_BUTTON_LEFT); }
	/// Press in one frame, release in the next.
	void click() {
		press();
		frame();
		release();
		frame();
	}
	void tapKey(int key) {
		Keyboard::getInstance().keyDownListener(key);
		frame();
		Keyboard::getInstance().keyUpListener(key);
		// F11 has made a new window by now, which listens to focus changes again.
		keepFocus();
		frame();
	}

	/// The script is the player and its input goes straight to the listeners: another
	/// program's window on the same display must not take the focus away and freeze the game.
	static void keepFocus() {
		glfwSetWindowFocusCallback(vesk::window, nullptr);
		vesk::regainFocus(vesk::window);
	}

protected:
	/// One loop pass with the clock a hair over one period ahead (the step caps it); whether
	/// it made exactly one frame.
	bool makeOneFrame() {
		const auto before = vesk::step.cycles;
		clock->now += period * (1.0 + 1e-9);
		player->performGameLoop();
		return vesk::step.cycles == before + 1;
	}

	/// One loop pass with the clock standing still; whether it made exactly one frame.
	bool makeFrameWithoutTime() {
		const auto before = vesk::step.cycles;
		player->performGameLoop();
		return vesk::step.cycles == before + 1;
	}

private:
	Game* player = nullptr;
	std::optional<ScriptedClock> clock;
};

/// The real game: its resource manager and `MY_Game`, as the program makes them.
class ScriptedGame : public ScriptedEngine {
public:
	MY_ResourceManager* resources = nullptr;
	MY_Game* game = nullptr;

	/// Engine start-up on the scripted clock, and the game's first frame.
	void start() {
		launch();
		frame();
	}

	/// Engine start-up on the scripted clock, with the first frame still to come.
	void launch() {
		startEngine();
		resources = new MY_ResourceManager();
		game = new MY_Game();
		adopt(game);
	}

	/// Engine shutdown, as the program does at exit.
	void stop() {
		delete game;
		game = nullptr;
		delete resources;
		resources = nullptr;
		stopEngine();
	}
};
