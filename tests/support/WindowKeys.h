#pragma once

#include <chrono>
#include <string>

struct _XDisplay;

/// Presses keys and mouse buttons in another program's window through the X server, as a player
/// would: the events go straight to the window with a given title, whatever has the focus.
class WindowKeys {
public:
	/// Connects to the display named (such as ":7"); `connected` tells whether that worked.
	explicit WindowKeys(const std::string& displayName);
	~WindowKeys();
	WindowKeys(const WindowKeys&) = delete;
	WindowKeys& operator=(const WindowKeys&) = delete;

	bool connected() const { return display != nullptr; }
	/// Waits for a top-level window with this title; false when none appears in time. Called
	/// again, it looks anew (a program that goes full screen may make a new window).
	bool findWindow(const std::string& title, std::chrono::seconds timeout);
	/// Presses and, a little later, releases the key with this X key symbol (XK_F12 ...),
	/// far enough apart that a program polling at 60 frames per second sees both.
	void tap(unsigned long keySymbol);
	/// Holds the key down for `duration`, then lets it go.
	void hold(unsigned long keySymbol, std::chrono::milliseconds duration);
	/// Holds the left mouse button down for `duration` over the window, then lets it go.
	void click(std::chrono::milliseconds duration = std::chrono::milliseconds(150));

private:
	_XDisplay* display = nullptr;
	unsigned long window = 0;
	unsigned long eventTime = 0;
	void send(unsigned long keySymbol, bool press);
	void sendButton(bool press);
};
