/*
 * Compiles and links GLSL programs from vertex, fragment and optional geometry sources, and keeps
 * every live shader in one global list. Setting sources from files or strings only marks the
 * shader uncompiled and dirty. load builds the program through buildProgram, caches attribute
 * locations and marks the shader loaded; unload deletes the program and clears every cached
 * location. Uniforms are set lazily: clean runs configureUniforms only while the shader is dirty,
 * and uniformLocation caches lookups per program. refreshAll, once a frame, forgets the recorded
 * GL bindings and cleans each shader that has a program.
 */
#include "render/Shader.h"

#include "core/Files.h"
#include "core/Log.h"
#include "core/RenderOptions.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/Vertex.h"

#include <algorithm>

// Every constructed shader in creation order, so refreshAll can reach them; each destructor
// removes its own entry.
std::vector<Shader*> Shader::allShaders;

namespace {

// Asks GL for the log length, reads into a buffer one byte longer, then trims at the first null; a
// length of 0 gives an empty string.
std::string infoLog(GLuint object, bool isProgram) {
	GLint length = 0;
	if (isProgram) {
		glCheck(glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
	} else {
		glCheck(glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
	}
	std::string log(static_cast<std::size_t>(length) + 1, '\0');
	if (isProgram) {
		glCheck(glGetProgramInfoLog(object, length + 1, nullptr, log.data()));
	} else {
		glCheck(glGetShaderInfoLog(object, length + 1, nullptr, log.data()));
	}
	// GL's reported length counts the terminator, so cutting at the first null drops it and the
	// spare byte.
	log.resize(log.find('\0'));
	return log;
}

/// One compiled stage, or 0 with `failure` describing why.
GLuint compileStage(GLenum type, const std::string& source, std::string& failure) {
	const GLuint stage = glCheck(glCreateShader(type));
	const GLchar* text = source.c_str();
	// With an explicit length GL reads exactly source.size() characters.
	const auto length = static_cast<GLint>(source.size());
	glCheck(glShaderSource(stage, 1, &text, &length));
	glCheck(glCompileShader(stage));
	GLint status = GL_FALSE;
	glCheck(glGetShaderiv(stage, GL_COMPILE_STATUS, &status));
	if (status == GL_TRUE) {
		return stage;
	}
	// The message carries the whole source and then the compiler log, so the failing line can be
	// matched by eye.
	failure = "Shader could not be compiled.\n\n" + source + "\n\n\t" + infoLog(stage, false);
	// A failed stage is never returned, so it has to be freed here or nothing would free it.
	glCheck(glDeleteShader(stage));
	return 0;
}

void deleteStages(const std::vector<GLuint>& stages) {
	for (GLuint stage : stages) {
		glCheck(glDeleteShader(stage));
	}
}

} // namespace

// Has no sources until setSources or loadFromFile is called; it releases itself automatically and
// is listed so refreshAll visits it.
Shader::Shader() : NodeResource(true) {
	allShaders.push_back(this);
}

// Reads file.vert and file.frag, plus file.geom when asked, right away; compiling waits for load.
Shader::Shader(const std::string& file, bool hasGeometryShader, bool autoRelease) : NodeResource(autoRelease) {
	if (hasGeometryShader) {
		loadFromFile(file + ".vert", file + ".frag", file + ".geom");
	} else {
		loadFromFile(file + ".vert", file + ".frag");
	}
	allShaders.push_back(this);
}

Shader::~Shader() {
	// Normally unloaded by the node walk first; a program still alive goes with its owner
	// rather than staying behind in the context.
	if (loaded && programId != 0 && programId != noProgram && glCheck(glIsProgram(programId))) {
		glCheck(glDeleteProgram(programId));
		vesk::forgetProgram(programId);
	}
	if (auto it = std::find(allShaders.begin(), allShaders.end(), this); it != allShaders.end()) {
		allShaders.erase(it);
	}
}

// Does nothing here; subclasses set their uniforms in it, and clean calls it only while the shader
// is dirty.
void Shader::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
}

void Shader::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// Uniform values stay in the program, so they are set once after each change or relink rather
	// than on every draw.
	if (isDirty) {
		configureUniforms(matrixStack, renderOptions, node);
		isDirty = false;
	}
}

