#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

/// The engine started once per test program by its own `initialize`, as the program starts
/// it: a 256 x 256 window with the OpenGL 3.3 core context as `vesk::window`, GLEW and
/// FreeType. Made on first use (window creation is slow under software rendering); its
/// input callbacks are off, because the tests hand input to Keyboard and Mouse themselves.
GLFWwindow* sharedGlWindow();

/// No OpenGL error since the last look: none waiting in OpenGL's error flag, and none that the
/// engine's GL gateway took from it and reported (a debug build checks every engine GL call).
::testing::AssertionResult noGlError();

/// Base for tests that draw: the shared context is current and the default framebuffer is
/// bound, with a viewport over the whole window.
class GlTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { sharedGlWindow(); }
	void SetUp() override;
};
