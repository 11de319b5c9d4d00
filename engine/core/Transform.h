#pragma once

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

/// The scene graph's grouping node: translation, scale and orientation, and an ordered list
/// of children that it owns (shared resources among them are released, not deleted).
///
/// Setters only record the change and mark caches dirty; matrices are recomputed when read.
/// Marking spreads down the tree and stops at a node already marked, so moving a root twice
/// before a draw walks its subtree once. A transform has at most one parent.
class Transform : public virtual NodeChild,
                  public virtual NodeLoadable,
                  public virtual NodeRenderable,
                  public virtual NodeUpdatable {
public:
	Transform();
	~Transform() override;

	/// Adds a child, by default wrapped in a new transform that is returned (so the child can
	/// be moved through it); without the wrapper the child is moved to the end and null is
	/// returned. A child that would close a loop (the transform itself, an entity whose child
	/// transform holds this one, a transform above this one) stops the program; going on, it
	/// is refused and null returned.
	virtual Transform* addChild(NodeChild* child, bool underNewTransform = true);
	/// As `addChild`, at a position; a negative index counts from the end.
	virtual Transform* insertChildAt(NodeChild* child, int index, bool underNewTransform);
	virtual void removeChildAtIndex(unsigned int index);
	/// Index the child was removed from, or -1 when it is not a child.
	virtual int removeChild(NodeChild* child);
	virtual bool hasChild(const NodeChild* child) const;
	virtual bool hasDescendant(const NodeChild* child) const;

	void addParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	void printHierarchy(unsigned int depth = 0, bool last = true, std::vector<unsigned int> openLevels = {}) override;

	void load() override;
	void unload() override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void update(Step* step) override;

	void translate(float x, float y, float z, bool relative = true);
	void translate(const glm::vec3& v, bool relative = true);
	void scale(float x, float y, float z);
	void scale(const glm::vec3& v);
	void setOrientation(const glm::quat& q);

	const glm::mat4& getModelMatrix();
	const glm::mat4& getCumulativeModelMatrix();

	const glm::vec3& getTranslationVector() const { return translationVector; }
	const glm::vec3& getScaleVector() const { return scaleVector; }
	const glm::quat& getOrientationQuat() const { return orientation; }

	/// The model matrix will be recomputed when next read.
	bool isModelMatrixDirty() const { return modelDirty; }

	/// False once translation, scale or orientation has been set; while true, drawing adds
	/// no matrix multiplication.
	bool isIdentity = true;
	std::vector<NodeChild*> children;

private:
	// What the walks read sits next to `isIdentity` and `children`, in the object's first
	// cache line: a crowd of transforms is walked from memory, not from cache.
	bool modelDirty = true;
	bool orientationScaleDirty = true;
	glm::mat4 modelMatrix{1.0f};
	glm::vec3 translationVector{0.0f};
	glm::vec3 scaleVector{1.0f};
	glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
	glm::mat4 cumulativeModelMatrix{1.0f};
	/// Orientation x scale, which changes less often than the translation.
	glm::mat4 orientationScaleMatrix{1.0f};

	/// False, after an error (a stop), when the child would close a loop: this transform
	/// itself, an entity around it, or a transform above it.
	bool canParent(NodeChild* child) const;
	/// Starts loading the memory around the child at the index, if there is one, so that
	/// walking it finds it in cache.
	void prefetchChild(std::size_t index) const;
	void markTransformChanged();
};
