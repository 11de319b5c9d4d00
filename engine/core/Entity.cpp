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
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
	childTransform->addParent(parent);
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
