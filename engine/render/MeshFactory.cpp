/*
 * Builds the engine's procedural quad meshes corner by corner. pushVert gives each vertex an index
 * equal to its position, so every four consecutive pushes form one face, and normals and UVs are
 * then written onto those vertices by index.
 */
#include "render/MeshFactory.h"

#include "render/QuadMesh.h"

#include <glm/vec3.hpp>

namespace MeshFactory {

QuadMesh* getCubeMesh(float h) {
	struct Face {
		glm::vec3 corners[4];
		glm::vec3 normal;
	};
	const Face faces[] = {
	    {{{-h, h, h}, {-h, h, -h}, {h, h, -h}, {h, h, h}}, {0, 1, 0}},      // top
	    {{{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}}, {0, -1, 0}}, // bottom
	    {{{-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}}, {0, 0, 1}},      // front
	    {{{h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {h, -h, -h}}, {0, 0, -1}}, // back
	    {{{-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-h, -h, -h}}, {-1, 0, 0}}, // left
	    {{{h, h, h}, {h, h, -h}, {h, -h, -h}, {h, -h, h}}, {1, 0, 0}},      // right
	};
	const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	auto* cube = new QuadMesh(true);
	for (const Face& face : faces) {
		// Index of this face's first vertex: 0, 4, 8 and so on, so the front face's corners are
		// vertices 8 to 11.
		const auto first = static_cast<unsigned int>(cube->vertices.size());
		for (const glm::vec3& corner : face.corners) {
			cube->pushVert(Vertex(corner.x, corner.y, corner.z));
		}
		for (unsigned int i = 0; i < 4; ++i) {
			cube->setNormal(first + i, face.normal.x, face.normal.y, face.normal.z);
			cube->setUV(first + i, uvs[i][0], uvs[i][1]);
		}
	}
	return cube;
}

QuadMesh* getPlaneMesh(float w, float hh, bool autoRelease) {
	auto* plane = new QuadMesh(autoRelease);
	const Vertex corners[] = {
	    Vertex(-w, hh, 0.0f, 0.0f, 0.0f),
	    Vertex(w, hh, 0.0f, 1.0f, 0.0f),
	    Vertex(w, -hh, 0.0f, 1.0f, 1.0f),
	    Vertex(-w, -hh, 0.0f, 0.0f, 1.0f),
	};
	// Taken by value, so setting nz changes only the copy that is pushed; every corner gets the +z
	// normal.
	for (Vertex corner : corners) {
		corner.nz = 1.0f;
		plane->pushVert(corner);
	}
	return plane;
}

} // namespace MeshFactory
