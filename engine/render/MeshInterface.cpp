/*
 * Mirrors a mesh held in client memory into GL objects and draws it. Edits set `dirty`, and
 * `clean` uploads the whole vertex and index data again, turning quads into triangle indices.
 * `load` and `unload` create and delete the vertex array and buffers, and `render` calls `load`
 * and `clean` before each draw, so an unloaded or edited mesh comes back on its own. `render` then
 * hands the draw to DrawBatch, holds it for a batched draw, or binds and draws it at once. Two
 * further vertex arrays, made on first use, serve instanced draws (`bindInstances`) and merged
 * copies (`drawCopies`); both read attributes at fixed VertexAttribute locations.
 */
#include "render/MeshInterface.h"

#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderBase.h"
#include "render/DrawBatch.h"
#include "render/GlBindings.h"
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
	// Example: ten indices reserve 10 / 4 × 6 = 12 slots. k = 0 gives (0, 1, 2), (2, 3, 0), and k
	// = 4 gives (4, 5, 6), (6, 7, 4). At k = 8 the test 11 < 10 fails, so indices 8 and 9 are
	// dropped.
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
	meshPart = this;
	// The mesh is constructed loaded and uploaded; inside a constructor these calls reach this
	// class's versions, whatever a derived class overrides.
	MeshInterface::load();
	MeshInterface::clean();
}

MeshInterface::~MeshInterface() {
	// A held draw of this mesh goes out while the mesh is still whole.
	vesk::sendHeldDrawsFirst();
	// Names that are no longer GL objects mean the context went away under the mesh; then
	// nothing is deleted or released, as that would reach into a context that is gone.
	if (!buffersValid(true)) {
		return;
	}
	// A mesh that was never loaded, or was unloaded, has vaoId 0 and no GL objects of its own, so
	// only its texture references are dropped.
	if (vaoId != 0) {
		glCheck(glDeleteVertexArrays(1, &vaoId));
		glCheck(glDeleteBuffers(1, &vboId));
		glCheck(glDeleteBuffers(1, &iboId));
		deleteInstanceArrays();
	}
	clearTextures();
}

// Zeroing the names and the cached copy state makes the next bindInstances or drawCopies build its
// vertex array again and refill the copies' index buffer.
void MeshInterface::deleteInstanceArrays() {
	if (instanceVaoId != 0) {
		glCheck(glDeleteVertexArrays(1, &instanceVaoId));
		glCheck(glDeleteBuffers(1, &instanceBufferId));
		instanceVaoId = 0;
		instanceBufferId = 0;
	}
	if (copiesVaoId != 0) {
		glCheck(glDeleteVertexArrays(1, &copiesVaoId));
		glCheck(glDeleteBuffers(1, &copiesBufferId));
		glCheck(glDeleteBuffers(1, &copiesIndexBufferId));
		copiesVaoId = 0;
		copiesBufferId = 0;
		copiesIndexBufferId = 0;
		copiedIndices.clear();
		copiesIndexed = 0;
		copiedVertexCount = 0;
	}
}

bool MeshInterface::buffersValid(bool allowUnloaded) const {
	// A name of 0 passes only when allowUnloaded is set; any other name must be a live GL object
	// of its kind. The && chain stops at the first failure, so each call logs at most one warning.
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
	// For quads the buffer holds the triangle list: for example, 8 quad indices upload as 12.
	// uploadedIndexCount records the uploaded count, which the draw calls use.
	if (polygonalDrawMode == GL_QUADS) {
		const std::vector<GLuint> triangles = uploadedIndices();
		glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(GLuint)),
		                     triangles.data(), usage));
		uploadedIndexCount = static_cast<GLsizei>(triangles.size());
	} else {
		glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
		                     indices.data(), usage));
		uploadedIndexCount = static_cast<GLsizei>(indices.size());
	}
	// The range covers every index the mesh can hold, whatever its index count.
	uploadedRangeEnd = static_cast<GLuint>(std::max(indices.size(), vertices.size()));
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
	// Textures are loaded together with the mesh, since pushTexture2D leaves loading to this
	// method.
	for (Texture* texture : textures) {
		texture->load();
	}
	// Binding each new name is what makes it a GL object, so from here on glIsVertexArray and
	// glIsBuffer in buffersValid accept it.
	glCheck(glBindVertexArray(vaoId));
	glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
	// Recorded in the vertex array: drawing needs nothing but the array bound.
	glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId));

	// The vertex array is restored first. The index buffer binding below is stored in whichever
	// vertex array is bound, so restoring it while vaoId was still bound would overwrite the
	// mesh's recorded index buffer.
	glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
	glCheck(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousArrayBuffer)));
	glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(previousElementBuffer)));
	// dirty is true on a new or unloaded mesh, so this uploads the data into the new buffers.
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
	deleteInstanceArrays();
	for (Texture* texture : textures) {
		texture->unload();
	}
	vaoId = 0;
	vboId = 0;
	iboId = 0;
	// Reset so that the next load uploads the data again, and held draws wait until
	// configureDefaultVertexAttributes sets up the new, empty vertex array.
	dirty = true;
	checkedInWalk = 0;
	attributesConfigured = false;
	NodeLoadable::unload();
}

