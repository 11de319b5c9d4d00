#include "render/Plane.h"

#include "render/MeshFactory.h"
#include "render/QuadMesh.h"

namespace {

/// The shader is checked before the mesh is made, so a refused shader leaves nothing behind.
QuadMesh* planeMesh(float size, const Shader* shader) {
	MeshEntity::requireCompiled(shader);
	return MeshFactory::getPlaneMesh(size * 0.5f, size * 0.5f, true);
}

} // namespace

Plane::Plane(const glm::vec3& center, float size, Shader* shader) : MeshEntity(planeMesh(size, shader), shader) {
	for (Vertex& vertex : mesh->vertices) {
		vertex.x -= center.x;
		vertex.y -= center.y;
		vertex.z -= center.z;
	}
	mesh->dirty = true;
}
