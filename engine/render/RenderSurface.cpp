#include "render/RenderSurface.h"

#include "core/Log.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/Shader.h"

namespace {
bool isMipmapFilter(GLenum filter) {
	return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
	       filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

Vertex surfaceVertex(float x, float y, float u, float v) {
	Vertex vertex(x, y, 0.0f, u, v);
	vertex.nz = 1.0f;
	return vertex;
}
} // namespace

RenderSurface::RenderSurface(Shader* surfaceShader) : MeshInterface(GL_QUADS) {
	surfaceShader->incrementReferenceCount();
	shader = surfaceShader;
	// Texture row v = 0 (the bottom row in GL's order) lies along the bottom of the viewport.
	pushVert(surfaceVertex(-1.0f, 1.0f, 0.0f, 1.0f));
	pushVert(surfaceVertex(1.0f, 1.0f, 1.0f, 1.0f));
	pushVert(surfaceVertex(1.0f, -1.0f, 1.0f, 0.0f));
	pushVert(surfaceVertex(-1.0f, -1.0f, 0.0f, 0.0f));
	if (!shader->loaded) {
		shader->load();
	}
	configureDefaultVertexAttributes(shader);
}

RenderSurface::~RenderSurface() {
	RenderSurface::unload();
}

void RenderSurface::load() {
	if (loaded) {
		return;
	}
	shader->load();
	vesk::useProgram(shader->programId);
	MeshInterface::load();
	configureDefaultVertexAttributes(shader);
	glCheck(glBindVertexArray(0));
}

void RenderSurface::unload() {
	if (!loaded) {
		return;
	}
	MeshInterface::unload();
	shader->unload();
}

void RenderSurface::render(GLuint textureId) {
	load();
	clean();
	if (!buffersValid(false)) {
		return;
	}
	vesk::useProgram(shader->programId);
	glCheck(glBindVertexArray(vaoId));
	glCheck(glDisable(GL_BLEND));
	const bool depthTest = glCheck(glIsEnabled(GL_DEPTH_TEST)) == GL_TRUE;
	if (depthTest) {
		glCheck(glDisable(GL_DEPTH_TEST));
	}
	// Bound here rather than through the record: a name that is no texture fails on this line.
	glCheck(glActiveTexture(GL_TEXTURE0));
	glCheck(glBindTexture(GL_TEXTURE_2D, textureId));
	vesk::noteTextureBound(0, textureId);
	// Properties of the texture object: they stay on it after the draw.
	vesk::setSampling(textureId, uvEdgeMode, scaleModeMag, scaleModeMin);
	// The picture changes every frame, so its mipmaps would be stale; they are rebuilt only
	// when the filter reads them.
	if (isMipmapFilter(scaleModeMin)) {
		glCheck(glGenerateMipmap(GL_TEXTURE_2D));
	}
	// The mesh uploads each quad as two triangles: six indices per four.
	const auto count = static_cast<GLsizei>(indices.size() / 4 * 6);
	glCheck(glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(indices.size()), count, GL_UNSIGNED_INT, nullptr));
	if (depthTest) {
		glCheck(glEnable(GL_DEPTH_TEST));
	}
	glCheck(glEnable(GL_BLEND));
	glCheck(glBindVertexArray(0));
}
