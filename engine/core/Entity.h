#pragma once

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

class Transform;

/// Base of every visible scene object: a node with its own `childTransform`, under which
/// its parts hang. The child transform follows the entity's parents, so the parts inherit
/// the matrix of whatever the entity is added to.
class Entity : public virtual NodeUpdatable,
               public virtual NodeRenderable,
               public virtual NodeLoadable,
               public virtual NodeChild {
public:
	Entity();
	~Entity() override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;
	void addParent(Transform* parent) override;
	void removeParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	void printHierarchy(unsigned int depth = 0, bool last = true, std::vector<unsigned int> openLevels = {}) override;

	/// Owned while `deleteChildTransform` is true.
	Transform* childTransform;
	bool updateChildTransform = true;
	bool deleteChildTransform = true;
};
