#pragma once

#include "render/MeshInterface.h"

/// A mesh of quads: every four indices make one quad. Core contexts have no GL_QUADS, so
/// each quad (k, k+1, k+2, k+3) is drawn as the triangles (k, k+1, k+2), (k+2, k+3, k).
class QuadMesh : public MeshInterface {
public:
	explicit QuadMesh(bool autoRelease);
};
