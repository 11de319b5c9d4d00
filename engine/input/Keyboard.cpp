/*
 * Keeps key sets filled by the listeners. A press joins the held and just-down sets; a release
 * leaves both and joins the just-up set. update, at the end of each frame, empties both "just"
 * sets.
 */
#include "input/Keyboard.h"

Keyboard& Keyboard::getInstance() {
	// Deliberately leaked: input callbacks may still run during static destruction.
	static Keyboard* instance = new Keyboard();
	return *instance;
}

void Keyboard::keyDownListener(int key) {
	justDownKeys.insert(key);
	keysDown.insert(key);
}

void Keyboard::keyUpListener(int key) {
	justUpKeys.insert(key);
	keysDown.erase(key);
	// After a press and a release in the same frame, keyDown and keyJustDown are false and
	// keyJustUp is true.
	justDownKeys.erase(key);
}

bool Keyboard::keyDown(int key) const {
	return justDownKeys.contains(key) || keysDown.contains(key);
}

bool Keyboard::keyJustDown(int key) const {
	return justDownKeys.contains(key);
}

bool Keyboard::keyJustUp(int key) const {
	return justUpKeys.contains(key);
}

void Keyboard::update(Step*) {
	justDownKeys.clear();
	justUpKeys.clear();
}