void Shader::makeDirty() {
	isDirty = true;
}

void Shader::loadFromFile(const std::string& vertexFile, const std::string& fragmentFile) {
	vertFile = vertexFile;
	fragFile = fragmentFile;
	const std::string vertexText = vesk::readFile(vertFile);
	const std::string fragmentText = vesk::readFile(fragFile);
	// Going through setSources drops any geometry stage and marks the shader uncompiled and dirty.
	setSources(vertexText, fragmentText);
}

void Shader::loadFromFile(const std::string& vertexFile, const std::string& fragmentFile,
                          const std::string& geometryFile) {
	vertFile = vertexFile;
	fragFile = fragmentFile;
	geomFile = geometryFile;
	const std::string vertexText = vesk::readFile(vertFile);
	const std::string fragmentText = vesk::readFile(fragFile);
	const std::string geometryText = vesk::readFile(geomFile);
	setSources(vertexText, fragmentText, geometryText);
}

void Shader::setSources(const std::string& vertexSource, const std::string& fragmentSource) {
	vertSource = vertexSource;
	fragSource = fragmentSource;
	hasGeometryShader = false;
	// programId is left as it is, and load returns at once while loaded, so new sources take
	// effect only after an unload and a load.
	isDirty = true;
	isCompiled = false;
}

void Shader::setSources(const std::string& vertexSource, const std::string& fragmentSource,
                        const std::string& geometrySource) {
	// This call clears hasGeometryShader, so the flag is set to true only after it.
	setSources(vertexSource, fragmentSource);
	geomSource = geometrySource;
	hasGeometryShader = true;
}

// Compiles each source in order, binds the fixed attribute slots and the extra ones, then links.
// Returns the program, or 0 with `failure` set; the stages it made are deleted on every path.
GLuint Shader::buildProgram(const std::vector<std::pair<GLenum, std::string>>& sources,
                            const std::vector<std::pair<GLuint, const char*>>& extraAttributes, std::string& failure) {
	std::vector<GLuint> stages;
	for (const auto& [type, source] : sources) {
		const GLuint stage = compileStage(type, source, failure);
		// One failing stage stops the build, and the stages compiled before it are deleted so none
		// are left behind.
		if (stage == 0) {
			deleteStages(stages);
			return 0;
		}
		stages.push_back(stage);
	}

	const GLuint program = glCheck(glCreateProgram());
	for (GLuint stage : stages) {
		glCheck(glAttachShader(program, stage));
	}
	// Left to the linker, the places depend on which attributes a composition reads and in
	// what order it declares them.
	glCheck(glBindAttribLocation(program, VertexAttribute::POSITION, "aVertexPosition"));
	glCheck(glBindAttribLocation(program, VertexAttribute::COLOR, "aVertexColor"));
	glCheck(glBindAttribLocation(program, VertexAttribute::NORMALS, "aVertexNormals"));
	glCheck(glBindAttribLocation(program, VertexAttribute::UVS, "aVertexUVs"));
	// Bindings made before the link are what the link applies; extra names come after the four
	// standard ones.
	for (const auto& [location, name] : extraAttributes) {
		glCheck(glBindAttribLocation(program, location, name));
	}
	glCheck(glLinkProgram(program));
	GLint linked = GL_FALSE;
	glCheck(glGetProgramiv(program, GL_LINK_STATUS, &linked));
	if (linked != GL_TRUE) {
		failure = "Shader could not be loaded" + infoLog(program, true);
		// On a failed link both the program and every stage are freed.
		glCheck(glDeleteProgram(program));
		deleteStages(stages);
		return 0;
	}
	// The vertex and fragment stages are detached; a geometry stage stays attached to the
	// program (deleted, it goes with the program).
	glCheck(glDetachShader(program, stages[0]));
	// Reads the first two stages, so `sources` must hold at least two, with vertex and fragment
	// first as load passes them.
	glCheck(glDetachShader(program, stages[1]));
	deleteStages(stages);
	return program;
}

