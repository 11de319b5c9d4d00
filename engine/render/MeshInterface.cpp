#include "render/MeshInterface.h"

#include "core/Log.h"
#include "core/RenderOptions.h"
#include "render/GlCheck.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

/// The index buffer contents: quads (a, b, c, d) become the triangles (a, b, c), (c, d, a);
/// an incomplete last quad is dropped, as GL_QUADS would.
std::vector<GLuint> quadsAsTriangles(const std::vector<GLuint>& quadIndices) {
	std::vector<GLuint> triangles;
	triangles.reserve(quadIndices.size() / 4 * 6);
	for (std::size_t k = 0; k + 3 < quadIndices.size(); k += 4) {
		triangles.insert(triangles.end(), {quadIndices[k], quadIndices[k + 1], quadIndices[k + 2], quadIndices[k + 2],
		                                   quadIndices[k + 3], quadIndices[k]});
	}
	return triangles;
}

GLint currentBinding(GLenum binding) {
	GLint value = 0;
	glCheck(glGetIntegerv(binding, &value));
	return value;
}

} // namespace

MeshInterface::MeshInterface(GLenum polygonalDrawMode) : MeshInterface(polygonalDrawMode, true) {
}

MeshInterface::MeshInterface(GLenum polygonalDrawMode, bool autoRelease)
    : NodeResource(autoRelease), polygonalDrawMode(polygonalDrawMode) {
	MeshInterface::load();
	MeshInterface::clean();
}

MeshInterface::~MeshInterface() {
	// Names that are no longer GL objects mean the context went away under the mesh; then
	// nothing is deleted or released, as that would reach into a context that is gone.
	if (!buffersValid(true)) {
		return;
	}
	if (vaoId != 0) {
		glCheck(glDeleteVertexArrays(1, &vaoId));
		glCheck(glDeleteBuffers(1, &vboId));
		glCheck(glDeleteBuffers(1, &iboId));
	}
	clearTextures();
}

bool MeshInterface::buffersValid(bool allowUnloaded) const {
	const auto check = [allowUnloaded](GLuint name, bool isObject, const char* message) {
		const bool valid = (allowUnloaded && name == 0) || isObject;
		if (!valid) {
			Log::warn(message);
		}
		return valid;
	};
	return check(vaoId, glCheck(glIsVertexArray(vaoId)), "Mesh VAO is invalid") &&
	       check(vboId, glCheck(glIsBuffer(vboId)), "Mesh VBO is invalid") &&
	       check(iboId, glCheck(glIsBuffer(iboId)), "Mesh IBO is invalid");
}

void MeshInterface::clean() {
	if (!dirty) {
		return;
	}
	const GLint previousVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
	// With no vertex array bound, binding the index buffer below changes no vertex array.
	glCheck(glBindVertexArray(0));
	glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
	glCheck(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
	                     usage));
	glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId));
	if (polygonalDrawMode == GL_QUADS) {
		const std::vector<GLuint> triangles = quadsAsTriangles(indices);
		glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(GLuint)),
		                     triangles.data(), usage));
		uploadedIndexCount = static_cast<GLsizei>(triangles.size());
	} else {
		glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
		                     indices.data(), usage));
		uploadedIndexCount = static_cast<GLsizei>(indices.size());
	}
	dirty = false;
	glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
}

void MeshInterface::load() {
	if (loaded) {
		return;
	}
	const GLint previousVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
	const GLint previousArrayBuffer = currentBinding(GL_ARRAY_BUFFER_BINDING);
	const GLint previousElementBuffer = currentBinding(GL_ELEMENT_ARRAY_BUFFER_BINDING);
	glCheck(glBindVertexArray(0));

	glCheck(glGenVertexArrays(1, &vaoId));
	glCheck(glGenBuffers(1, &vboId));
	glCheck(glGenBuffers(1, &iboId));
	for (Texture* texture : textures) {
		texture->load();
	}
	glCheck(glBindVertexArray(vaoId));
	glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
	// Recorded in the vertex array: drawing needs nothing but the array bound.
	glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId));

	glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
	glCheck(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousArrayBuffer)));
	glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(previousElementBuffer)));
	clean();
	NodeLoadable::load();
}

