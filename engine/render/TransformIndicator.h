#pragma once

#include "core/NodeResource.h"

class ComponentShaderBase;
class MatrixStack;
class MeshInterface;
class RenderOptions;

/// The debugging axes every transform draws while `vesk::drawTransformIndicators` is on:
/// red, green and blue unit lines along x, y and z, five pixels wide.
///
/// One per process, made the first time a transform draws it (a GL context is current
/// then) and held by the engine until `vesk::destruct`. It holds one reference each on its
/// shader and its line mesh.
class TransformIndicator final : public NodeResource {
public:
	/// The shared indicator, made on first use.
	static TransformIndicator* get();
	/// Load and unload the shared indicator around a context change; nothing while it does
	/// not exist yet.
	static void loadShared();
	static void unloadShared();

	/// Loads the shader, then the mesh, and binds the mesh's attributes to the shader.
	void load() override;
	void unload() override;
	/// Draws the axes with the current matrices, restoring the shader and the line width.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions);

	ComponentShaderBase* shader;
	MeshInterface* mesh;

private:
	TransformIndicator();
	~TransformIndicator() override;

	static TransformIndicator* instance;
};
