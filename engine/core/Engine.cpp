#include "core/Engine.h"

#include "audio/OpenALDevice.h"
#include "content/Scenario.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SharedResources.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/LoadedLibraries.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <ft2build.h>
#include <glm/vec2.hpp>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>

namespace vesk {

Configuration config;
std::string title;
GLFWwindow* window = nullptr;
GLFWmonitor* monitor = nullptr;
FT_Library freetypeLibrary = nullptr;
int cursorMode = GLFW_CURSOR_DISABLED;
bool focused = true;
float masterGain = 1.0f;
std::map<std::string, float> categoricalGain = {{"other", 1.0f}, {"music", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
bool headsetActive = false;
HeadsetDescription headsetDescription;
Step step;
bool drawTransformIndicators = false;
bool tuneAllocator = true;

namespace {
HeadsetSession* headsetHandle = nullptr;
constexpr int noButton = -1;
/// The button whose press gave the focus back: its release is swallowed too, or the game
/// would see a click end that it never saw start.
int swallowedRelease = noButton;

void errorCallback(int, const char* description) {
	// GLFW's own text, unchanged. Its errors never stop the program: where a failed call
	// matters, the engine stops after it with a message of its own.
	Log::warnFromCallback(description);
}
} // namespace

int clampMonitorIndex(int configured, int count) {
	return configured > count - 1 ? count - 1 : configured;
}

const GLFWvidmode* chooseFullscreenMode(const GLFWvidmode* modes, int count, int width, int height) {
	const GLFWvidmode* chosen = nullptr;
	long long smallest = std::numeric_limits<long long>::max();
	for (int i = 0; i < count; ++i) {
		const long long difference =
		    (static_cast<long long>(width) + height) - (static_cast<long long>(modes[i].width) + modes[i].height);
		if (difference < smallest) {
			smallest = difference;
			chosen = &modes[i];
		}
	}
	return chosen;
}

Configuration::Resolution ninetyPercentOf(int monitorWidth, int monitorHeight) {
	return {static_cast<int>(monitorWidth * 0.9), static_cast<int>(monitorHeight * 0.9)};
}

Configuration::Resolution fitOnScreen(Configuration::Resolution resolution, int screenWidth, int screenHeight) {
	return {std::min(resolution.x, screenWidth), std::min(resolution.y, screenHeight)};
}

void keyCallback(GLFWwindow*, int key, int, int action, int mods) {
	Keyboard& keyboard = Keyboard::getInstance();
	keyboard.shift = (mods & GLFW_MOD_SHIFT) != 0;
	keyboard.control = (mods & GLFW_MOD_CONTROL) != 0;
	keyboard.alt = (mods & GLFW_MOD_ALT) != 0;
	keyboard.super = (mods & GLFW_MOD_SUPER) != 0;
	if (action == GLFW_PRESS) {
		keyboard.keyDownListener(key);
	} else if (action == GLFW_RELEASE) {
		keyboard.keyUpListener(key);
	}
}

void mouseButtonCallback(GLFWwindow*, int button, int action, int) {
	if (button == swallowedRelease) {
		swallowedRelease = noButton;
		if (action == GLFW_RELEASE) {
			return;
		}
	}
	Mouse& mouse = Mouse::getInstance();
	if (action == GLFW_PRESS) {
		mouse.mouseDownListener(button);
	} else if (action == GLFW_RELEASE) {
		mouse.mouseUpListener(button);
	}
}

void cursorPositionCallback(GLFWwindow* w, double x, double y) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(w, &width, &height);
	Mouse::getInstance().mousePositionListener(x, height - y);
}

void scrollCallback(GLFWwindow*, double, double yOffset) {
	Mouse::getInstance().mouseWheelListener(yOffset);
}

void installInputCallbacks(GLFWwindow* w) {
	glfwSetKeyCallback(w, keyCallback);
	glfwSetMouseButtonCallback(w, mouseButtonCallback);
	glfwSetCursorPosCallback(w, cursorPositionCallback);
	glfwSetScrollCallback(w, scrollCallback);
}

void removeInputCallbacks(GLFWwindow* w) {
	glfwSetKeyCallback(w, nullptr);
	glfwSetMouseButtonCallback(w, nullptr);
	glfwSetCursorPosCallback(w, nullptr);
	glfwSetScrollCallback(w, nullptr);
}

void focusCallback(GLFWwindow* w, int isFocused) {
	std::ostringstream message;
	message << static_cast<const void*>(w) << " focused: " << isFocused;
	Log::info(message.str());
	if (isFocused) {
		// Input comes back with the first click inside the window, which is swallowed so
		// that clicking the window to focus it does not also act in the game.
		glfwSetMouseButtonCallback(w, waitForClick);
		return;
	}
	focused = false;
	glfwSetInputMode(w, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
	removeInputCallbacks(w);
	Mouse::getInstance().active = false;
}

void waitForClick(GLFWwindow* w, int button, int action, int) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(w, &width, &height);
	double x = 0.0;
	double y = 0.0;
	glfwGetCursorPos(w, &x, &y);
	if (insideClientArea(x, y, width, height)) {
		regainFocus(w);
		swallowedRelease = action == GLFW_PRESS ? button : noButton;
	}
}

bool insideClientArea(double x, double y, int width, int height) {
	return x >= 0.0 && x <= width && y >= 0.0 && y <= height;
}

void regainFocus(GLFWwindow* w) {
	focused = true;
	glfwSetInputMode(w, GLFW_CURSOR, cursorMode);
	installInputCallbacks(w);
	Mouse::getInstance().active = true;
}

namespace {
/// Where and how large the window is for the current configuration.
struct WindowPlacement {
	int width = 0;
	int height = 0;
	/// Null for a window on the desktop.
	GLFWmonitor* fullScreenOn = nullptr;
};

WindowPlacement windowPlacement() {
	WindowPlacement placement{config.resolution.x, config.resolution.y, nullptr};
	if (headsetActive) {
		placement.width = headsetDescription.Resolution.w;
		placement.height = headsetDescription.Resolution.h;
	} else if (config.fullscreen) {
		int count = 0;
		const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
		if (const GLFWvidmode* mode = chooseFullscreenMode(modes, count, placement.width, placement.height)) {
			placement.width = mode->width;
			placement.height = mode->height;
		}
		placement.fullScreenOn = monitor;
	}
	return placement;
}

/// A window on the desktop opens in the middle of its monitor.
glm::ivec2 centredOnMonitor(int width, int height) {
	int monitorX = 0;
	int monitorY = 0;
	glfwGetMonitorPos(monitor, &monitorX, &monitorY);
	if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
		return {monitorX + (mode->width - width) / 2, monitorY + (mode->height - height) / 2};
	}
	return {monitorX, monitorY};
}
} // namespace

GLFWwindow* initWindow() {
	const WindowPlacement placement = windowPlacement();
	// GLFW reports a zero size as an error but asserts on a negative one, ending the process.
	GLFWwindow* created =
	    placement.width < 0 || placement.height < 0
	        ? nullptr
	        : glfwCreateWindow(placement.width, placement.height, title.c_str(), placement.fullScreenOn, nullptr);
	if (created == nullptr) {
		glfwTerminate();
		Log::error("some sort of window error?");
		return nullptr;
	}
	if (placement.fullScreenOn == nullptr) {
		const glm::ivec2 position = centredOnMonitor(placement.width, placement.height);
		glfwSetWindowPos(created, position.x, position.y);
	}
	glfwSetInputMode(created, GLFW_CURSOR, cursorMode);
	installInputCallbacks(created);
	glfwSetWindowFocusCallback(created, focusCallback);
	return created;
}

void applyWindowMode(GLFWwindow* w) {
	const WindowPlacement placement = windowPlacement();
	// A size GLFW would assert on leaves the window as it is.
	if (placement.width <= 0 || placement.height <= 0) {
		Log::warn("The window keeps its mode: no usable size for the other one");
		return;
	}
	glm::ivec2 position(0);
	if (placement.fullScreenOn == nullptr) {
		position = centredOnMonitor(placement.width, placement.height);
	}
	glfwSetWindowMonitor(w, placement.fullScreenOn, position.x, position.y, placement.width, placement.height,
	                     GLFW_DONT_CARE);
}

void chooseWorkingFolder(const std::string& programFolder) {
	std::error_code error;
	if (std::filesystem::is_directory("assets", error) || programFolder.empty() ||
	    !std::filesystem::is_directory(std::filesystem::path(programFolder) / "assets", error)) {
		return;
	}
	std::filesystem::current_path(programFolder, error);
	if (!error) {
		Log::info("Working in \"" + programFolder +
		          "\", the program's folder: the folder it was started in has no assets");
	}
}

void initialize() {
	if (tuneAllocator) {
		platform::keepFreedMemory();
	}
	chooseWorkingFolder(platform::executableFolder());
	platform::createFolder("data");
	platform::createFolder("data/screenshots");
	platform::createFolder("data/images");

	config.load("data/config.json");
	title = config.title;

	if (config.useLibOVR) {
		ovr_Initialize(nullptr);
		headsetHandle = new HeadsetSession(nullptr);
		ovr_Create(headsetHandle);
		headsetDescription = ovr_GetHmdDesc(*headsetHandle);
		headsetActive = headsetDescription.Type != 0;
	}

	glfwSetErrorCallback(errorCallback);
	if (!glfwInit()) {
		Log::error("GLFW could not be initialised");
		return;
	}
	// GLFW ignores hints given before it is initialised. They stay set for the windows the
	// full-screen toggle makes later.
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);

