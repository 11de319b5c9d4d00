#pragma once

#include "core/LiveCounts.h"
#include "core/NodeResource.h"

#include <GL/glew.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MatrixStack;
class NodeRenderable;
class RenderOptions;

/// A GLSL program: vertex, fragment and optional geometry source texts, compiled and
/// linked by `load`, released by `unload`. The sources stay in memory, so the program can
/// be rebuilt after `unload` (`Game::unload` and `Game::load`).
///
/// `isDirty` lets a subclass send its uniforms only when something changed; `clean` is
/// called once per draw after `glUseProgram` (`ComponentShaderBase` describes the whole
/// protocol). Every live shader is listed in `allShaders`, which the frame loop walks once
/// per frame (`refreshAll`). A shader whose sources are the owner's own (a render surface's
/// effects) takes its uniforms through `setUniform`. Shared by reference count.
class Shader : public NodeResource {
public:
	/// A shader without sources, filled in later (`setSources`); the component shaders
	/// generate theirs.
	Shader();
	/// Sources from `file` + ".vert", ".frag" and, with a geometry stage, ".geom".
	Shader(const std::string& file, bool hasGeometryShader, bool autoRelease);
	~Shader() override;

	/// Sets the program's uniforms for one draw. The node is the mesh being drawn, or null
	/// in the per-frame pass.
	virtual void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);
	/// `configureUniforms` if dirty, then clean.
	virtual void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node);
	virtual void makeDirty();
	/// Called by the per-frame pass before the shader cleans; nothing by default.
	virtual void startFrame() {}

	/// Compiles and links the stored sources. A compile or link failure is an error that
	/// carries the source or the program's info log.
	void load() override;
	void unload() override;

	/// Reads the source files (a missing file stops the program). New sources take effect at
	/// the next `load`, so a live shader is unloaded and loaded again to switch.
	void loadFromFile(const std::string& vertexFile, const std::string& fragmentFile);
	void loadFromFile(const std::string& vertexFile, const std::string& fragmentFile, const std::string& geometryFile);
	void setSources(const std::string& vertexSource, const std::string& fragmentSource);
	void setSources(const std::string& vertexSource, const std::string& fragmentSource,
	                const std::string& geometrySource);

	/// The location of a uniform of the linked program, looked up once per load; -1 when the
	/// program has no such uniform or none is loaded.
	GLint uniformLocation(const std::string& uniformName);
	/// Makes the program current and sets the uniform, which keeps the value for every later
	/// draw. Skipped when the program has no such uniform or none is loaded.
	void setUniform(const std::string& uniformName, float value);

	/// The per-frame pass the frame loop runs before drawing: every shader's lights are
	/// marked for upload, and every shader that has a program cleans its uniforms with no
	/// node (`renderOptions->shader` is left on the last shader cleaned).
	static void refreshAll(MatrixStack* matrixStack, RenderOptions* renderOptions);

	/// Every shader alive, in construction order. Holds no references.
	static std::vector<Shader*> allShaders;

	/// The program id of a shader that was never loaded.
	static constexpr GLuint noProgram = static_cast<GLuint>(-1);

	GLint numLightsLocation = -1;
	GLint aVertexPositionLocation = -1;
	GLint aVertexColorLocation = -1;
	GLint aVertexNormalsLocation = -1;
	GLint aVertexUVsLocation = -1;
	/// The linked program; `noProgram` before the first load, 0 after `unload`.
	GLuint programId = noProgram;
	bool hasGeometryShader = false;
	/// Uniforms must be sent before the next draw.
	bool isDirty = false;
	std::string vertFile;
	std::string fragFile;
	std::string geomFile;
	std::string vertSource;
	std::string fragSource;
	std::string geomSource;
	/// The sources were generated and accepted by the component shader generator; only
	/// such shaders can be given to a `MeshEntity`.
	bool isCompiled = false;
	/// Several draws of one mesh with this shader may go out as one instanced draw
	/// (`DrawBatch`): only a component shader whose draws differ by nothing but the MVP.
	bool drawsInstanced = false;

	Shader(const Shader&) = delete;
	Shader& operator=(const Shader&) = delete;

protected:
	/// Compiles `sources` (type and text of each stage, in order) and links them into a program
	/// with the engine's vertex attributes at their fixed places and `extraAttributes` at theirs.
	/// 0, with the reason in `failure` and nothing left behind, when a stage does not compile
	/// or the program does not link.
	static GLuint buildProgram(const std::vector<std::pair<GLenum, std::string>>& sources,
	                           const std::vector<std::pair<GLuint, const char*>>& extraAttributes,
	                           std::string& failure);

private:
	void resetLocations();

	/// Locations looked up since the last load, by name.
	std::map<std::string, GLint, std::less<>> uniformLocations;

	LiveCounter<&LiveCounts::shaders> liveCounter;
};
