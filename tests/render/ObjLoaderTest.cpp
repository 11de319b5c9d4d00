/*
 * Writes OBJ files into a temporary folder, loads them and checks the triangle meshes that come
 * back: one mesh per object, quads split into triangles, and v flipped to 1 - v. A vertex is
 * shared only when its position, UV and normal all match, and lines ending in a backslash are
 * joined. With StopOnError in place, a faulty file throws EngineStop, and its message names the
 * file, the reason and the line in the file's own numbering. The second argument becomes each
 * mesh's autoRelease flag.
 */
#include "RenderTarget.h"
#include "render/ObjLoader.h"
#include "render/TriMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ObjLoaderTest : public GlTest {
protected:
	TempWorkDir dir;
};

// One position list shared by two objects; the square's corners use UVs 1, 2, 3, 1 and the
// triangle's use 3, 3, 2.
const char* twoShapes = R"(# two objects sharing the position list
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 0.25 0.25
vn 0 0 1
o square
f 1/1/1 2/2/1 3/3/1 4/1/1
o triangle
f 2/3/1 3/3/1 4/2/1
)";

} // namespace

TEST_F(ObjLoaderTest, EveryShapeBecomesATriangleMeshWithFlippedV) {
	dir.write("two.obj", twoShapes);
	std::vector<TriMesh*> meshes = loadMeshFromObj("two.obj", false);
	ASSERT_EQ(meshes.size(), 2u);

	const TriMesh& square = *meshes[0];
	EXPECT_FALSE(square.autoRelease);
	EXPECT_TRUE(square.dirty);
	EXPECT_EQ(square.polygonalDrawMode, static_cast<GLenum>(GL_TRIANGLES));
	// The quad face is split into two triangles over its four corners.
	ASSERT_EQ(square.vertices.size(), 4u);
	EXPECT_EQ(square.indices.size(), 6u);
	// Corners are looked up by position because the test does not fix the loader's vertex order.
	const auto corner = [&](float x, float y) -> const Vertex& {
		for (const Vertex& v : square.vertices) {
			if (v.x == x && v.y == y) {
				return v;
			}
		}
		ADD_FAILURE() << "no corner (" << x << ", " << y << ")";
		return square.vertices[0];
	};
	// vt 0.25 0.25 becomes u 0.25, v 0.75 after the flip, and vt 1 0 becomes (1, 1).
	EXPECT_EQ(corner(1, 1).u, 0.25f);
	EXPECT_EQ(corner(1, 1).v, 0.75f);
	EXPECT_EQ(corner(1, 0).u, 1.0f);
	EXPECT_EQ(corner(1, 0).v, 1.0f);
	EXPECT_EQ(corner(0, 1).v, 1.0f);
	EXPECT_EQ(corner(0, 0).nz, 1.0f);
	EXPECT_EQ(corner(0, 0).red, 1.0f);

	const TriMesh& triangle = *meshes[1];
	ASSERT_EQ(triangle.vertices.size(), 3u);
	EXPECT_EQ(triangle.indices, (std::vector<GLuint>{0, 1, 2}));
	// The face's first corner is position 2, (1, 0, 0), with vt 3, so v is 1 - 0.25.
	EXPECT_EQ(triangle.vertices[0].x, 1.0f);
	EXPECT_EQ(triangle.vertices[0].v, 0.75f);

	// Set to true so that the release deletes meshes loaded with false.
	for (TriMesh* mesh : meshes) {
		mesh->autoRelease = true;
		mesh->decrementAndDelete();
	}
}

TEST_F(ObjLoaderTest, AVertexNeedsAllOfPositionNormalAndUVToBeShared) {
	dir.write("seams.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
	                       "f 1/1/1 2/1/1 3/1/1\nf 1/2/1 2/1/1 3/1/1\n");
	std::vector<TriMesh*> meshes = loadMeshFromObj("seams.obj", true);
	ASSERT_EQ(meshes.size(), 1u);
	// Corner 1 appears with two texture coordinates, so it becomes two vertices.
	EXPECT_EQ(meshes[0]->vertices.size(), 4u);
	// Face one gives vertices 0, 1, 2. Face two reuses positions 2 and 3 with the same UV and
	// normal, but corner 1 with vt 2 needs the new vertex 3.
	EXPECT_EQ(meshes[0]->indices, (std::vector<GLuint>{0, 1, 2, 3, 1, 2}));
	meshes[0]->decrementAndDelete();
}

// Writers continue long lines with a backslash at the line's end; the lines after keep their
// numbers in messages.
TEST_F(ObjLoaderTest, ALineContinuedWithABackslashIsReadAsOne) {
	// A backslash before \r\n joins lines too, so "v 1 0 \" followed by " 0" reads as v 1 0 0.
	dir.write("continued.obj", "v 0 0 0\nv 1 0 \\\n 0\nv 0 1 0\r\nv 1 1 0\n"
	                           "f 1 \\\r\n 2 \\\n3\nf 2 4 3\n");
	std::vector<TriMesh*> meshes = loadMeshFromObj("continued.obj", true);
	ASSERT_EQ(meshes.size(), 1u);
	// Faces 1 2 3 and 2 4 3 become indices 0 1 2 and 1 3 2.
	EXPECT_EQ(meshes[0]->indices, (std::vector<GLuint>{0, 1, 2, 1, 3, 2}));
	ASSERT_EQ(meshes[0]->vertices.size(), 4u);
	EXPECT_EQ(meshes[0]->vertices[1].x, 1.0f);
	EXPECT_EQ(meshes[0]->vertices[1].z, 0.0f);
	meshes[0]->decrementAndDelete();

	LogCapture log;
	StopOnError stop;
	dir.write("continued-past.obj", "v 0 0 0\nv 1 \\\n0 0\nv 0 1 0\nf 1 2 \\\n3\nf 1 2 9\n");
	EXPECT_THROW(loadMeshFromObj("continued-past.obj", true), EngineStop);
	EXPECT_TRUE(log.contains(
	    "OBJ file \"continued-past.obj\" could not be read: line 7 refers to vertex 9, but there are only 3"));
}

TEST(ObjLoaderErrors, AFileTheReaderRejectsStopsNamingTheFileAndTheLine) {
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	dir.write("zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n");
	// Indices past the lists are only a warning to the reader, naming the file's last line, but
	// would read past its data.
	dir.write("past.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 -4 3\nf 1 2 3\n");
	// The face uses texture coordinate 2 while only one is defined.
	dir.write("pastUv.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n");
	// A folder with an .obj name is refused with its own reason.
	std::filesystem::create_directory("folder.obj");
	struct Case {
		const char* path;
		std::string reason;
	};
	const Case cases[] = {
	    {"missing.obj", "Cannot open file [missing.obj]"},
	    {"zero.obj", "Failed parse `f' line(e.g. zero value for face index. line 4.)"},
	    {"past.obj", "line 5 refers to vertex -4, but there are only 3"},
	    {"pastUv.obj", "line 5 refers to texture coordinate 2, but there are only 1"},
	    {"folder.obj", "it is a folder"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		try {
			loadMeshFromObj(c.path, true);
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			// The message is the fixed prefix with the path in quotes, followed by the reason.
			EXPECT_EQ(e.what(), "OBJ file \"" + std::string(c.path) + "\" could not be read: " + c.reason);
		}
	}
}
