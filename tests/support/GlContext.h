#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

/// One hidden window with an OpenGL 3.3 core context per test program, created on first
/// use (window creation is slow under software rendering) and made `vesk::window`.
GLFWwindow* sharedGlWindow();

/// Base for tests that draw: the shared context is current and the default framebuffer is
/// bound, with a viewport over the whole window.
class GlTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { sharedGlWindow(); }
	void SetUp() override;
};
