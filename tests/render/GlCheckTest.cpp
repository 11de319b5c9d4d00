// The GL gateway of a debug build: a failing call is reported with its file and line through
// the log, as a warning that does not stop the program.
#include "render/GlCheck.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

class GlCheckTest : public GlTest {
protected:
	LogCapture log;
	// As in the program: an error stops it, so a report that stopped it would show here.
	StopOnError stopOnError;
};

/// Line `number` (from 1) of an engine source file.
std::string sourceLine(const std::string& path, int number) {
	std::ifstream file(std::string(NIMBREL_SOURCE_DIR) + "/" + path);
	std::string line;
	for (int i = 0; i < number && std::getline(file, line); ++i) {
	}
	return line;
}

/// The plainest shader a surface can draw with.
Shader* copyShader() {
	auto* shader = new Shader();
	shader->setSources("#version 150\n"
	                   "in vec3 aVertexPosition;\n"
	                   "void main() { gl_Position = vec4(aVertexPosition, 1.0); }\n",
	                   "#version 150\n"
	                   "out vec4 outColor;\n"
	                   "void main() { outColor = vec4(1.0); }\n");
	return shader;
}

} // namespace

TEST_F(GlCheckTest, AFailingCallIsReportedWithItsFileAndLineAndTheProgramGoesOn) {
	ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	const std::uint64_t before = vesk::glErrorsReported();

	const int line = __LINE__ + 1;
	glCheck(glEnable(0x7FFF));

	const std::string expected =
	    "OpenGL error GL_INVALID_ENUM in GlCheckTest.cpp:" + std::to_string(line) + ": glEnable(0x7FFF)";
	EXPECT_EQ(log.at(Log::Level::Warning), std::vector<std::string>{expected});
	EXPECT_EQ(vesk::glErrorsReported(), before + 1);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the report takes the error from OpenGL";

	// A call that succeeds reports nothing, and a checked call's value is the call's own.
	const GLboolean enabled = glCheck(glIsEnabled(GL_BLEND));
	EXPECT_EQ(enabled, glIsEnabled(GL_BLEND));
	EXPECT_EQ(log.messages.size(), 1u);
}

TEST_F(GlCheckTest, AnEngineCallThatFailsNamesTheEngineSourceLineOfTheCall) {
	// A texture name OpenGL never made: binding it is an invalid operation in a core context.
	const GLuint neverMade = 987654;
	ASSERT_FALSE(glIsTexture(neverMade));
	Shader* shader = copyShader();
	auto* surface = new RenderSurface(shader);
	// No mipmaps to build, whose failure on the texture bound instead would be a second report.
	surface->scaleModeMin = GL_NEAREST;
	surface->render(neverMade);

	const std::vector<std::string> warnings = log.at(Log::Level::Warning);
	ASSERT_EQ(warnings.size(), 1u);
	std::smatch match;
	const std::regex report(R"(OpenGL error GL_INVALID_OPERATION in RenderSurface\.cpp:(\d+): (.*))");
	ASSERT_TRUE(std::regex_match(warnings[0], match, report)) << warnings[0];
	EXPECT_EQ(match[2], "glBindTexture(GL_TEXTURE_2D, textureId)");
	EXPECT_NE(sourceLine("engine/render/RenderSurface.cpp", std::stoi(match[1])).find(match[2]), std::string::npos)
	    << "the reported line holds the call";
	surface->decrementAndDelete();
}
