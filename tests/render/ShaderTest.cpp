/*
 * Checks the Shader class against a live GL context, driving it through its observable fields:
 * file loading, attribute and uniform lookup, failures that stop the engine, unload and reload,
 * the dirty flag, the registry of live shaders and the per-frame refresh. GLSL sources are kept as
 * strings and either written into the fixture's work directory or passed straight to setSources. A
 * shader links its program only in load, and unload throws the program away; several tests depend
 * on that split. Failures are turned into EngineStop exceptions under StopOnError, so their
 * messages can be compared as text.
 */
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderBase.h"
#include "render/Shader.h"
#include "render/ShaderComponents.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every attribute feeds the output, so the linker keeps all four active and each one gets a
// location.
const std::string fullVertex = "#version 150\n"
                               "in vec3 aVertexPosition;\n"
                               "in vec4 aVertexColor;\n"
                               "in vec3 aVertexNormals;\n"
                               "in vec2 aVertexUVs;\n"
                               "out vec4 colour;\n"
                               "void main(){\n"
                               "\tcolour = aVertexColor + vec4(aVertexNormals, 0) + vec4(aVertexUVs, 0, 0);\n"
                               "\tgl_Position = vec4(aVertexPosition, 1);\n"
                               "}";
// The same shader without aVertexNormals, so that attribute's location must come back as -1.
const std::string noNormalsVertex = "#version 150\n"
                                    "in vec3 aVertexPosition;\n"
                                    "in vec4 aVertexColor;\n"
                                    "in vec2 aVertexUVs;\n"
                                    "out vec4 colour;\n"
                                    "void main(){\n"
                                    "\tcolour = aVertexColor + vec4(aVertexUVs, 0, 0);\n"
                                    "\tgl_Position = vec4(aVertexPosition, 1);\n"
                                    "}";
// numLights feeds the output, so it stays an active uniform and its location can be found.
const std::string colourFragment = "#version 150\n"
                                   "in vec4 colour;\n"
                                   "uniform int numLights;\n"
                                   "out vec4 outColor;\n"
                                   "void main(){ outColor = colour * float(numLights); }";
// Passes each triangle through unchanged but renames the varying, so only geometryFragment, which
// reads geometryColour, links after it.
const std::string passGeometry = "#version 150\n"
                                 "layout(triangles) in;\n"
                                 "layout(triangle_strip, max_vertices = 3) out;\n"
                                 "in vec4 colour[];\n"
                                 "out vec4 geometryColour;\n"
                                 "void main(){\n"
                                 "\tfor(int i = 0; i < 3; ++i){ geometryColour = colour[i]; gl_Position = "
                                 "gl_in[i].gl_Position; EmitVertex(); }\n"
                                 "\tEndPrimitive();\n"
                                 "}";
const std::string geometryFragment = "#version 150\n"
                                     "in vec4 geometryColour;\n"
                                     "out vec4 outColor;\n"
                                     "void main(){ outColor = geometryColour; }";

/// Counts how often the uniforms are sent.
class CountingShader : public Shader {
public:
	// Counts each uniform upload and keeps the node it was given, so a test can tell whether and
	// how often configureUniforms ran.
	void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) override {
		++configured;
		lastNode = node;
	}
	int configured = 0;
	// Starts as a non-null value, so a later nullptr shows the call really passed nullptr and that
	// the field was not simply left unset.
	NodeRenderable* lastNode = reinterpret_cast<NodeRenderable*>(1);
};

class ShaderTest : public GlTest {
protected:
	TempWorkDir dir;
};

// Returns the EngineStop message thrown by load, or an empty string if load succeeded; the
// StopOnError and LogCapture guards cover only this call.
std::string stopMessage(Shader& shader) {
	StopOnError stop;
	LogCapture log;
	try {
		shader.load();
	} catch (const EngineStop& e) {
		return e.what();
	}
	return "";
}

} // namespace

