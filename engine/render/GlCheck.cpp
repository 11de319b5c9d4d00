#include "render/GlCheck.h"

#include "core/Log.h"

#include <string>

namespace {

std::uint64_t reported = 0;

std::string errorName(GLenum error) {
	switch (error) {
	case GL_INVALID_ENUM:
		return "GL_INVALID_ENUM";
	case GL_INVALID_VALUE:
		return "GL_INVALID_VALUE";
	case GL_INVALID_OPERATION:
		return "GL_INVALID_OPERATION";
	case GL_INVALID_FRAMEBUFFER_OPERATION:
		return "GL_INVALID_FRAMEBUFFER_OPERATION";
	case GL_OUT_OF_MEMORY:
		return "GL_OUT_OF_MEMORY";
	case GL_STACK_UNDERFLOW:
		return "GL_STACK_UNDERFLOW";
	case GL_STACK_OVERFLOW:
		return "GL_STACK_OVERFLOW";
	default:
		return std::to_string(error);
	}
}

/// The file's name without its folders, as a reader finds it in the source tree.
const char* fileName(const char* path) {
	const char* name = path;
	for (const char* c = path; *c != '\0'; ++c) {
		if (*c == '/' || *c == '\\') {
			name = c + 1;
		}
	}
	return name;
}

} // namespace

void vesk::reportGlError(const char* file, int line, const char* call) {
	// One error per check: a driver may keep several flags, and the next check reports the
	// next one, so a lost context (which some drivers answer with errors forever) cannot
	// hold the program here.
	const GLenum error = glGetError();
	if (error == GL_NO_ERROR) {
		return;
	}
	++reported;
	Log::warn("OpenGL error " + errorName(error) + " in " + fileName(file) + ":" + std::to_string(line) + ": " + call);
}

std::uint64_t vesk::glErrorsReported() {
	return reported;
}
