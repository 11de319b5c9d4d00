#pragma once

#include "physics/NodeBulletBody.h"
#include "ui/BoxAxis.h"
#include "ui/UITextureMode.h"
#include "ui/UIUnit.h"

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <vector>

class BulletWorld;
class MeshEntity;
class Mouse;
class Plane;
class Texture;
class Transform;

namespace vesk {
class EventManager;
}

/// The base of every user-interface element: a rectangle with a box model (margins,
/// paddings and a content size, each in pixels, as a fraction of an ancestor's length or
/// measured from the contents), a tinted background, child UI nodes and mouse events.
///
/// Lengths are UI pixels, x to the right and y up; a node's origin is its bottom-left corner
/// including the margin. The tree under a node is: child transform -> `marginTransform` ->
/// (the background's wrapping transform -> `background`; `paddingTransform` -> `contents`
/// -> one wrapping transform per child UI node). The node owns that tree, and with it the
/// child UI nodes added to it.
///
/// A mouse-enabled node keeps a static convex-hull body around its padding box in the UI
/// layer's physics world, rebuilt every update, so that the layer can tell which nodes are
/// under the pointer. Mouse events ("mousedown", "mouseup", "click", "mousein", "mouseout",
/// "mousewheel" with the float "delta") are queued on `eventManager` and reach listeners
/// at the node's next update.
///
/// A node draws its tree directly, or (`TEXTURE` mode) renders it into a texture whenever
/// its appearance changed and draws that texture as one quad (`textureMode`, rebuilt after
/// `unload`). The sizes are worked out one axis at a time (`BoxAxis`).
class NodeUI : public NodeBulletBody {
public:
	enum RenderMode : int {
		DIRECT = 0,
		TEXTURE = 1,
	};

	/// A GL context must be current (the background is a mesh).
	NodeUI(BulletWorld* world, bool mouseEnabled);
	~NodeUI() override;

	virtual void mouseDown();
	/// A release over the node that was pressed also clicks, before "mouseup".
	virtual void mouseUp();
	virtual void click();
	virtual void mouseIn();
	virtual void mouseOut();
	/// Measures the node, fits the background to the padding box and places the contents.
	virtual void autoResize();

	/// Padding and margin setters read a plain number: negative means measured (`AUTO`), up
	/// to 1.00001 a fraction of the nearest ancestor that is not measured from its contents
	/// (so 1 is 100 %), anything larger a pixel count. They need the node to have a parent.
	virtual void setPaddingLeft(float value) { setUnit(paddingLeft, value, true); }
	virtual void setPaddingRight(float value) { setUnit(paddingRight, value, true); }
	virtual void setPaddingTop(float value) { setUnit(paddingTop, value, false); }
	virtual void setPaddingBottom(float value) { setUnit(paddingBottom, value, false); }
	virtual void setPadding(float left, float right, float bottom, float top);
	virtual void setPadding(float horizontal, float vertical) {
		setPadding(horizontal, horizontal, vertical, vertical);
	}
	virtual void setPadding(float all) { setPadding(all, all, all, all); }
	void setMarginLeft(float value) { setUnit(marginLeft, value, true); }
	void setMarginRight(float value) { setUnit(marginRight, value, true); }
	void setMarginBottom(float value) { setUnit(marginBottom, value, false); }
	void setMarginTop(float value) { setUnit(marginTop, value, false); }

	virtual void setRationalWidth(float fraction, NodeUI* reference);
	virtual void setRationalHeight(float fraction, NodeUI* reference);
	/// With `boxSizing` 1 the given size includes margins and paddings.
	virtual void setPixelWidth(float pixels);
	virtual void setPixelHeight(float pixels);
	virtual void setAutoresizeWidth();
	virtual void setAutoresizeHeight();
	/// The width as a fraction of the node's own height.
	virtual void setSquareWidth(float fraction);
	/// The height as a fraction of the node's own width.
	virtual void setSquareHeight(float fraction);
	/// Re-measures the horizontal units and then every child's.
	virtual void updateWidth();
	virtual void updateHeight();

	/// Components 0 to 1; the background shows (r, g, b) with alpha a.
	virtual void setBackgroundColour(float red, float green, float blue, float alpha);
	/// Draws the node into its texture, sized to its outer box; a node less than a pixel
	/// wide or high keeps the texture it had. Returns the texture (null before the first).
	virtual Texture* renderToTexture(RenderOptions* renderOptions);
	/// The quad that shows the rendered texture, made on first use.
	virtual MeshEntity* getTexturedPlane();