// On failure it logs, stays unloaded and keeps programId as it was, so a later load tries the
// build again.
void Shader::load() {
	if (loaded) {
		return;
	}
	std::vector<std::pair<GLenum, std::string>> sources = {{GL_VERTEX_SHADER, vertSource},
	                                                       {GL_FRAGMENT_SHADER, fragSource}};
	if (hasGeometryShader) {
		sources.emplace_back(GL_GEOMETRY_SHADER, geomSource);
	}
	std::string failure;
	// No extra attributes: only the four standard slots are bound.
	const GLuint program = buildProgram(sources, {}, failure);
	if (program == 0) {
		Log::error(failure);
		return;
	}
	programId = program;

	// Each is -1 when the program does not use that input, since the linker drops inputs that are
	// never read.
	aVertexPositionLocation = glCheck(glGetAttribLocation(programId, "aVertexPosition"));
	aVertexColorLocation = glCheck(glGetAttribLocation(programId, "aVertexColor"));
	aVertexNormalsLocation = glCheck(glGetAttribLocation(programId, "aVertexNormals"));
	aVertexUVsLocation = glCheck(glGetAttribLocation(programId, "aVertexUVs"));
	numLightsLocation = glCheck(glGetUniformLocation(programId, "numLights"));
	// Marked loaded only on success, once programId and the locations are in place.
	NodeLoadable::load();
}

void Shader::unload() {
	if (!loaded) {
		return;
	}
	// A name GL no longer knows as a program is only logged; programId and the locations stay, yet
	// the shader still ends unloaded.
	if (glCheck(glIsProgram(programId)) != GL_TRUE) {
		Log::error("not actually a shader?");
	} else {
		glCheck(glDeleteProgram(programId));
		vesk::forgetProgram(programId);
		programId = 0;
		// Cached locations belong to the deleted program, and a relinked one may place uniforms
		// differently.
		resetLocations();
		// Dirty so that uniforms are set again on the new program after the next load.
		isDirty = true;
		isCompiled = false;
	}
	NodeLoadable::unload();
}

void Shader::resetLocations() {
	uniformLocations.clear();
	aVertexPositionLocation = -1;
	aVertexColorLocation = -1;
	aVertexNormalsLocation = -1;
	aVertexUVsLocation = -1;
	numLightsLocation = -1;
}

// Caches each name's location, including -1 for names the program lacks, so GL is asked once per
// name per program. An unloaded shader answers -1 and caches nothing.
GLint Shader::uniformLocation(const std::string& uniformName) {
	if (!loaded) {
		return -1;
	}
	auto found = uniformLocations.find(uniformName);
	if (found == uniformLocations.end()) {
		found =
		    uniformLocations.emplace(uniformName, glCheck(glGetUniformLocation(programId, uniformName.c_str()))).first;
	}
	return found->second;
}

void Shader::setUniform(const std::string& uniformName, float value) {
	const GLint location = uniformLocation(uniformName);
	if (location != -1) {
		// glUniform writes into the program in use, so this one is made current first.
		vesk::useProgram(programId);
		glCheck(glUniform1f(location, value));
	}
}

void Shader::refreshAll(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	// Once a frame, whatever GL calls were made behind the engine's back stop misleading it.
	vesk::forgetBindings();
	// By index: a shader created while another cleans is appended and visited too.
	for (std::size_t i = 0; i < allShaders.size(); ++i) {
		Shader* shader = allShaders[i];
		shader->startFrame();
		if (shader->programId != noProgram) {
			vesk::useProgram(shader->programId);
			// Set so configureUniforms can read the current shader from the options; after the
			// loop it points at the last shader cleaned.
			renderOptions->shader = shader;
			shader->clean(matrixStack, renderOptions, nullptr);
		}
	}
}
