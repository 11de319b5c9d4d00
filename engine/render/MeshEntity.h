#pragma once

#include "core/Entity.h"
#include "render/NodeShadable.h"

class MeshInterface;
class Shader;
class Transform;

/// A mesh placed in the scene graph with the shader it draws with. The mesh hangs under
/// `meshTransform` in the entity's child transform, so moving either moves the mesh.
///
/// Holds one reference on the mesh (dropped when the child transform is deleted with the
/// entity) and one on the shader (dropped by `NodeShadable`).
class MeshEntity : public Entity, public NodeShadable {
public:
	/// The shader may be null; one that is not compiled throws, leaving the mesh untouched.
	MeshEntity(MeshInterface* mesh, Shader* shader);

	/// Replaces the shader (null clears it). A shader that is not compiled throws
	/// "shader not compiled; cannot setShader" and nothing changes. With
	/// `configureDefaultAttributes`, loads the entity, which binds the vertex attributes
	/// to the shader; an entity already loaded keeps the bindings of its first shader.
	virtual void setShader(Shader* newShader, bool configureDefaultAttributes);

	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	/// Throws "shader not compiled; cannot setShader" for a shader that is not compiled.
	static void requireCompiled(const Shader* shader);

	MeshInterface* mesh;
	Transform* meshTransform;
};