	virtual float getWidth(bool withPadding, bool withMargin) { return horizontal().outer(withPadding, withMargin); }
	virtual float getWidth() { return width.getSize(); }
	virtual float getHeight(bool withPadding, bool withMargin) { return vertical().outer(withPadding, withMargin); }
	virtual float getHeight() { return height.getSize(); }

	/// The child is owned by this node from now on, under its own wrapping transform in
	/// `contents`.
	virtual void addChild(NodeUI* child, bool invalidate = true);
	/// Hands the child back to the caller. The index its wrapping transform had in
	/// `contents`, or -1 (and nothing changes) when it is not a child of this node.
	virtual int removeChild(NodeUI* child, bool invalidate = true);
	/// Children (and their descendants) first, then this node if asked.
	virtual void applyRecursively(const std::function<void(NodeUI*)>& callable, bool includeSelf);
	/// The largest outer width of the children; 0 without children.
	virtual float getContentsWidth();
	virtual float getContentsHeight();
	/// Places the margin and padding transforms from the current margins and paddings.
	virtual void repositionChildren();

	/// Moves the transform that holds this node (its wrapping transform in the parent's
	/// contents), not a body.
	void translatePhysical(float x, float y, float z, bool relative) override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;
	void setVisible(bool isVisible) override;

	/// Switching on measures the node and builds its collider; switching off releases the
	/// collider and the body.
	void setMouseEnabled(bool enabled);
	/// Marks this node and everything below it for measuring and redrawing.
	void invalidateLayout();
	/// Rebuilds the collider from the background's corners in UI-layer coordinates.
	void updateCollider();
	/// Something in this node or, while it is visible, below it must be measured or redrawn.
	bool isLayoutDirty();
	/// The child UI nodes (those added with `addChild`), in order.
	std::vector<NodeUI*> childNodes() const;

	std::unique_ptr<vesk::EventManager> eventManager;
	/// Read-only; change it with `setMouseEnabled`.
	bool mouseEnabled;
	UIUnit marginLeft;
	UIUnit marginRight;
	UIUnit marginBottom;
	UIUnit marginTop;
	UIUnit paddingLeft;
	UIUnit paddingRight;
	UIUnit paddingBottom;
	UIUnit paddingTop;
	Mouse* mouse;
	bool isHovered = false;
	bool isDown = false;
	Transform* contents;
	UIUnit width;
	UIUnit height;
	/// Tint offsets (red - 1, green - 1, blue - 1) and alpha.
	glm::vec4 backgroundColour{0.0f, 0.0f, 0.0f, 1.0f};
	/// The node this one was added to; null for a root.
	NodeUI* parent = nullptr;
	/// The unit square (0, 0)-(1, 1), scaled to the padding box.
	Plane* background;
	/// 1: sizes given to the pixel and rational setters include margins and paddings;
	/// 0: they are content sizes.
	int boxSizing = 1;
	/// Set by the UI layer's picking when the pointer is over the node; read and cleared by
	/// the next update.
	bool mouseHit = false;
	Transform* marginTransform;
	Transform* paddingTransform;
	/// Alpha of the textured quad in `TEXTURE` mode.
	float textureAlpha = 1.0f;
	/// The appearance changed and a texture made of it is stale.
	bool textureDirty = false;
	/// Sizes and positions must be recomputed at the next update.
	bool layoutDirty = true;
	int renderMode = DIRECT;
	/// The camera, frame buffer, texture and quad of `TEXTURE` mode, made on first use and
	/// released by `unload` and with the node.
	UITextureMode textureMode;

protected:
	/// A margin or padding from a plain number (`UIUnit::setPlain`), fractions of the
	/// nearest ancestor not measured from its contents.
	void setUnit(UIUnit& unit, float value, bool horizontal);
	/// Draws the child transform with this node's background tint.
	void renderDirect(MatrixStack* matrixStack, RenderOptions* renderOptions);

private:
	BoxAxis horizontal() { return {marginLeft, paddingLeft, width, paddingRight, marginRight, boxSizing}; }
	BoxAxis vertical() { return {marginBottom, paddingBottom, height, paddingTop, marginTop, boxSizing}; }

	/// Wrapping transforms of removed children. A child may remove itself while its wrapper
	/// is updating it, so they are deleted at this node's next update, not at once.
	std::vector<std::unique_ptr<Transform>> removedWrappers;
};
