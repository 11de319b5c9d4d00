/*
 * Runs the mesh classes against a live GL context. It covers vertex and index lists,
 * quad-to-triangle conversion, the factory's cube and plane, uploads read back from buffer
 * objects, attribute layout, drawing, and texture reference counts. Each TriMesh or QuadMesh shown
 * here keeps one index per vertex in order. The dirty flag marks CPU data that the next clean or
 * load uploads. bufferContents reads GL's copy so that it can be compared byte for byte with the
 * vertex list. Meshes made with autoRelease false have it set to true before their last release.
 */
#include "RenderTarget.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Each test runs inside a temporary working folder, and relative file names such as the texture
// names resolve against it.
class MeshTest : public GlTest {
protected:
	TempWorkDir dir;
};

// Yields from, from + 1, ..., from + count - 1; numbers(0, 6) is {0, 1, 2, 3, 4, 5}, the index
// list six pushed vertices produce.
std::vector<GLuint> numbers(GLuint from, GLuint count) {
	std::vector<GLuint> result;
	for (GLuint i = 0; i < count; ++i) {
		result.push_back(from + i);
	}
	return result;
}

/// The bytes of a buffer object, read back from GL.
template <typename T> std::vector<T> bufferContents(GLenum target, GLuint buffer) {
	// Saves the buffer and vertex-array bindings, reads through the target's binding point, then
	// restores both. The vertex array is unbound first because GL_ELEMENT_ARRAY_BUFFER's binding
	// is part of the bound vertex array and would otherwise be overwritten in it.
	GLint previous = 0;
	glGetIntegerv(target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING, &previous);
	GLint previousVao = 0;
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
	glBindVertexArray(0);
	glBindBuffer(target, buffer);
	GLint size = 0;
	glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
	// GL_BUFFER_SIZE is in bytes; dividing by sizeof(T) gives the element count, and a trailing
	// partial element is dropped.
	std::vector<T> contents(static_cast<std::size_t>(size) / sizeof(T));
	glGetBufferSubData(target, 0, size, contents.data());
	glBindBuffer(target, static_cast<GLuint>(previous));
	glBindVertexArray(static_cast<GLuint>(previousVao));
	return contents;
}

bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
	// Lists of different sizes are unequal before memcmp runs; otherwise the raw bytes must match,
	// which is stricter than comparing float values.
	return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

} // namespace

TEST_F(MeshTest, AnEngineVertexIsWhiteWithZeroNormalAndUV) {
	// The byte comparison fixes the layout at twelve floats: position, colour RGBA all 1, normal
	// 0, UV 0. The attribute offsets checked later rely on this order.
	const Vertex v(1, 2, 3);
	const float expected[12] = {1, 2, 3, 1, 1, 1, 1, 0, 0, 0, 0, 0};
	EXPECT_EQ(std::memcmp(&v, expected, sizeof expected), 0);
}

TEST_F(MeshTest, PushAppendAndEditKeepIndicesInStep) {
	// A mesh built with false is loaded at once but not dirty until data is pushed.
	TriMesh mesh(false);
	EXPECT_TRUE(mesh.loaded);
	EXPECT_FALSE(mesh.dirty);
	for (int i = 0; i < 6; ++i) {
		mesh.pushVert(Vertex(static_cast<float>(i), 0, 0));
	}
	EXPECT_TRUE(mesh.dirty);
	EXPECT_EQ(mesh.indices, numbers(0, 6));

	QuadMesh quad(false);
	for (int i = 0; i < 4; ++i) {
		quad.pushVert(Vertex(0, static_cast<float>(i), 0));
	}
	// Appending continues numbering from the current vertex count, so the quad's four vertices
	// after six get indices 6 to 9.
	mesh.append(quad);
	EXPECT_EQ(mesh.vertices.size(), 10u);
	EXPECT_EQ(mesh.indices, numbers(0, 10));
	EXPECT_EQ(mesh.vertices[9].y, 3.0f);
	// Appending the mesh to itself doubles 10 vertices to 20; the last index, 19, confirms the
	// numbering carried on in step.
	mesh.append(mesh);
	EXPECT_EQ(mesh.indices.size(), 20u);
	EXPECT_EQ(mesh.indices[19], 19u);

	// clean clears dirty, so the check below shows that setNormal alone marks the mesh again.
	mesh.clean();
	mesh.setNormal(2, 0, 0, 1);
	EXPECT_TRUE(mesh.dirty);
	mesh.setUV(2, 0.25f, 0.5f);
	EXPECT_EQ(mesh.vertices[2].nz, 1.0f);
	EXPECT_EQ(mesh.vertices[2].v, 0.5f);
	// Index 20 is one past the twentieth vertex, so both setters throw out_of_range instead of
	// writing.
	EXPECT_THROW(mesh.setNormal(20, 0, 0, 1), std::out_of_range);
	EXPECT_THROW(mesh.setUV(20, 0, 0), std::out_of_range);
}

