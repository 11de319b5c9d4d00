#pragma once

#include "render/MeshInterface.h"

class QuadMesh;

/// A mesh of triangles: every three indices make one triangle.
class TriMesh : public MeshInterface {
public:
	explicit TriMesh(bool autoRelease);
	/// A copy of a quad mesh as two unshared triangles per quad (six vertices each),
	/// not `autoRelease`. A vertex count that is not a multiple of 4 is a range error
	/// (std::out_of_range).
	explicit TriMesh(const QuadMesh& quads);
};
