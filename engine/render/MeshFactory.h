#pragma once

class QuadMesh;

/// The engine's procedural shapes, white, with normals and texture coordinates. Each call
/// makes a new mesh (a GL context must be current).
namespace MeshFactory {

/// A cube of side 2 × halfSize around the origin, four vertices per face; `autoRelease`.
QuadMesh* getCubeMesh(float halfSize);
/// A rectangle in the z = 0 plane facing +z; its top-left corner has UV (0, 0).
QuadMesh* getPlaneMesh(float halfWidth, float halfHeight, bool autoRelease);

} // namespace MeshFactory
