#pragma once

#include <string>

#include <sys/types.h>

/// An X server of its own for one test, for programs that must keep the keyboard focus: on
/// the display the whole suite shares, other test programs' windows take it.
class VirtualDisplay {
public:
	VirtualDisplay();
	~VirtualDisplay();
	VirtualDisplay(const VirtualDisplay&) = delete;
	VirtualDisplay& operator=(const VirtualDisplay&) = delete;

	/// The value for DISPLAY, such as ":7"; empty when the server did not start.
	const std::string& name() const { return displayName; }

private:
	pid_t pid = -1;
	std::string displayName;
};
