#pragma once

#include "input/JoystickReading.h"

#include <map>
#include <set>
#include <string>

namespace Json {
class Value;
}

/// Everything of the player's devices that one update step sees: the keyboard's and the
/// mouse's state as the step starts, whether the window has focus and its size, and the last
/// reading of each controller. A replay is a run of these; it stores only what changed from
/// one step to the next, so the snapshot writes and reads its own changes.
struct InputSnapshot {
	/// The largest window side a replay may carry: beyond it a file is damaged, not a game.
	static constexpr int largestWindowSide = 16384;

	std::set<int> keys;
	std::set<int> keysJustDown;
	std::set<int> keysJustUp;
	/// Shift 1, control 2, alt 4, super 8, as GLFW's modifier bits.
	int modifiers = 0;
	std::set<int> buttons;
	std::set<int> buttonsJustDown;
	std::set<int> buttonsJustUp;
	double mouseX = 0.0;
	double mouseY = 0.0;
	/// The cursor as the window system reports it (Mouse's raw position), which mouse look
	/// follows; with the cursor hidden it runs on past the window's edges.
	double rawX = 0.0;
	double rawY = 0.0;
	double wheel = 0.0;
	bool mouseActive = true;
	bool focused = true;
	int windowWidth = 0;
	int windowHeight = 0;
	/// By slot, for the controllers polled so far.
	std::map<int, JoystickReading> joysticks;

	bool operator==(const InputSnapshot&) const = default;

	/// The devices' state now: Keyboard, Mouse, the engine's focus flag and the window's size.
	/// Controllers are not polled here; their readings are noted as the game makes them. Keys
	/// the window system does not know (GLFW_KEY_UNKNOWN) are left out: all of them share one
	/// code, so no replay could tell them apart.
	static InputSnapshot capture();
	/// Makes the devices show this state. The window is resized only when it is a window (not
	/// full screen), not minimised, and of another size.
	void apply() const;

	/// The members of a replay line that bring `before` to this state; empty when nothing changed.
	Json::Value changesSince(const InputSnapshot& before) const;
	/// Takes the changes of a replay line (members it does not know are left to the caller).
	/// False, with what is wrong in `problem`, when a member has a value of the wrong kind or
	/// out of range; the snapshot is then partly changed.
	bool readChanges(const Json::Value& line, std::string& problem);
};
