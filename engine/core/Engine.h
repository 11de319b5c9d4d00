#pragma once

#include "core/Configuration.h"
#include "core/Step.h"
#include "platform/Headset.h"

#include <map>
#include <string>
#include <vector>

struct GLFWwindow;
struct GLFWmonitor;
struct GLFWvidmode;
typedef struct FT_LibraryRec_* FT_Library;

/// Engine-wide state and the engine's lifecycle: start-up, the window and its input
/// callbacks, shutdown. Everything lives from `initialize` to `destruct`, on the main thread.
namespace vesk {

extern Configuration config;
extern std::string title;
/// The one window, with the one GL context; the full-screen toggle changes its mode in place.
extern GLFWwindow* window;
extern GLFWmonitor* monitor;
extern FT_Library freetypeLibrary;
/// GLFW cursor mode applied to the window; the mouse reads it on every cursor event.
extern int cursorMode;
/// The window has focus and the input callbacks are installed.
extern bool focused;
extern float masterGain;
extern std::map<std::string, float> categoricalGain;
extern bool headsetActive;
extern HeadsetDescription headsetDescription;
/// The frame record, advanced once per frame by the game loop.
extern Step step;
/// Every transform draws its axis lines (a debugging aid).
extern bool drawTransformIndicators;

/// Start-up tunes the C library's allocator for the whole process: with glibc, blocks of up
/// to 32 MB come from the heap instead of fresh mappings, and up to 64 MB of freed heap stays
/// with the process instead of going back to the system at each free. A GL driver that
/// rasterises in software allocates and frees megabytes of scratch memory at every draw, which
/// would otherwise be faulted in again page by page in every frame. The price is resident
/// memory that stays up after a peak. A program that shares its process with other work, or
/// wants the C library's own behaviour, sets this false before `initialize`.
extern bool tuneAllocator;

/// Engine start-up; must run before any GL, FreeType or GLFW use. Stops (throws
/// `EngineStop`) on a failure it cannot run past. It starts with `chooseWorkingFolder`.
void initialize();
/// The program works in its current folder, which holds its "assets" and gets its "data".
/// Started where there are no "assets" (from a file manager, from another folder in a
/// terminal), it works in `programFolder` instead when that has them, and says so.
void chooseWorkingFolder(const std::string& programFolder);
/// Creates the window for the current configuration and installs the input callbacks.
GLFWwindow* initWindow();
/// Gives the window the mode and size the current configuration asks for, as `initWindow`
/// would make it (full screen in the chosen video mode, or the configured size centred on the
/// monitor), keeping the window, its context and its callbacks.
void applyWindowMode(GLFWwindow* window);
/// Engine shutdown, in the reverse order of start-up.
void destruct();
/// What is left of shutdown after a stop: the audio device and the window system are closed,
/// without a word, so that the stop's message stays the last line of the run. Objects holding
/// GL or AL names may be half built and go with the process.
void shutDownAfterStop();

/// Index of the monitor to use: at most count - 1; a negative value is left as it is.
int clampMonitorIndex(int configured, int count);
/// The video mode a full-screen window takes for a configured size: the first mode that
/// minimises (width + height) - (mode width + mode height) as a signed difference, so the
/// largest mode wins over any smaller one. Null for an empty list.
const GLFWvidmode* chooseFullscreenMode(const GLFWvidmode* modes, int count, int width, int height);
/// 90 % of a monitor's size, truncated, the window size used when none is configured.
Configuration::Resolution ninetyPercentOf(int monitorWidth, int monitorHeight);
/// The largest window size, up to the one given, that fits on a screen of that size.
Configuration::Resolution fitOnScreen(Configuration::Resolution resolution, int screenWidth, int screenHeight);

/// Input callbacks, installed by `initWindow`; they only forward to Keyboard and Mouse.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void cursorPositionCallback(GLFWwindow* window, double x, double y);
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
/// Losing focus turns input off; regaining it waits for a click inside the client area.
void focusCallback(GLFWwindow* window, int isFocused);
/// Installed as the mouse-button callback after focus returns; the click is swallowed, its
/// press here and its release when it comes.
void waitForClick(GLFWwindow* window, int button, int action, int mods);
/// The client area including its edges, in window coordinates.
bool insideClientArea(double x, double y, int width, int height);
/// Turns input back on: callbacks, cursor mode, mouse tracking.
void regainFocus(GLFWwindow* window);
void installInputCallbacks(GLFWwindow* window);
void removeInputCallbacks(GLFWwindow* window);

} // namespace vesk