void MeshInterface::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// Loads and uploads when needed, so a mesh that was unloaded or edited since its last draw
	// still draws.
	load();
	clean();
	for (Texture* texture : textures) {
		texture->prepareForDrawing();
	}
	// Names deleted behind the mesh's back are found at its first draw in a walk; asking GL at
	// every draw would cost more than the draw. A mesh found broken asks again next time.
	if (checkedInWalk != renderOptions->walk) {
		if (!buffersValid(false)) {
			return;
		}
		checkedInWalk = renderOptions->walk;
	}
	Shader* shader = renderOptions->shader;
	if (shader == nullptr) {
		Log::warn("Mesh has no shader");
		return;
	}
	renderOptions->currentVao = vaoId;
	renderOptions->currentProgram = shader->programId;
	// When DrawBatch takes the draw, nothing is bound or drawn here.
	if (DrawBatch::append(this, shader, matrixStack, renderOptions)) {
		return;
	}
	// Every draw leaves bound the vertex array it found, so within a walk that is the one
	// found at its first draw.
	if (renderOptions->vertexArrayOutside < 0) {
		GLint outside = 0;
		glCheck(glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &outside));
		renderOptions->vertexArrayOutside = outside;
	}
	const auto outsideVao = static_cast<GLuint>(renderOptions->vertexArrayOutside);
	// A held draw needs this vertex array set up the way the instanced one is. Until
	// configureDefaultVertexAttributes has run, the draw is made at once instead.
	const bool held = attributesConfigured && DrawBatch::mayHold(shader, renderOptions);
	// A held draw binds nothing here; DrawBatch::hold receives the outside vertex array instead.
	if (!held && outsideVao != vaoId) {
		glCheck(glBindVertexArray(vaoId));
	}
	vesk::useProgram(shader->programId);
	shader->clean(matrixStack, renderOptions, this);
	// Sampling is set for the active unit's texture at every draw, so a change to uvEdgeMode or
	// the scale modes takes effect at the next draw.
	vesk::setSampling(vesk::textureOnActiveUnit(), uvEdgeMode, scaleModeMag, scaleModeMin);
	if (held) {
		DrawBatch::hold(this, shader, matrixStack, renderOptions, outsideVao);
		return;
	}
	drawElements();
	// Puts back the vertex array found at the start, which the cached vertexArrayOutside relies
	// on.
	if (outsideVao != vaoId) {
		glCheck(glBindVertexArray(outsideVao));
	}
}

void MeshInterface::drawElements() const {
	// Quads are drawn as GL_TRIANGLES, matching the triangle indices that clean uploads. The range
	// 0 to uploadedRangeEnd bounds every index in the buffer.
	const GLenum mode = polygonalDrawMode == GL_QUADS ? GL_TRIANGLES : polygonalDrawMode;
	glCheck(glDrawRangeElements(mode, 0, uploadedRangeEnd, uploadedIndexCount, GL_UNSIGNED_INT, nullptr));
}

void MeshInterface::drawElementsInstanced(GLsizei count) const {
	const GLenum mode = polygonalDrawMode == GL_QUADS ? GL_TRIANGLES : polygonalDrawMode;
	glCheck(glDrawElementsInstanced(mode, uploadedIndexCount, GL_UNSIGNED_INT, nullptr, count));
}

