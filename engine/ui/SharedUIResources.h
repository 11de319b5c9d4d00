#pragma once

#include "core/NodeResource.h"
#include "render/ComponentShaderBase.h"
#include "render/TriMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class ShaderComponentAlpha;
class ShaderComponentTint;

/// What every UI node shares: the background shader, whose tint and alpha each node sets
/// just before it draws, and the scratch mesh colliders are built in. Made by the first node
/// and held by the engine until shutdown; holds one reference on the shader and one on the
/// mesh. Private to the ui module.
class SharedUIResources final : public NodeResource {
public:
	static SharedUIResources* get();

	/// The scratch mesh colliders are built from (made on first use): the six corners of
	/// the triangles of the unit square (0, 0)-(1, 1), placed by `placement`.
	TriMesh* colliderMesh(const glm::mat4& placement);
	/// What the next draws with the shader show: tint offsets (red - 1, green - 1, blue - 1)
	/// on the white background, and alpha.
	void setColour(const glm::vec4& tintAndAlpha);

	void load() override;
	void unload() override;

	ComponentShaderBase* backgroundShader;

private:
	SharedUIResources();
	~SharedUIResources() override;

	ShaderComponentTint* tint;
	ShaderComponentAlpha* alpha;
	TriMesh* collider = nullptr;
	static SharedUIResources* instance;
};
