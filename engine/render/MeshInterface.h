#pragma once

#include "core/LiveCounts.h"
#include "core/NodeChild.h"
#include "core/NodeRenderable.h"
#include "core/NodeResource.h"
#include "render/Vertex.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

class Shader;
class Texture;

/// A mesh: vertices and indices in client memory, mirrored into one vertex array, one
/// vertex buffer and one index buffer. It draws with whatever shader the render walk has
/// put into `RenderOptions::shader` (normally set by the `MeshEntity` above it).
///
/// Edits only mark the mesh dirty; the whole data is uploaded again at the next `clean`
/// (at the latest the next draw). Created loaded, so a GL context must be current. Shared
/// by reference count; holds one reference on each of its textures.
class MeshInterface : public virtual NodeRenderable, public NodeResource, public virtual NodeChild {
public:
	/// A mesh drawn with any primitive mode (GL_LINES for line lists); always `autoRelease`.
	explicit MeshInterface(GLenum polygonalDrawMode);
	~MeshInterface() override;

	/// Uploads vertices and indices when dirty.
	virtual void clean();
	void load() override;
	void unload() override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

	/// Appends the vertex and an index to it.
	void pushVert(const Vertex& vertex);
	/// Index must be below the vertex count (std::out_of_range otherwise).
	void setNormal(unsigned int index, float nx, float ny, float nz);
	void setUV(unsigned int index, float u, float v);
	/// Appends the other mesh's vertices and its indices shifted past this mesh's vertices.
	void append(const MeshInterface& other);
	/// Takes a reference on the texture. It is loaded with the mesh, not here.
	void pushTexture2D(Texture* texture);
	/// Releases the first texture (std::out_of_range when there is none).
	void popTexture2D();
	void clearTextures();
	/// Binds the four vertex attributes to the shader's locations in this mesh's vertex
	/// array; attributes the shader lacks (location -1) to their fixed `VertexAttribute`
	/// locations, where every program the engine links reads them.
	void configureDefaultVertexAttributes(Shader* shader);

	/// The draw call itself, with the vertex array bound.
	void drawElements() const;
	/// The draw call for `count` instances, with the instance vertex array bound.
	void drawElementsInstanced(GLsizei count) const;
	/// Binds the instance vertex array (made at the first call): this mesh's attributes, and
	/// one MVP for each instance at `ComponentShaderBase::instanceMvpLocation`, filled from
	/// `mvps`. Leaves the array buffer bound to the instance buffer.
	void bindInstances(const std::vector<glm::mat4>& mvps);
	/// Whether `drawCopies` can draw copies of the mesh: it is small, and its primitives are
	/// separate (copies of a strip in one draw would join up).
	bool drawsCopies() const;
	/// Draws one copy of the given vertices and indices (the mesh as uploaded) for each MVP in
	/// one plain draw, every vertex carrying its copy's MVP where the instanced program reads
	/// it. For a small mesh this beats an instanced draw, which GL walks instance by instance.
	void drawCopies(const std::vector<Vertex>& meshVertices, const std::vector<GLuint>& meshIndices,
	                const std::vector<glm::mat4>& mvps);
	/// The index buffer's contents: quads as triangles.
	std::vector<GLuint> uploadedIndices() const;

	/// Meshes with more vertices than this are drawn instanced.
	static constexpr std::size_t copiedVerticesLimit = 64;

	bool dirty = true;
	/// Counted references, bound to texture units 0, 1, 2 ... when drawn.
	std::vector<Texture*> textures;
	std::vector<Vertex> vertices;
	std::vector<GLuint> indices;
	/// Applied to the active texture unit at every draw.
	GLenum uvEdgeMode = GL_REPEAT;
	GLenum scaleModeMag = GL_LINEAR;
	GLenum scaleModeMin = GL_LINEAR_MIPMAP_LINEAR;
	GLuint vaoId = 0;
	GLuint vboId = 0;
	GLuint iboId = 0;
	/// The instanced draw's vertex array and per-instance buffer; 0 until one is drawn.
	GLuint instanceVaoId = 0;
	GLuint instanceBufferId = 0;
	/// The copies' vertex array, vertex buffer and index buffer; 0 until copies are drawn.
	GLuint copiesVaoId = 0;
	GLuint copiesBufferId = 0;
	GLuint copiesIndexBufferId = 0;
	GLenum usage = GL_STATIC_DRAW;
	/// GL_QUADS is drawn as two triangles per quad, which core contexts require.
	GLenum polygonalDrawMode;

protected:
	MeshInterface(GLenum polygonalDrawMode, bool autoRelease);
	/// False, with a warning, when a GL name is not (or no longer) a GL object; names still 0
	/// count as valid when `allowUnloaded` is set.
	bool buffersValid(bool allowUnloaded) const;

private:
	void deleteInstanceArrays();

	/// The indices of one copy and the number of copies the copies' index buffer holds.
	std::vector<GLuint> copiedIndices;
	std::size_t copiesIndexed = 0;
	std::size_t copiedVertexCount = 0;
	/// Number of indices in the index buffer (quads are uploaded as triangles).
	GLsizei uploadedIndexCount = 0;
	/// The range the draw call declares: every index the uploaded data can hold.
	GLuint uploadedRangeEnd = 0;
	/// The render walk (`RenderOptions::walk`) in which the GL names were last found alive.
	std::uint64_t checkedInWalk = 0;
	/// The vertex array has all four attributes set up, as the instanced one gets them.
	bool attributesConfigured = false;

	LiveCounter<&LiveCounts::meshes> liveCounter;
};