void MeshInterface::bindInstances(const std::vector<glm::mat4>& mvps) {
	// The first call builds the instance vertex array over the mesh's own vertex and index
	// buffers, so each instance draws the mesh's data plus its own MVP. Later calls only bind the
	// array and refill the MVPs.
	if (instanceVaoId == 0) {
		glCheck(glGenVertexArrays(1, &instanceVaoId));
		glCheck(glGenBuffers(1, &instanceBufferId));
		glCheck(glBindVertexArray(instanceVaoId));
		// The mesh's own attributes where every program the engine links reads them.
		struct Attribute {
			GLuint location;
			GLint components;
			std::size_t offset;
		};
		const Attribute attributes[] = {
		    {VertexAttribute::POSITION, 3, offsetof(Vertex, x)},
		    {VertexAttribute::COLOR, 4, offsetof(Vertex, red)},
		    {VertexAttribute::NORMALS, 3, offsetof(Vertex, nx)},
		    {VertexAttribute::UVS, 2, offsetof(Vertex, u)},
		};
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
		for (const Attribute& attribute : attributes) {
			glCheck(glEnableVertexAttribArray(attribute.location));
			glCheck(
			    glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
			                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute.offset))));
		}
		// Bound while the instance vertex array is bound, so that array records the mesh's index
		// buffer.
		glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId));
		// A mat4 attribute takes four locations, one column each, advanced once per instance.
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, instanceBufferId));
		for (GLuint column = 0; column < 4; ++column) {
			const GLuint location = ComponentShaderBase::instanceMvpLocation + column;
			glCheck(glEnableVertexAttribArray(location));
			// Column c sits c × 16 bytes into each 64-byte matrix, so three MVPs fill 192 bytes.
			// Divisor 1 moves each location on by one matrix per instance rather than per vertex.
			glCheck(glVertexAttribPointer(
			    location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
			    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(column * sizeof(glm::vec4)))));
			glCheck(glVertexAttribDivisor(location, 1));
		}
	} else {
		glCheck(glBindVertexArray(instanceVaoId));
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, instanceBufferId));
	}
	// Refilled at every call; GL_STREAM_DRAW suits data that is replaced each time.
	glCheck(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mvps.size() * sizeof(glm::mat4)), mvps.data(),
	                     GL_STREAM_DRAW));
}

void MeshInterface::pushVert(const Vertex& vertex) {
	// The index is the vertex count before the push, so the third vertex pushed gets index 2.
	indices.push_back(static_cast<GLuint>(vertices.size()));
	vertices.push_back(vertex);
	dirty = true;
}

void MeshInterface::setNormal(unsigned int index, float nx, float ny, float nz) {
	// at() throws std::out_of_range for an index past the last vertex, before anything changes.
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
	// Example: with 4 vertices here and other's indices {0, 1, 2}, the appended indices are {4, 5,
	// 6}. The offset is taken before the vertices grow.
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
	// Releases from the front, so each remaining texture moves down one texture unit.
	Texture* first = textures.at(0);
	textures.erase(textures.begin());
	first->decrementAndDelete();
}

void MeshInterface::clearTextures() {
	while (!textures.empty()) {
		Texture* last = textures.back();
		// Removed before it is released, so the vector never holds a texture whose reference is
		// gone.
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
		// Each attribute saves and restores the bound vertex array around its setup, so the
		// caller's vertex array stays bound; the array buffer stays bound to vboId.
		const GLint previousVao = currentBinding(GL_VERTEX_ARRAY_BINDING);
		glCheck(glBindVertexArray(vaoId));
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, vboId));
		glCheck(glEnableVertexAttribArray(location));
		glCheck(glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
		                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute.offset))));
		glCheck(glBindVertexArray(static_cast<GLuint>(previousVao)));
	}
	attributesConfigured = true;
}

std::vector<GLuint> MeshInterface::uploadedIndices() const {
	// Returns a copy in both cases: the triangle list for quads, and the indices as they are
	// otherwise.
	return polygonalDrawMode == GL_QUADS ? quadsAsTriangles(indices) : indices;
}

bool MeshInterface::drawsCopies() const {
	const bool separate = polygonalDrawMode == GL_TRIANGLES || polygonalDrawMode == GL_QUADS ||
	                      polygonalDrawMode == GL_LINES || polygonalDrawMode == GL_POINTS;
	// Example: a 64-vertex triangle mesh qualifies, but a 65-vertex one does not, and neither does
	// any mode outside these four, such as a strip.
	return separate && vertices.size() <= copiedVerticesLimit;
}

namespace {

/// A vertex of one copy: the mesh's vertex and the copy's MVP.
struct CopiedVertex {
	Vertex vertex;
	glm::mat4 mvp;
};

} // namespace