TEST_F(ShaderTest, LoadsFromFilesAndFindsTheAttributesTheProgramUses) {
	dir.write("all.vert", fullVertex);
	dir.write("all.frag", colourFragment);
	dir.write("partial.vert", noNormalsVertex);
	dir.write("partial.frag", colourFragment);
	dir.write("staged.vert", fullVertex);
	dir.write("staged.frag", geometryFragment);
	dir.write("staged.geom", passGeometry);

	// The name gets .vert and .frag appended, and the vertex source is already read at
	// construction, before any load.
	Shader all("all", false, false);
	EXPECT_EQ(all.vertFile, "all.vert");
	EXPECT_EQ(all.fragFile, "all.frag");
	EXPECT_EQ(all.vertSource, fullVertex);
	EXPECT_TRUE(all.isDirty);
	EXPECT_FALSE(all.isCompiled);
	EXPECT_EQ(all.programId, Shader::noProgram);
	all.load();
	ASSERT_TRUE(all.loaded);
	EXPECT_TRUE(glIsProgram(all.programId));
	// Each location must be non-negative and appear once in the array, so no two attributes share
	// a slot.
	const GLint locations[] = {all.aVertexPositionLocation, all.aVertexColorLocation, all.aVertexNormalsLocation,
	                           all.aVertexUVsLocation};
	for (GLint location : locations) {
		EXPECT_GE(location, 0);
		EXPECT_EQ(std::count(std::begin(locations), std::end(locations), location), 1);
	}
	EXPECT_GE(all.numLightsLocation, 0);

	Shader partial("partial", false, false);
	partial.load();
	EXPECT_EQ(partial.aVertexNormalsLocation, -1);
	EXPECT_GE(partial.aVertexPositionLocation, 0);
	EXPECT_GE(partial.aVertexColorLocation, 0);
	EXPECT_GE(partial.aVertexUVsLocation, 0);

	Shader staged("staged", true, false);
	EXPECT_TRUE(staged.hasGeometryShader);
	EXPECT_EQ(staged.geomFile, "staged.geom");
	staged.load();
	ASSERT_TRUE(staged.loaded);
	GLint attached = 0;
	// Only the geometry stage remains attached, per the comment below, so the count is 1 and not
	// 3.
	glGetProgramiv(staged.programId, GL_ATTACHED_SHADERS, &attached);
	// Vertex and fragment stages are detached after linking; the geometry stage stays
	// attached (flagged for deletion with the program).
	EXPECT_EQ(attached, 1);

	// Every program is released so none outlives the test or hides a GL error from noGlError.
	for (Shader* shader : {&all, &partial, &staged}) {
		shader->unload();
	}
	EXPECT_TRUE(noGlError());
}

// The fragment file is read while the shader is being constructed, so the stop comes from the
// constructor, and afterwards the live-shader list must be empty.
TEST_F(ShaderTest, AMissingSourceFileStopsThroughTheFileReader) {
	dir.write("lonely.vert", fullVertex);
	StopOnError stop;
	LogCapture log;
	try {
		Shader shader("lonely", false, true);
		ADD_FAILURE() << "the missing fragment file did not stop the program";
	} catch (const EngineStop& e) {
		EXPECT_STREQ(e.what(), "File \"lonely.frag\" could not be opened for reading.");
	}
	EXPECT_TRUE(Shader::allShaders.empty());
}

TEST_F(ShaderTest, ACompileErrorStopsWithTheSourceAndTheInfoLog) {
	const std::string broken = "#version 150\nout vec4 outColor;\nvoid main(){ outColor = vec4(1) +; }";
	Shader shader;
	shader.setSources(fullVertex, broken);
	const std::string message = stopMessage(shader);
	// The message must begin with the fixed text, a blank line, the failing source, a blank line
	// and a tab; the driver's info log follows, so only the head is compared exactly.
	const std::string head = "Shader could not be compiled.\n\n" + broken + "\n\n\t";
	ASSERT_EQ(message.substr(0, head.size()), head);
	EXPECT_GT(message.size(), head.size()) << "no info log";
	EXPECT_FALSE(shader.loaded);
	EXPECT_EQ(shader.programId, Shader::noProgram);
}