	if (config.resolution.x == 0 && config.resolution.y == 0) {
		const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
		if (mode != nullptr) {
			config.resolution = ninetyPercentOf(mode->width, mode->height);
		}
	}

	seedRandom(config.rngSeed);

	for (const auto& [category, value] : config.gain) {
		if (category == "master") {
			masterGain = value;
		} else {
			categoricalGain[category] = value;
		}
	}

	int monitorCount = 0;
	GLFWmonitor** monitors = glfwGetMonitors(&monitorCount);
	if (monitors == nullptr || monitorCount == 0) {
		Log::error("monitor error");
		return;
	}
	config.monitor = clampMonitorIndex(config.monitor, monitorCount);
	// A negative index would read before the list; such a setting means the first monitor.
	monitor = monitors[config.monitor < 0 ? 0 : config.monitor];
	// A window larger than the screen cannot be seen whole, and far larger ones fail in the
	// window system or the GL driver with nothing the player could act on.
	if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
		const Configuration::Resolution fitted = fitOnScreen(config.resolution, mode->width, mode->height);
		if (fitted.x != config.resolution.x || fitted.y != config.resolution.y) {
			Log::warn("\"resolution\" " + std::to_string(config.resolution.x) + " x " +
			          std::to_string(config.resolution.y) + " is larger than the screen; the window is " +
			          std::to_string(fitted.x) + " x " + std::to_string(fitted.y));
			config.resolution = fitted;
		}
	}

	window = initWindow();
	glfwMakeContextCurrent(window);
	applySwapInterval();

	glewExperimental = GL_TRUE;
	const GLenum glewStatus = glewInit();
	if (glewStatus != GLEW_OK) {
		Log::error(std::string("GLEW could not be initialised (") +
		           reinterpret_cast<const char*>(glewGetErrorString(glewStatus)) + ")");
		return;
	}
	// GLEW's experimental loader can leave a harmless GL_INVALID_ENUM behind on core contexts.
	glGetError();

	if (FT_Init_FreeType(&freetypeLibrary) != 0) {
		Log::error("Couldn't initialize FreeType library");
		return;
	}

	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	glfwSetCursorPos(window, width / 2, height / 2);

	Log::info("*** Vesk Initialization ***");
}

void destruct() {
	Scenario::deleteDefaultAssets();
	releaseSharedResources();

	// The GL driver goes with the window system below; its caches must not look like the
	// program's leaks at exit.
	platform::keepLoadedLibrariesMapped();
	if (window != nullptr) {
		removeInputCallbacks(window);
		glfwSetWindowFocusCallback(window, nullptr);
		glfwDestroyWindow(window);
		window = nullptr;
	}
	glfwTerminate();

	if (headsetActive) {
		ovr_Destroy(*headsetHandle);
		ovr_Shutdown();
		headsetActive = false;
	}
	delete headsetHandle;
	headsetHandle = nullptr;

	if (freetypeLibrary != nullptr) {
		FT_Done_FreeType(freetypeLibrary);
		freetypeLibrary = nullptr;
	}
	closeOpenAl();
	// A start after this one measures its first step from its own clock's beginning.
	restartStepTime();

	Log::info("*** Vesk Destruction ***");
}

void shutDownAfterStop() {
	platform::keepLoadedLibrariesMapped();
	closeOpenAl();
	glfwTerminate();
	window = nullptr;
	restartStepTime();
}

} // namespace vesk
