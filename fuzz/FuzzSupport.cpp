/*
 * Sets up the process-wide state the fuzz targets share: a silent log whose errors throw, and a
 * temporary working folder holding an empty "data" folder and a link to the source tree's assets,
 * removed at exit. prepare, openGl and openFreeType return early once their state exists. Each
 * open function aborts the process when its library cannot start, so an input never runs against
 * half-started state. readJson and writeInput turn raw input into parsed JSON or a file inside the
 * scratch folder.
 */
#include "FuzzSupport.h"

#include "audio/OpenALDevice.h"
#include "core/Engine.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzzing {
namespace {
fs::path scratch;

void removeScratch() {
	std::error_code ignored;
	// The working folder moves out first so the scratch folder can be removed; errors are ignored
	// because this runs during exit.
	fs::current_path(fs::temp_directory_path(), ignored);
	fs::remove_all(scratch, ignored);
}
} // namespace

void prepare() {
	if (!scratch.empty()) {
		return;
	}
	Log::setSink([](Log::Level, const std::string&) {});
	Log::throwOnError = true;
	char pattern[] = "/tmp/nimbrel-fuzz-XXXXXX";
	// mkdtemp replaces the X's in place, so on success pattern holds the created folder's name.
	if (mkdtemp(pattern) == nullptr) {
		std::perror("mkdtemp");
		std::abort();
	}
	scratch = pattern;
	fs::create_directories(scratch / "data");
	fs::create_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", scratch / "assets");
	fs::current_path(scratch);
	std::atexit(removeScratch);
}

void openAudio() {
	vesk::initOpenAl();
}

void openGl() {
	if (vesk::window != nullptr) {
		return;
	}
	if (!glfwInit()) {
		std::fputs("GLFW could not start: this target needs a display\n", stderr);
		std::abort();
	}
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	GLFWwindow* window = glfwCreateWindow(64, 64, "fuzz", nullptr, nullptr);
	if (window == nullptr) {
		std::fputs("no OpenGL 3.3 core context\n", stderr);
		std::abort();
	}
	glfwMakeContextCurrent(window);
	glewExperimental = GL_TRUE;
	if (glewInit() != GLEW_OK) {
		std::fputs("GLEW could not start\n", stderr);
		std::abort();
	}
	// Clears any error flag setup left behind, so later error checks see only what the loaders
	// cause.
	glGetError();
	// Kept until the process ends: tearing a context down during exit races the driver's cleanup.
	vesk::window = window;
}

void openFreeType() {
	if (vesk::freetypeLibrary == nullptr && FT_Init_FreeType(&vesk::freetypeLibrary) != 0) {
		std::fputs("FreeType could not start\n", stderr);
		std::abort();
	}
}

bool readJson(const std::uint8_t* data, std::size_t size, Json::Value& json) {
	std::string errors;
	return vesk::parseJson(std::string(reinterpret_cast<const char*>(data), size), json, errors, true);
}

std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
	std::ofstream out(name, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
	// The name comes back unchanged; a relative name resolves against the scratch folder prepare
	// moved into.
	return name;
}

} // namespace fuzzing