TEST_F(ShaderTest, ALinkErrorStopsWithTheProgramLog) {
	// Both stages compile, but the fragment stage has no main function.
	Shader shader;
	// Both stages compile; the error appears only when they are linked together.
	shader.setSources(fullVertex, "#version 150\nout vec4 outColor;\nvoid notMain(){ outColor = vec4(1); }");
	const std::string message = stopMessage(shader);
	const std::string head = "Shader could not be loaded";
	ASSERT_EQ(message.substr(0, head.size()), head);
	EXPECT_GT(message.size(), head.size()) << "no info log";
	EXPECT_FALSE(shader.loaded);
}

TEST_F(ShaderTest, UnloadThenLoadRelinksTheStoredSourcesAndTakesNewOnes) {
	Shader shader;
	shader.setSources(fullVertex, colourFragment);
	shader.load();
	// Cleared by hand, so the check after unload proves that unload raises it again.
	shader.isDirty = false;
	const GLuint first = shader.programId;

	shader.unload();
	EXPECT_FALSE(shader.loaded);
	// After unload the id is 0 and every attribute and uniform location is reset to -1.
	EXPECT_EQ(shader.programId, 0u);
	EXPECT_FALSE(glIsProgram(first));
	EXPECT_TRUE(shader.isDirty);
	EXPECT_EQ(shader.aVertexPositionLocation, -1);
	EXPECT_EQ(shader.aVertexNormalsLocation, -1);
	EXPECT_EQ(shader.numLightsLocation, -1);

	shader.load();
	EXPECT_TRUE(glIsProgram(shader.programId));
	EXPECT_GE(shader.aVertexNormalsLocation, 0);

	// New sources wait for the next load.
	dir.write("swap.vert", noNormalsVertex);
	dir.write("swap.frag", colourFragment);
	// Only stores the new sources: locations from the current program stay until an unload and
	// load relink.
	shader.loadFromFile("swap.vert", "swap.frag");
	EXPECT_GE(shader.aVertexNormalsLocation, 0);
	shader.unload();
	shader.load();
	EXPECT_EQ(shader.aVertexNormalsLocation, -1);
	shader.unload();
}

TEST_F(ShaderTest, SetUniformSetsTheProgramsOwnUniformsAcrossReloads) {
	// Two programs whose "fade" sits at different places: a location kept from the first
	// program would set something else in the second.
	const std::string oneUniform = "#version 150\n"
	                               "uniform float fade;\n"
	                               "out vec4 outColor;\n"
	                               "void main(){ outColor = vec4(fade); }";
	const std::string twoUniforms = "#version 150\n"
	                                "uniform vec4 tint[4];\n"
	                                "uniform float fade;\n"
	                                "out vec4 outColor;\n"
	                                "void main(){ outColor = tint[3] * fade; }";
	Shader shader;
	// Reads fade back from the program itself, not from any cache kept by Shader.
	const auto sent = [&shader] {
		GLfloat value = -1;
		glGetUniformfv(shader.programId, glGetUniformLocation(shader.programId, "fade"), &value);
		return value;
	};
	// Before any load there is no program; the call is expected to leave no lookup behind.
	shader.setUniform("fade", 0.5f);
	EXPECT_EQ(shader.uniformLocation("fade"), -1) << "nothing is loaded yet";

	shader.setSources(fullVertex, oneUniform);
	shader.load();
	shader.setUniform("fade", 0.25f);
	EXPECT_EQ(sent(), 0.25f);
	shader.setUniform("not in the program", 1.0f);
	const GLint firstLocation = shader.uniformLocation("fade");

	shader.unload();
	shader.setSources(fullVertex, twoUniforms);
	shader.load();
	ASSERT_NE(glGetUniformLocation(shader.programId, "fade"), firstLocation);
	shader.setUniform("fade", 0.75f);
	EXPECT_EQ(sent(), 0.75f);
	EXPECT_TRUE(noGlError());
	shader.unload();
}