TEST_F(MeshTest, QuadsConvertToTwoUnsharedTrianglesEach) {
	QuadMesh quads(false);
	for (int i = 0; i < 8; ++i) {
		quads.pushVert(Vertex(static_cast<float>(i), 0, 0));
	}
	// Each quad a, b, c, d becomes triangles a, b, c and c, d, a with the vertices copied, not
	// shared. So 8 quad vertices become 12 triangle vertices with indices 0 to 11.
	TriMesh triangles(quads);
	EXPECT_FALSE(triangles.autoRelease);
	EXPECT_EQ(triangles.polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
	std::vector<float> order;
	for (const Vertex& v : triangles.vertices) {
		order.push_back(v.x);
	}
	EXPECT_EQ(order, (std::vector<float>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
	EXPECT_EQ(triangles.indices, numbers(0, 12));

	// Three or five vertices leave an incomplete quad, which the conversion refuses.
	for (int count : {3, 5}) {
		SCOPED_TRACE(count);
		QuadMesh uneven(false);
		for (int i = 0; i < count; ++i) {
			uneven.pushVert(Vertex());
		}
		// The braces make a temporary; with parentheses the statement would declare a variable
		// named uneven.
		EXPECT_THROW(TriMesh{uneven}, std::out_of_range);
	}
}

TEST_F(MeshTest, CubeAndPlaneHaveTheirCornersNormalsAndUVs) {
	// Faces sit at ±2, so the argument is a half side; 6 faces of 4 vertices give 24.
	Held<QuadMesh> cube(MeshFactory::getCubeMesh(2.0f));
	EXPECT_TRUE(cube->autoRelease);
	ASSERT_EQ(cube->vertices.size(), 24u);
	EXPECT_EQ(cube->indices, numbers(0, 24));
	struct Corner {
		int index;
		Vertex expected;
	};
	// The five-argument constructor takes position then UV; the normal is set afterwards.
	auto vertex = [](float x, float y, float z, float nx, float ny, float nz, float u, float v) {
		Vertex result(x, y, z, u, v);
		result.nx = nx;
		result.ny = ny;
		result.nz = nz;
		return result;
	};
	// Faces by index range, as the normals show: 0-3 +y, 4-7 -y, 8-11 +z, 12-15 -z, 16-19 -x,
	// 20-23 +x.
	const Corner cubeCorners[] = {
	    {0, vertex(-2, 2, 2, 0, 1, 0, 0, 0)},    {2, vertex(2, 2, -2, 0, 1, 0, 1, 1)},
	    {5, vertex(2, -2, 2, 0, -1, 0, 0, 1)},   {11, vertex(-2, -2, 2, 0, 0, 1, 1, 0)},
	    {13, vertex(-2, 2, -2, 0, 0, -1, 0, 1)}, {18, vertex(-2, -2, 2, -1, 0, 0, 1, 1)},
	    {23, vertex(2, -2, 2, 1, 0, 0, 1, 0)},
	};
	for (const Corner& c : cubeCorners) {
		SCOPED_TRACE(c.index);
		EXPECT_EQ(std::memcmp(&cube->vertices[static_cast<std::size_t>(c.index)], &c.expected, sizeof(Vertex)), 0);
	}

	// Half-extents of 3 in x and 1 in y, every normal +z, and v growing downward: top-left UV (0,
	// 0), bottom-right (1, 1).
	Held<QuadMesh> plane(MeshFactory::getPlaneMesh(3.0f, 1.0f, false));
	EXPECT_FALSE(plane->autoRelease);
	EXPECT_TRUE(sameVertices(plane->vertices, {vertex(-3, 1, 0, 0, 0, 1, 0, 0), vertex(3, 1, 0, 0, 0, 1, 1, 0),
	                                           vertex(3, -1, 0, 0, 0, 1, 1, 1), vertex(-3, -1, 0, 0, 0, 1, 0, 1)}));
	EXPECT_EQ(plane->indices, numbers(0, 4));
	// Set before the holder lets go, as every mesh built with false is here before its last
	// release.
	plane->autoRelease = true;
}

TEST_F(MeshTest, UnloadThenLoadUploadsTheDataAgain) {
	Held<QuadMesh> plane(MeshFactory::getPlaneMesh(1, 1, true));
	// The factory edits a mesh that already exists; the data goes up at the next clean.
	EXPECT_TRUE(plane->dirty);
	// clean uploads the vertices, after which the VBO matches the CPU list byte for byte.
	plane->clean();
	EXPECT_TRUE(sameVertices(bufferContents<Vertex>(GL_ARRAY_BUFFER, plane->vboId), plane->vertices));
	// Quads reach the index buffer as two triangles each.
	EXPECT_EQ(bufferContents<GLuint>(GL_ELEMENT_ARRAY_BUFFER, plane->iboId), (std::vector<GLuint>{0, 1, 2, 2, 3, 0}));

	// The old name is kept so that GL can be asked after unload whether it still exists.
	const GLuint oldVao = plane->vaoId;
	plane->unload();
	EXPECT_FALSE(plane->loaded);
	// Unload leaves the mesh dirty, so the vertex changed while unloaded must appear in the buffer
	// that load fills.
	EXPECT_TRUE(plane->dirty);
	EXPECT_EQ(plane->vaoId, 0u);
	EXPECT_EQ(plane->vboId, 0u);
	EXPECT_EQ(plane->iboId, 0u);
	EXPECT_FALSE(glIsVertexArray(oldVao));
	plane->vertices[0].x = -5;
	plane->load();
	EXPECT_TRUE(plane->loaded);
	EXPECT_FALSE(plane->dirty);
	EXPECT_TRUE(sameVertices(bufferContents<Vertex>(GL_ARRAY_BUFFER, plane->vboId), plane->vertices));
	// Six indices: the quad's four vertices as two triangles.
	EXPECT_EQ(bufferContents<GLuint>(GL_ELEMENT_ARRAY_BUFFER, plane->iboId).size(), 6u);
	// The index buffer is part of the vertex array.
	glBindVertexArray(plane->vaoId);
	GLint recorded = 0;
	glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &recorded);
	glBindVertexArray(0);
	EXPECT_EQ(static_cast<GLuint>(recorded), plane->iboId);
}

TEST_F(MeshTest, VertexAttributesFollowTheLayoutAtTheSamePlacesForEveryShader) {
	// This shader reads all four attributes, at locations 0 to 3 for position, colour, normal and
	// UV.
	Held<ComponentShaderBase> scene(loadedShader([](ComponentShaderBase& s) {
		s.addComponent(new ShaderComponentMVP(&s));
		s.addComponent(new ShaderComponentDiffuse(&s));
		s.addComponent(new ShaderComponentTexture(&s, -1.0f));
	}));
	// The bare skeleton reads no attribute but the position and passes the rest on unused.
	Held<ComponentShaderBase> bare(
	    loadedShader([](ComponentShaderBase& s) { s.addComponent(new ShaderComponentMVP(&s)); }));
	// The bare shader must have no normal input for the loop below to show that location 2 is
	// still set up for it.
	ASSERT_EQ(bare->aVertexNormalsLocation, -1);
	EXPECT_EQ(scene->aVertexPositionLocation, 0);
	EXPECT_EQ(scene->aVertexColorLocation, 1);
	EXPECT_EQ(scene->aVertexNormalsLocation, 2);
	EXPECT_EQ(scene->aVertexUVsLocation, 3);

	// Every attribute is set up, the ones the shader does not read included, at the places
	// every program reads them.
	for (ComponentShaderBase* shader : {scene.get(), bare.get()}) {
		Held<TriMesh> mesh(new TriMesh(true));
		// The attributes are configured in the mesh's own vertex array, so the queries below read
		// that array's state.
		mesh->configureDefaultVertexAttributes(shader);
		glBindVertexArray(mesh->vaoId);
		struct Expected {
			GLuint location;
			GLint size;
			std::size_t offset;
		};
		// Offsets follow the twelve-float vertex: position is 3 floats at 0, colour 4 at 12,
		// normal 3 at 28, UV 2 at 40. The stride of 48 covers the whole vertex.
		const Expected attributes[] = {{0, 3, 0}, {1, 4, 12}, {2, 3, 28}, {3, 2, 40}};
		for (const Expected& a : attributes) {
			SCOPED_TRACE(a.offset);
			GLint enabled = 0;
			GLint size = 0;
			GLint stride = 0;
			GLint type = 0;
			GLint normalised = 1;
			GLint buffer = 0;
			void* offset = nullptr;
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
			glGetVertexAttribiv(a.location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
			glGetVertexAttribPointerv(a.location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
			EXPECT_EQ(enabled, GL_TRUE);
			EXPECT_EQ(size, a.size);
			EXPECT_EQ(stride, 48);
			EXPECT_EQ(type, GL_FLOAT);
			EXPECT_EQ(normalised, GL_FALSE);
			EXPECT_EQ(static_cast<GLuint>(buffer), mesh->vboId);
			EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), a.offset);
		}
		glBindVertexArray(0);
	}
}

TEST_F(MeshTest, ADrawNeedsAShaderAndLiveGlObjects) {
	RenderTarget target;
	MatrixStack matrixStack;
	RenderOptions renderOptions;
	Held<ComponentShaderBase> shader(texturedShader());

	// A mesh with no vertices still draws without GL errors once a shader is given.
	Held<TriMesh> empty(new TriMesh(true));
	{
		LogCapture log;
		// With no shader in the options, render logs and returns before binding anything, so
		// currentVao stays 0.
		empty->render(&matrixStack, &renderOptions);
		EXPECT_TRUE(log.contains("Mesh has no shader"));
		EXPECT_EQ(renderOptions.currentVao, 0u);
	}
	renderOptions.shader = shader.get();
	empty->render(&matrixStack, &renderOptions);
	EXPECT_EQ(renderOptions.currentVao, empty->vaoId);
	EXPECT_EQ(renderOptions.currentProgram, shader->programId);
	EXPECT_TRUE(noGlError());

	// Names deleted behind the mesh's back: it neither draws nor deletes nor releases.
	auto* texture = loadedTexture("t.png", 1, 1, 4, {255, 255, 255, 255});
	Held<Texture> heldTexture(texture);
	// The test keeps no hold on this mesh; the decrementAndDelete below is its only release.
	auto* broken = new TriMesh(true);
	broken->pushTexture2D(texture);
	const GLuint vao = broken->vaoId;
	// Deleting the name outside the mesh leaves vaoId naming nothing.
	glDeleteVertexArrays(1, &vao);
	{
		LogCapture log;
		broken->render(&matrixStack, &renderOptions);
		EXPECT_EQ(log.at(Log::Level::Warning), std::vector<std::string>{"Mesh VAO is invalid"});
		// The release meets the same invalid vertex array, warns again and skips the deletion, so
		// the mesh's reference on the texture stays: holder plus mesh make 2.
		broken->decrementAndDelete();
		EXPECT_EQ(log.count("Mesh VAO is invalid"), 2);
	}
	EXPECT_EQ(texture->referenceCount, 2);
	// The mesh could not release its reference; drop it for it.
	texture->decrementAndDelete();
}

TEST_F(MeshTest, TexturesAreCountedLoadedWithTheMeshAndReleased) {
	// Never held by the test: after the pushes, first's count of 1 is the mesh's reference alone.
	Texture* first = loadedTexture("first.png", 1, 1, 4, {10, 20, 30, 255});
	Texture* second = loadedTexture("second.png", 1, 1, 4, {40, 50, 60, 255});
	auto* mesh = new TriMesh(true);
	mesh->pushTexture2D(first);
	mesh->pushTexture2D(second);
	EXPECT_EQ(first->referenceCount, 1);

	// Unloading the mesh unloads its textures, and loading it loads them again.
	mesh->unload();
	EXPECT_FALSE(first->loaded);
	mesh->load();
	EXPECT_TRUE(first->loaded);
	EXPECT_TRUE(second->loaded);

	const GLuint firstName = first->textureId;
	// The pop removes the first texture pushed; with its only reference gone, its GL name is
	// deleted.
	mesh->popTexture2D();
	EXPECT_FALSE(glIsTexture(firstName)) << "the only reference was dropped";
	ASSERT_EQ(mesh->textures, std::vector<Texture*>{second});

	const GLuint secondName = second->textureId;
	// The holder's reference lets clearTextures drop the mesh's reference without deleting second,
	// so its count goes from 2 to 1 and the name stays valid.
	Held<Texture> kept(second);
	mesh->clearTextures();
	// Popping from an empty list throws.
	EXPECT_THROW(mesh->popTexture2D(), std::out_of_range);
	EXPECT_EQ(second->referenceCount, 1);
	EXPECT_TRUE(glIsTexture(secondName));

	// Releasing the whole mesh also gives back its reference on second, leaving only the holder's.
	mesh->pushTexture2D(second);
	mesh->decrementAndDelete();
	EXPECT_EQ(second->referenceCount, 1);
}
