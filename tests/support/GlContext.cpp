#include "support/GlContext.h"

#include "core/Engine.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <stdexcept>

namespace {
constexpr int windowSize = 256;

}

GLFWwindow* sharedGlWindow() {
	static GLFWwindow* window = [] {
		if (!glfwInit()) {
			throw std::runtime_error("GLFW could not start: no display?");
		}
		glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
		glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
		glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
		glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
		GLFWwindow* created = glfwCreateWindow(windowSize, windowSize, "test", nullptr, nullptr);
		if (created == nullptr) {
			throw std::runtime_error("no OpenGL 3.3 core context");
		}
		glfwMakeContextCurrent(created);
		glewExperimental = GL_TRUE;
		if (glewInit() != GLEW_OK) {
			throw std::runtime_error("GLEW could not start");
		}
		glGetError();
		// Kept for the whole program: tearing a context down during exit races Mesa's own cleanup.
		vesk::window = created;
		return created;
	}();
	return window;
}

void GlTest::SetUp() {
	glfwMakeContextCurrent(sharedGlWindow());
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, windowSize, windowSize);
}