TEST_F(ShaderTest, UnloadingSomethingThatIsNotAProgramStops) {
	Shader shader;
	shader.setSources(fullVertex, colourFragment);
	shader.load();
	const GLuint real = shader.programId;
	// Moves the id 1000 past the real one, a name assumed not to be a program, so unload must stop
	// with its message.
	shader.programId = real + 1000;
	{
		StopOnError stop;
		LogCapture log;
		EXPECT_THROW(shader.unload(), EngineStop);
		EXPECT_TRUE(log.contains("not actually a shader?"));
	}
	// The shader no longer holds the real id, so the program is deleted here directly.
	glDeleteProgram(real);
}

// clean calls configureUniforms only while isDirty and then clears the flag; makeDirty raises it
// again, so four calls give 1, 1, 2, 2.
TEST_F(ShaderTest, CleanSendsUniformsOnlyWhileDirty) {
	CountingShader shader;
	shader.setSources(fullVertex, colourFragment);
	ASSERT_TRUE(shader.isDirty);
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 1);
	EXPECT_FALSE(shader.isDirty);
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 1);
	shader.makeDirty();
	shader.clean(nullptr, nullptr, nullptr);
	shader.clean(nullptr, nullptr, nullptr);
	EXPECT_EQ(shader.configured, 2);
}

TEST_F(ShaderTest, AllShadersListsTheLiveShadersInConstructionOrder) {
	// Checks are made relative to the list size at the start, so shaders that are already alive do
	// not matter.
	const std::size_t before = Shader::allShaders.size();
	auto* first = new Shader();
	auto* second = new ComponentShaderBase();
	auto* third = new Shader();
	ASSERT_EQ(Shader::allShaders.size(), before + 3);
	EXPECT_EQ(Shader::allShaders[before], first);
	EXPECT_EQ(Shader::allShaders[before + 1], second);
	EXPECT_EQ(Shader::allShaders[before + 2], third);

	// One decrementAndDelete removes the shader from the list, and the rest keep their order.
	second->decrementAndDelete();
	ASSERT_EQ(Shader::allShaders.size(), before + 2);
	EXPECT_EQ(Shader::allShaders[before], first);
	EXPECT_EQ(Shader::allShaders[before + 1], third);
	first->decrementAndDelete();
	third->decrementAndDelete();
	EXPECT_EQ(Shader::allShaders.size(), before);
}

// refreshAll skips shaders without a program, cleans each loaded one once with a null node, and
// raises lightsDirty on component shaders.
TEST_F(ShaderTest, TheFramePassCleansEveryShaderWithAProgramAndRaisesLights) {
	CountingShader neverLoaded;
	neverLoaded.setSources(fullVertex, colourFragment);
	CountingShader loaded;
	loaded.setSources(fullVertex, colourFragment);
	loaded.load();
	ComponentShaderBase lit;
	lit.addComponent(new ShaderComponentMVP(&lit));
	lit.addComponent(new ShaderComponentDiffuse(&lit));
	lit.compileShader();
	lit.load();
	ComponentShaderBase unlit;
	unlit.addComponent(new ShaderComponentMVP(&unlit));
	unlit.compileShader();
	unlit.load();
	// Cleared first, so the pass must visibly raise the flags again.
	lit.lightsDirty = false;
	unlit.lightsDirty = false;

	MatrixStack matrixStack;
	RenderOptions renderOptions;
	Shader::refreshAll(&matrixStack, &renderOptions);

	EXPECT_EQ(neverLoaded.configured, 0);
	EXPECT_TRUE(neverLoaded.isDirty);
	EXPECT_EQ(loaded.configured, 1);
	EXPECT_EQ(loaded.lastNode, nullptr);
	EXPECT_FALSE(lit.isDirty);
	// Raised for every component shader, and left raised for the scene's draw: this pass
	// carries no lights to send.
	EXPECT_TRUE(unlit.lightsDirty);
	EXPECT_TRUE(lit.lightsDirty);
	// renderOptions is left pointing at unlit, the last live shader with a program in construction
	// order.
	EXPECT_EQ(renderOptions.shader, &unlit);

	// neverLoaded is left out because it never had a program to unload.
	for (Shader* shader : std::initializer_list<Shader*>{&loaded, &lit, &unlit}) {
		shader->unload();
	}
	EXPECT_TRUE(noGlError());
}
