#include "support/GlContext.h"

#include "core/Engine.h"
#include "render/GlCheck.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdint>
#include <string>

namespace {
constexpr int windowSize = 256;
}

GLFWwindow* sharedGlWindow() {
	static GLFWwindow* window = [] {
		// The program's own start-up, so a fault in it fails these tests too. It writes its
		// working folders and settings into a scratch folder that goes again once it is done.
		const TempWorkDir dir;
		const std::string size = std::to_string(windowSize);
		dir.write("data/config.json",
		          R"({"resolution": {"x": )" + size + R"(, "y": )" + size + R"(}, "title": "test"})");
		const StopOnError stop;
		vesk::initialize();
		// The tests are the only input: events from other programs' windows on the same display
		// must neither reach Keyboard and Mouse nor turn input off.
		vesk::removeInputCallbacks(vesk::window);
		glfwSetWindowFocusCallback(vesk::window, nullptr);
		// Kept for the whole program: tearing a context down during exit races Mesa's own cleanup.
		return vesk::window;
	}();
	return window;
}

::testing::AssertionResult noGlError() {
	static std::uint64_t reportedBefore = 0;
	const GLenum waiting = glGetError();
	const std::uint64_t reported = vesk::glErrorsReported() - reportedBefore;
	reportedBefore = vesk::glErrorsReported();
	if (waiting != GL_NO_ERROR) {
		return ::testing::AssertionFailure() << "OpenGL error " << waiting;
	}
	if (reported != 0) {
		return ::testing::AssertionFailure() << reported << " OpenGL error(s) reported by the engine's GL calls";
	}
	return ::testing::AssertionSuccess();
}

void GlTest::SetUp() {
	glfwMakeContextCurrent(sharedGlWindow());
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, windowSize, windowSize);
}
