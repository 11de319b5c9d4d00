/*
 * Drives another program's window from a test by sending synthetic key and mouse-button events
 * through Xlib. The constructor opens the display and installs an error handler that does nothing.
 * findWindow must succeed before anything is sent, because send and sendButton return early while
 * the window handle is zero. tap, hold and click each pair a press with a release and sleep after
 * both, so a program that polls its input sees each one. Every event takes the next value of a
 * shared counter as its timestamp.
 */
#include "support/WindowKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace {
/// Xlib ends the process on an error by default; a window that went away (a program making a
/// new one for full screen, or ending) only means the event is lost, as a player's would be.
int ignoreError(Display*, XErrorEvent*) {
	// Doing nothing here lets the failed request be dropped while the test goes on.
	return 0;
}
} // namespace

// XOpenDisplay gives null on failure. The destructor, findWindow and both senders check for that
// before touching the display.
WindowKeys::WindowKeys(const std::string& displayName) : display(XOpenDisplay(displayName.c_str())) {
	// In Xlib the handler is process-wide, not tied to this connection.
	XSetErrorHandler(ignoreError);
}

WindowKeys::~WindowKeys() {
	if (display != nullptr) {
		XCloseDisplay(display);
	}
}

bool WindowKeys::findWindow(const std::string& title, std::chrono::seconds timeout) {
	const auto end = std::chrono::steady_clock::now() + timeout;
	// Cleared first so that a call that finds nothing does not keep the previous window. While it
	// is zero, the senders send nothing.
	window = 0;
	while (display != nullptr && std::chrono::steady_clock::now() < end) {
		Window root = 0;
		Window parent = 0;
		Window* children = nullptr;
		unsigned int count = 0;
		// Only the root window's direct children are examined, not their descendants.
		if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
			// Stops at the first child whose name equals the title exactly; later windows with the
			// same title are ignored.
			for (unsigned int i = 0; i < count && window == 0; ++i) {
				char* name = nullptr;
				if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
					if (title == name) {
						window = children[i];
					}
					XFree(name);
				}
			}
			// Both the name and the child list come from Xlib and are freed with XFree.
			XFree(children);
		}
		if (window != 0) {
			return true;
		}
		// Polls about every 50 ms until the deadline. A zero timeout returns false without
		// searching once.
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return false;
}

void WindowKeys::tap(unsigned long keySymbol) {
	send(keySymbol, true);
	// At 60 frames per second a frame lasts about 16.7 ms, so 150 ms spans several polls. The
	// pause after the release keeps the next call's press apart from it.
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
	send(keySymbol, false);
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void WindowKeys::hold(unsigned long keySymbol, std::chrono::milliseconds duration) {
	send(keySymbol, true);
	std::this_thread::sleep_for(duration);
	send(keySymbol, false);
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void WindowKeys::click(std::chrono::milliseconds duration) {
	sendButton(true);
	std::this_thread::sleep_for(duration);
	sendButton(false);
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void WindowKeys::sendButton(bool press) {
	if (display == nullptr || window == 0) {
		return;
	}
	XButtonEvent event{};
	event.type = press ? ButtonPress : ButtonRelease;
	event.display = display;
	event.window = window;
	event.root = DefaultRootWindow(display);
	event.time = ++eventTime;
	// Window-relative coordinates, 10 pixels in from the window's origin.
	event.x = 10;
	event.y = 10;
	event.same_screen = True;
	event.button = Button1;
	// With propagate set to True, the event may travel to ancestors that select the mask. XFlush
	// pushes the request out at once, since nothing else here would.
	XSendEvent(display, window, True, press ? ButtonPressMask : ButtonReleaseMask, reinterpret_cast<XEvent*>(&event));
	XFlush(display);
}

void WindowKeys::send(unsigned long keySymbol, bool press) {
	if (display == nullptr || window == 0) {
		return;
	}
	XKeyEvent event{};
	event.type = press ? KeyPress : KeyRelease;
	event.display = display;
	event.window = window;
	event.root = DefaultRootWindow(display);
	// Every press its own time: input methods drop a press that repeats the time of the last.
	event.time = ++eventTime;
	event.same_screen = True;
	// The result is 0 for a symbol with no key in the server's keyboard map; the event is still
	// sent with that code.
	event.keycode = XKeysymToKeycode(display, keySymbol);
	XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
	XFlush(display);
}
