/*
 * Builds triangle meshes, either empty or from a quad mesh by splitting each quad into two
 * triangles that repeat their shared corners.
 */
#include "render/TriMesh.h"

#include "render/QuadMesh.h"

#include <stdexcept>
#include <string>

TriMesh::TriMesh(bool autoRelease) : MeshInterface(GL_TRIANGLES, autoRelease) {
}

TriMesh::TriMesh(const QuadMesh& quads) : MeshInterface(GL_TRIANGLES, false) {
	const std::vector<Vertex>& source = quads.vertices;
	if (source.size() % 4 != 0) {
		throw std::out_of_range("quad mesh of " + std::to_string(source.size()) +
		                        " vertices: the count is not a multiple of 4");
	}
	for (std::size_t k = 0; k < source.size(); k += 4) {
		// Quad corners 0, 1, 2, 3 become triangles (0, 1, 2) and (2, 3, 0).
		for (std::size_t corner : {k, k + 1, k + 2, k + 2, k + 3, k}) {
			pushVert(source[corner]);
		}
	}
}