void MeshInterface::unload() {
	if (!loaded) {
		return;
	}
	glCheck(glDeleteBuffers(1, &iboId));
	glCheck(glDeleteBuffers(1, &vboId));
	glCheck(glDeleteVertexArrays(1, &vaoId));
	for (Texture* texture : textures) {
		texture->unload();
	}
	vaoId = 0;
	vboId = 0;
	iboId = 0;
	dirty = true;
	NodeLoadable::unload();
}

void MeshInterface::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	load();
	clean();
	if (!buffersValid(false)) {
		return;
	}
	Shader* shader = renderOptions->shader;
	if (shader == nullptr) {
		Log::warn("Mesh has no shader");
		return;
	}
	renderOptions->currentVao = vaoId;
	const GLint previousVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
	glCheck(glBindVertexArray(vaoId));
	renderOptions->currentProgram = shader->programId;
	glCheck(glUseProgram(shader->programId));
	shader->clean(matrixStack, renderOptions, this);

	glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(uvEdgeMode)));
	glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(uvEdgeMode)));
	glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(scaleModeMag)));
	glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(scaleModeMin)));

	const GLenum mode = polygonalDrawMode == GL_QUADS ? GL_TRIANGLES : polygonalDrawMode;
	// The range covers every index the mesh can hold, whatever its index count.
	const auto rangeEnd = static_cast<GLuint>(std::max(indices.size(), vertices.size()));
	glCheck(glDrawRangeElements(mode, 0, rangeEnd, uploadedIndexCount, GL_UNSIGNED_INT, nullptr));
	glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
}

void MeshInterface::pushVert(const Vertex& vertex) {
	indices.push_back(static_cast<GLuint>(vertices.size()));
	vertices.push_back(vertex);
	dirty = true;
}

void MeshInterface::setNormal(unsigned int index, float nx, float ny, float nz) {
	Vertex& vertex = vertices.at(index);
	vertex.nx = nx;
	vertex.ny = ny;
	vertex.nz = nz;
	dirty = true;
}

void MeshInterface::setUV(unsigned int index, float u, float v) {
	Vertex& vertex = vertices.at(index);
	vertex.u = u;
	vertex.v = v;
	dirty = true;
}

void MeshInterface::append(const MeshInterface& other) {
	const auto offset = static_cast<GLuint>(vertices.size());
	// Copied first: a mesh may be appended to itself.
	const std::vector<Vertex> otherVertices = other.vertices;
	const std::vector<GLuint> otherIndices = other.indices;
	vertices.insert(vertices.end(), otherVertices.begin(), otherVertices.end());
	for (GLuint index : otherIndices) {
		indices.push_back(index + offset);
	}
	dirty = true;
}

void MeshInterface::pushTexture2D(Texture* texture) {
	texture->incrementReferenceCount();
	textures.push_back(texture);
}

void MeshInterface::popTexture2D() {
	Texture* first = textures.at(0);
	textures.erase(textures.begin());
	first->decrementAndDelete();
}

void MeshInterface::clearTextures() {
	while (!textures.empty()) {
		Texture* last = textures.back();
		textures.pop_back();
		last->decrementAndDelete();
	}
}

void MeshInterface::configureDefaultVertexAttributes(Shader* shader) {
	struct Attribute {
		GLint location;
		GLuint fixedLocation;
		GLint components;
		std::size_t offset;
	};
	const Attribute attributes[] = {
	    {shader->aVertexPositionLocation, VertexAttribute::POSITION, 3, offsetof(Vertex, x)},
	    {shader->aVertexColorLocation, VertexAttribute::COLOR, 4, offsetof(Vertex, red)},
	    {shader->aVertexNormalsLocation, VertexAttribute::NORMALS, 3, offsetof(Vertex, nx)},
	    {shader->aVertexUVsLocation, VertexAttribute::UVS, 2, offsetof(Vertex, u)},
	};
	for (const Attribute& attribute : attributes) {
		// An attribute this shader does not read still goes to its fixed place: a shader of
		// another composition that draws this mesh later (an override, a shared mesh, a new
		// shader after loading) reads it there.
		const GLuint location =
		    attribute.location == -1 ? attribute.fixedLocation : static_cast<GLuint>(attribute.location);
		const GLint previousVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
		glCheck(glBindVertexArray(vaoId));
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
		glCheck(glEnableVertexAttribArray(location));
		glCheck(glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
		                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute.offset))));
		glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
	}
}
