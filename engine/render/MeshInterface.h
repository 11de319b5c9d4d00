#pragma once

#include "core/LiveCounts.h"
#include "core/NodeChild.h"
#include "core/NodeRenderable.h"
#include "core/NodeResource.h"
#include "render/Vertex.h"

#include <GL/glew.h>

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
	GLenum usage = GL_STATIC_DRAW;
	/// GL_QUADS is drawn as two triangles per quad, which core contexts require.
	GLenum polygonalDrawMode;

protected:
	MeshInterface(GLenum polygonalDrawMode, bool autoRelease);
	/// False, with a warning, when a GL name is not (or no longer) a GL object; names still 0
	/// count as valid when `allowUnloaded` is set.
	bool buffersValid(bool allowUnloaded) const;

private:
	/// Number of indices in the index buffer (quads are uploaded as triangles).
	GLsizei uploadedIndexCount = 0;

	LiveCounter<&LiveCounts::meshes> liveCounter;
};
