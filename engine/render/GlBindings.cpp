#include "render/GlBindings.h"

#include "render/GlCheck.h"

#include <array>
#include <vector>

namespace {

/// Stands for "not known" in the record: no GL name reaches it.
constexpr GLuint unknown = static_cast<GLuint>(-1);
/// Units past these are bound every time.
constexpr GLuint recordedUnits = 16;

struct Sampling {
	GLenum wrap = 0;
	GLenum magFilter = 0;
	GLenum minFilter = 0;
};

/// A texture the engine made, with what it knows of its sampling.
struct MadeTexture {
	bool made = false;
	Sampling sampling;
};

GLuint programInUse = unknown;
GLuint activeUnit = unknown;
std::array<GLuint, recordedUnits> unitTextures = [] {
	std::array<GLuint, recordedUnits> units{};
	units.fill(unknown);
	return units;
}();
/// By texture name; names are small numbers handed out from 1. Only names GL handed to the
/// engine size it: a name from anywhere else could be any number.
std::vector<MadeTexture> madeTextures;

GLuint& recordOfActiveUnit() {
	static GLuint none = unknown;
	if (activeUnit < recordedUnits) {
		return unitTextures[activeUnit];
	}
	none = unknown;
	return none;
}

} // namespace

void vesk::useProgram(GLuint program) {
	if (program != programInUse) {
		glCheck(glUseProgram(program));
		programInUse = program;
	}
}

void vesk::bindTexture2D(GLuint unit, GLuint texture) {
	if (unit != activeUnit) {
		glCheck(glActiveTexture(GL_TEXTURE0 + unit));
		activeUnit = unit;
	}
	bindTexture2DOnActiveUnit(texture);
}

void vesk::noteTextureBound(GLuint unit, GLuint texture) {
	activeUnit = unit;
	recordOfActiveUnit() = texture;
}

void vesk::bindTexture2DOnActiveUnit(GLuint texture) {
	GLuint& bound = recordOfActiveUnit();
	if (bound != texture || activeUnit >= recordedUnits) {
		glCheck(glBindTexture(GL_TEXTURE_2D, texture));
		bound = activeUnit < recordedUnits ? texture : unknown;
	}
}

GLuint vesk::textureOnActiveUnit() {
	const GLuint bound = recordOfActiveUnit();
	return bound == unknown ? 0 : bound;
}

void vesk::setSampling(GLuint texture, GLenum wrap, GLenum magFilter, GLenum minFilter) {
	Sampling* known = nullptr;
	if (texture < madeTextures.size() && madeTextures[texture].made) {
		known = &madeTextures[texture].sampling;
	}
	Sampling sampling = known != nullptr ? *known : Sampling{};
	if (sampling.wrap != wrap) {
		glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap)));
		glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap)));
		sampling.wrap = wrap;
	}
	if (sampling.magFilter != magFilter) {
		glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter)));
		sampling.magFilter = magFilter;
	}
	if (sampling.minFilter != minFilter) {
		glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter)));
		sampling.minFilter = minFilter;
	}
	if (known != nullptr) {
		*known = sampling;
	}
}

void vesk::noteTextureMade(GLuint texture) {
	forgetTexture(texture);
	if (texture == 0) {
		return;
	}
	if (texture >= madeTextures.size()) {
		madeTextures.resize(texture + 1);
	}
	madeTextures[texture].made = true;
}

void vesk::forgetTexture(GLuint texture) {
	if (texture < madeTextures.size()) {
		madeTextures[texture] = MadeTexture{};
	}
	// GL unbinds a deleted texture from every unit.
	for (GLuint& bound : unitTextures) {
		if (bound == texture) {
			bound = unknown;
		}
	}
}

void vesk::forgetProgram(GLuint program) {
	if (program == programInUse) {
		programInUse = unknown;
	}
}

void vesk::forgetBindings() {
	programInUse = unknown;
	activeUnit = unknown;
	unitTextures.fill(unknown);
	// The names stay the engine's; only what they were set to may have changed.
	for (MadeTexture& texture : madeTextures) {
		texture.sampling = Sampling{};
	}
}

void vesk::flushGlState() {
	sendHeldDrawsFirst();
	forgetBindings();
}
