/*
 * Ties one mesh and one shader to a scene-graph entity: construction checks the shader before
 * anything is taken, hangs the mesh under the child transform, takes a reference on each and
 * loads, which binds the mesh's vertex attributes to the shader. Rendering saves the walk's
 * shader, lets applyShader act, draws the child transform and then puts the saved shader back.
 */
#include "render/MeshEntity.h"

#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/Shader.h"

#include <stdexcept>

namespace {

/// Checked before the entity takes the mesh: a failed construction must not release a
/// mesh that the caller still holds.
MeshInterface* checkedMesh(MeshInterface* mesh, const Shader* shader) {
	MeshEntity::requireCompiled(shader);
	return mesh;
}

} // namespace

void MeshEntity::requireCompiled(const Shader* shader) {
	if (shader != nullptr && !shader->isCompiled) {
		throw std::runtime_error("shader not compiled; cannot setShader");
	}
}

MeshEntity::MeshEntity(MeshInterface* mesh, Shader* shader)
    : mesh(checkedMesh(mesh, shader)), meshTransform(childTransform->addChild(mesh)) {
	setShader(shader, true);
	mesh->incrementReferenceCount();
}

void MeshEntity::setShader(Shader* newShader, bool configureDefaultAttributes) {
	requireCompiled(newShader);
	if (newShader == nullptr) {
		if (shader != nullptr) {
			shader->decrementAndDelete();
		}
		shader = nullptr;
		return;
	}
	// The same shader passed again keeps its reference as it is; releasing it first could delete
	// the object that is about to be kept.
	if (newShader != shader) {
		if (shader != nullptr) {
			shader->decrementAndDelete();
		}
		shader = newShader;
		shader->incrementReferenceCount();
	}
	if (configureDefaultAttributes && mesh != nullptr) {
		load();
	}
}

void MeshEntity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	Shader* previous = renderOptions->shader;
	applyShader(renderOptions);
	if (childTransform->visible) {
		childTransform->render(matrixStack, renderOptions);
	}
	// Restored so that siblings drawn after this entity see the shader set above it.
	renderOptions->shader = previous;
}

void MeshEntity::load() {
	if (loaded) {
		return;
	}
	mesh->load();
	if (shader != nullptr) {
		shader->load();
		mesh->configureDefaultVertexAttributes(shader);
	}
	Entity::load();
}

void MeshEntity::unload() {
	if (loaded) {
		if (shader != nullptr) {
			shader->unload();
		}
		mesh->unload();
	}
	Entity::unload();
}
