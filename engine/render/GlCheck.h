#pragma once

// The engine's gateway to OpenGL: every GL call of the engine goes through `glCheck`, so a
// debug build names the call that failed, with its file and line, the moment it fails. Only
// the engine's GL code (render, and the few GL calls of core) includes this header.

#include <GL/glew.h>

#include <cstdint>
#include <type_traits>

namespace vesk {

/// Draws held back by `DrawBatch` wait to be sent. Every GL call of the engine sends them
/// first, so no state change and no read of the picture can come before a draw made earlier.
inline bool drawsHeld = false;
void sendHeldDraws();
inline void sendHeldDrawsFirst() {
	if (drawsHeld) {
		sendHeldDraws();
	}
}

} // namespace vesk

#ifndef NDEBUG

/// Makes `call` and reports, through the log, the error OpenGL recorded for it. Usable where
/// the call's value is used: `const GLuint program = glCheck(glCreateProgram());`.
#define glCheck(call) ::vesk::glChecked([&]() -> decltype(auto) { return call; }, __FILE__, __LINE__, #call)

#else

/// Release builds make the call and nothing else (after any held draws).
#define glCheck(call) (::vesk::sendHeldDrawsFirst(), (call))

#endif

namespace vesk {

/// Logs a warning naming the error OpenGL has recorded since it was last asked, the call and
/// where it was made (file name and line); nothing when there is none. A warning, so a debug
/// program goes on drawing. An error recorded by a call made outside the gateway is reported
/// at the next checked call.
void reportGlError(const char* file, int line, const char* call);

/// How many errors `reportGlError` has reported in this process; always 0 when the gateway is
/// compiled out. The gateway takes each error from OpenGL's error flag, so this is where a test
/// sees that an engine call failed.
std::uint64_t glErrorsReported();

template <typename Call> decltype(auto) glChecked(Call&& call, const char* file, int line, const char* text) {
	sendHeldDrawsFirst();
	if constexpr (std::is_void_v<decltype(call())>) {
		call();
		reportGlError(file, line, text);
	} else {
		decltype(auto) result = call();
		reportGlError(file, line, text);
		return result;
	}
}

} // namespace vesk
