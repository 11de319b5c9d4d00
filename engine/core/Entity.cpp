#include "core/Entity.h"

#include "core/Transform.h"

Entity::Entity() : childTransform(new Transform()) {
}

Entity::~Entity() {
	if (deleteChildTransform) {
		delete childTransform;
	}
}

void Entity::update(Step* step) {
	if (updateChildTransform) {
		childTransform->update(step);
	}
}

void Entity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (visible) {
		childTransform->render(matrixStack, renderOptions);
	}
}

void Entity::load() {
	childTransform->load();
	NodeLoadable::load();
}

void Entity::unload() {
	childTransform->unload();
	NodeLoadable::unload();
}

void Entity::addParent(Transform* parent) {
	// The child transform hangs under the same parent and takes only one: it refuses a second
	// (a stop), and the entity must then keep the parents it had.
	const std::size_t parentsBefore = childTransform->parents.size();
	childTransform->addParent(parent);
	if (childTransform->parents.size() == parentsBefore) {
		return;
	}
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
}

void Entity::removeParent(Transform* parent) {
	NodeChild::removeParent(parent);
	childTransform->removeParent(parent);
}

void Entity::makeCumulativeModelMatrixDirty() {
	cumulativeModelMatrixDirty = true;
	childTransform->makeCumulativeModelMatrixDirty();
}

void Entity::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int> openLevels) {
	printHierarchyLine(depth, last, openLevels);
	childTransform->printHierarchy(depth, last, std::move(openLevels));
}