void MeshInterface::drawCopies(const std::vector<Vertex>& meshVertices, const std::vector<GLuint>& meshIndices,
                               const std::vector<glm::mat4>& mvps) {
	if (copiesVaoId == 0) {
		glCheck(glGenVertexArrays(1, &copiesVaoId));
		glCheck(glGenBuffers(1, &copiesBufferId));
		glCheck(glGenBuffers(1, &copiesIndexBufferId));
		glCheck(glBindVertexArray(copiesVaoId));
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, copiesBufferId));
		struct Attribute {
			GLuint location;
			GLint components;
			std::size_t offset;
		};
		// Vertex and matrix interleave in one buffer with stride sizeof(CopiedVertex). The matrix
		// columns have no divisor, so each vertex reads the matrix stored beside it.
		const Attribute attributes[] = {
		    {VertexAttribute::POSITION, 3, offsetof(CopiedVertex, vertex) + offsetof(Vertex, x)},
		    {VertexAttribute::COLOR, 4, offsetof(CopiedVertex, vertex) + offsetof(Vertex, red)},
		    {VertexAttribute::NORMALS, 3, offsetof(CopiedVertex, vertex) + offsetof(Vertex, nx)},
		    {VertexAttribute::UVS, 2, offsetof(CopiedVertex, vertex) + offsetof(Vertex, u)},
		    {ComponentShaderBase::instanceMvpLocation, 4, offsetof(CopiedVertex, mvp)},
		    {ComponentShaderBase::instanceMvpLocation + 1, 4, offsetof(CopiedVertex, mvp) + sizeof(glm::vec4)},
		    {ComponentShaderBase::instanceMvpLocation + 2, 4, offsetof(CopiedVertex, mvp) + 2 * sizeof(glm::vec4)},
		    {ComponentShaderBase::instanceMvpLocation + 3, 4, offsetof(CopiedVertex, mvp) + 3 * sizeof(glm::vec4)},
		};
		for (const Attribute& attribute : attributes) {
			glCheck(glEnableVertexAttribArray(attribute.location));
			glCheck(glVertexAttribPointer(
			    attribute.location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(CopiedVertex),
			    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(attribute.offset))));
		}
		// Recorded in the copies' vertex array, so binding that array later also brings back this
		// index buffer, which the refill below writes into.
		glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copiesIndexBufferId));
	} else {
		glCheck(glBindVertexArray(copiesVaoId));
		glCheck(glBindBuffer(GL_ARRAY_BUFFER, copiesBufferId));
	}
	// Kept from draw to draw: a crowd's copies run to megabytes, which fresh memory would
	// fault in page by page at every frame.
	static std::vector<CopiedVertex> copies;
	copies.clear();
	// Example: 10 MVPs of a 24-vertex mesh make 240 copied vertices, with copy k at positions 24k
	// to 24k + 23.
	copies.reserve(mvps.size() * meshVertices.size());
	for (const glm::mat4& mvp : mvps) {
		for (const Vertex& vertex : meshVertices) {
			copies.push_back({vertex, mvp});
		}
	}
	glCheck(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(CopiedVertex)), copies.data(),
	                     GL_STREAM_DRAW));
	// The indices change only with the mesh or a larger crowd; a smaller one uses their start.
	if (meshIndices != copiedIndices || meshVertices.size() != copiedVertexCount || mvps.size() > copiesIndexed) {
		std::vector<GLuint> all;
		all.reserve(mvps.size() * meshIndices.size());
		for (std::size_t k = 0; k < mvps.size(); ++k) {
			// Copy k's indices are shifted by k times the vertex count: a 4-vertex mesh with
			// indices {0, 1, 2, 2, 3, 0} gives copy 2 the indices {8, 9, 10, 10, 11, 8}.
			const auto first = static_cast<GLuint>(k * meshVertices.size());
			for (GLuint index : meshIndices) {
				all.push_back(first + index);
			}
		}
		glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(GLuint)), all.data(),
		                     GL_STATIC_DRAW));
		copiedIndices = meshIndices;
		copiedVertexCount = meshVertices.size();
		copiesIndexed = mvps.size();
	}
	const GLenum mode = polygonalDrawMode == GL_QUADS ? GL_TRIANGLES : polygonalDrawMode;
	// Draws copies × indices, so 3 copies of 6 indices draw 18, even when the buffer still holds
	// more from a larger crowd.
	glCheck(glDrawElements(mode, static_cast<GLsizei>(mvps.size() * meshIndices.size()), GL_UNSIGNED_INT, nullptr));
}
