#pragma once

#include "ui/NodeUI.h"

#include <glm/vec3.hpp>

#include <memory>

class BulletDebugDrawer;
class OrthographicCamera;

namespace detail {
/// Owns a UI layer's physics world. A base of the layer, so that the world exists before
/// the layer's UI part is built on it.
struct UILayerWorld {
	std::unique_ptr<BulletWorld> physicsWorld;
};
} // namespace detail

/// The root of a tree of UI nodes, drawn flat on top of a scene with the origin at the
/// bottom-left corner and one unit per window pixel (the coordinates of the mouse).
///
/// The layer owns the physics world every UI node of its tree must be built on (`world`),
/// an orthographic camera outside the scene tree, and a Bullet debug drawer for that world.
/// Each update it casts a ray through the pointer at every mouse-enabled node below it:
/// every node whose padding box is under the pointer is hit, however they overlap, and
/// reacts in its next update.
class UILayer final : private detail::UILayerWorld, public NodeUI {
public:
	/// Bounds in window pixels; the layer takes their size.
	UILayer(float left, float right, float bottom, float top);
	~UILayer() override;

	/// Maps the layer onto a new rectangle, resizes it and marks the whole tree for layout;
	/// the same rectangle again changes nothing.
	void resize(float left, float right, float bottom, float top);
	/// Updates the tree, then picks the nodes under the pointer for their next update.
	void update(Step* step) override;
	/// Draws the tree through the layer's camera, without depth testing. The matrix stack
	/// keeps the layer's view and projection afterwards.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

	/// The picking ray of the current frame, through the pointer along z.
	glm::vec3 rayFrom{0.0f};
	glm::vec3 rayTo{0.0f};
	/// Named "UILayer Camera"; hangs under `cameraTransform`.
	OrthographicCamera* camera;
	/// An identity transform outside the scene tree, owned by the layer.
	Transform* cameraTransform;
	/// Draws the layer's physics world (debug mode 0, nothing, at first); owned by the
	/// layer's child transform and kept its last child.
	BulletDebugDrawer* debugDrawer;

private:
	void pick(NodeUI* node);
};
