/*
 * Builds a mesh whose indices are drawn as quads.
 */
#include "render/QuadMesh.h"

QuadMesh::QuadMesh(bool autoRelease) : MeshInterface(GL_QUADS, autoRelease) {
}
