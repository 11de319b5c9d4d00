#include "core/Transform.h"

#include "core/Engine.h"
#include "core/Entity.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/NodeResource.h"
#include "render/TransformIndicator.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {
/// How far either side of the next child its walk's memory is fetched (a sprite's nodes and
/// lists take about two kilobytes), in steps of one cache line.
constexpr std::ptrdiff_t prefetchReach = 1024;
constexpr std::ptrdiff_t cacheLine = 64;
} // namespace

// The first transform made in the process creates the transform indicator here (its shared
// shader and line mesh, held by the engine until shutdown).
Transform::Transform() {
	transformPart = this;
}

Transform::~Transform() {
	// Last to first, so a child's destructor never sees a sibling list that moved under it.
	while (!children.empty()) {
		NodeChild* child = children.back();
		children.pop_back();
		if (NodeResource* resource = child->asResource()) {
			// A shared resource may outlive this transform under another parent; it must not
			// keep a link to a freed one (a positional sound reads its parent's position).
			child->removeParent(this);
			resource->decrementAndDelete();
		} else {
			delete child;
		}
	}
}

bool Transform::canParent(NodeChild* child) const {
	if (child == this) {
		Log::error("Cannot parent a node to itself");
		return false;
	}
	// An entity's parts hang under its child transform, which follows the entity's parents:
	// placing the entity inside that tree would make it its own ancestor.
	if (auto* entity = dynamic_cast<Entity*>(child);
	    entity != nullptr && (entity->childTransform == this || hasAncestor(entity->childTransform))) {
		Log::error("Cannot parent an entity inside its own child transform");
		return false;
	}
	Transform* childTransform = child->asTransform();
	if (childTransform != nullptr && hasAncestor(childTransform)) {
		Log::error("Cannot parent a node to one of it's ancestors");
		return false;
	}
	return true;
}

Transform* Transform::addChild(NodeChild* child, bool underNewTransform) {
	if (!canParent(child)) {
		return nullptr;
	}
	if (underNewTransform) {
		// Owned here until it is in the list, so a stop while parenting leaks nothing.
		auto wrapper = std::make_unique<Transform>();
		wrapper->addChild(child, false);
		wrapper->addParent(this);
		children.push_back(wrapper.get());
		return wrapper.release();
	}
	removeChild(child);
	// The parent link first: if it stops the program, the child list is left as it was.
	child->addParent(this);
	children.push_back(child);
	return nullptr;
}

Transform* Transform::insertChildAt(NodeChild* child, int index, bool underNewTransform) {
	if (!canParent(child)) {
		return nullptr;
	}
	if (index < 0) {
		index += static_cast<int>(children.size());
	}
	// Removing an earlier occurrence can shorten the list; never insert past its end.
	auto position = [this, index]() {
		return children.begin() + std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(children.size()));
	};
	if (underNewTransform) {
		auto wrapper = std::make_unique<Transform>();
		wrapper->addChild(child, false);
		wrapper->addParent(this);
		children.insert(position(), wrapper.get());
		return wrapper.release();
	}
	removeChild(child);
	child->addParent(this);
	children.insert(position(), child);
	return nullptr;
}

void Transform::removeChildAtIndex(unsigned int index) {
	NodeChild* child = children.at(index);
	children.erase(children.begin() + index);
	child->removeParent(this);
}

int Transform::removeChild(NodeChild* child) {
	for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
		if (children[i] == child) {
			children.erase(children.begin() + i);
			child->removeParent(this);
			return i;
		}
	}
	return -1;
}

bool Transform::hasChild(const NodeChild* child) const {
	if (child == nullptr) {
		return false;
	}
	return std::find(children.begin(), children.end(), child) != children.end();
}

bool Transform::hasDescendant(const NodeChild* child) const {
	if (child == nullptr) {
		return false;
	}
	for (NodeChild* c : children) {
		if (c == child) {
			return true;
		}
		if (Transform* t = c->asTransform(); t != nullptr && t->hasDescendant(child)) {
			return true;
		}
	}
	return false;
}

void Transform::addParent(Transform* parent) {
	if (!parents.empty()) {
		Log::error("Transform should never have more than one parent");
		return;
	}
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
}

void Transform::makeCumulativeModelMatrixDirty() {
	if (cumulativeModelMatrixDirty) {
		return;
	}
	cumulativeModelMatrixDirty = true;
	for (NodeChild* child : children) {
		child->makeCumulativeModelMatrixDirty();
	}
}

void Transform::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int> openLevels) {
	printHierarchyLine(depth, last, openLevels);
	if (!last) {
		openLevels.push_back(depth);
	}
	for (std::size_t i = 0; i < children.size(); ++i) {
		children[i]->printHierarchy(depth + 1, i + 1 == children.size(), openLevels);
	}
}

void Transform::load() {
	for (NodeChild* child : children) {
		if (NodeLoadable* loadable = child->asLoadable()) {
			loadable->load();
		}
	}
	NodeLoadable::load();
}

void Transform::unload() {
	for (NodeChild* child : children) {
		if (NodeLoadable* loadable = child->asLoadable()) {
			loadable->unload();
		}
	}
	NodeLoadable::unload();
}

void Transform::prefetchChild(std::size_t index) const {
	if (index >= children.size()) {
		return;
	}
	// Nodes made together lie together: a sprite's entity, its transforms, their lists and
	// the wrapper that holds it were allocated one after another. Fetching the memory either
	// side of the next child while this one is walked turns a chain of cache misses per
	// child (node, interface part, list, grandchild...) into loads that are already under
	// way. A prefetch never faults, so a child that lives elsewhere costs only the fetches.
#if defined(__GNUC__) || defined(__clang__)
	// Integer arithmetic: the addresses may lie outside the child object.
	const auto around = reinterpret_cast<std::uintptr_t>(children[index]);
	for (std::ptrdiff_t offset = -prefetchReach; offset < prefetchReach; offset += cacheLine) {
		__builtin_prefetch(reinterpret_cast<const void*>(around + static_cast<std::uintptr_t>(offset)));
	}
#endif
}

void Transform::update(Step* step) {
	// A child may remove itself or a sibling while it updates, so the walk goes by index and
	// finds its place again by the child it just updated; it never touches a removed child.
	std::size_t i = 0;
	while (i < children.size()) {
		NodeChild* child = children[i];
		prefetchChild(i + 1);
		if (NodeUpdatable* updatable = child->asUpdatable()) {
			updatable->update(step);
		}
		if (i < children.size() && children[i] == child) {
			++i;
		} else if (auto moved = std::find(children.begin(), children.end(), child); moved != children.end()) {
			i = static_cast<std::size_t>(moved - children.begin()) + 1;
		}
		// Otherwise the child left the list and its successor now sits at i.
	}
}

void Transform::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	matrixStack->pushMatrix();
	if (!isIdentity) {
		matrixStack->applyMatrix(getModelMatrix());
	}
	for (std::size_t i = 0; i < children.size(); ++i) {
		prefetchChild(i + 1);
		NodeChild* child = children[i];
		if (NodeRenderable* renderable = child->asRenderable()) {
			renderable->render(matrixStack, renderOptions);
		}
	}
	if (vesk::drawTransformIndicators) {
		TransformIndicator::get()->render(matrixStack, renderOptions);
	}
	matrixStack->popMatrix();
}

void Transform::markTransformChanged() {
	modelDirty = true;
	isIdentity = false;
	makeCumulativeModelMatrixDirty();
}

void Transform::translate(float x, float y, float z, bool relative) {
	translate(glm::vec3(x, y, z), relative);
}

void Transform::translate(const glm::vec3& v, bool relative) {
	translationVector = relative ? translationVector + v : v;
	markTransformChanged();
}

void Transform::scale(float x, float y, float z) {
	scale(glm::vec3(x, y, z));
}

void Transform::scale(const glm::vec3& v) {
	scaleVector = v;
	orientationScaleDirty = true;
	markTransformChanged();
}

void Transform::setOrientation(const glm::quat& q) {
	orientation = q;
	orientationScaleDirty = true;
	markTransformChanged();
}

const glm::mat4& Transform::getModelMatrix() {
	if (modelDirty) {
		// Only the model matrix and orientation x scale are kept: every further cached
		// matrix would make each transform larger by a cache line, and walks of large trees
		// are bound by the memory they read.
		if (orientationScaleDirty) {
			orientationScaleMatrix = glm::mat4_cast(orientation) * glm::scale(glm::mat4(1.0f), scaleVector);
			orientationScaleDirty = false;
		}
		modelMatrix = glm::translate(glm::mat4(1.0f), translationVector) * orientationScaleMatrix;
		modelDirty = false;
	}
	return modelMatrix;
}

const glm::mat4& Transform::getCumulativeModelMatrix() {
	if (parents.empty()) {
		// A root's world matrix is its model matrix. Its flag is cleared all the same: marking
		// stops at nodes already marked, so a root left marked would never pass a later move
		// on to the children that cached a matrix below it.
		cumulativeModelMatrixDirty = false;
		return getModelMatrix();
	}
	if (cumulativeModelMatrixDirty) {
		cumulativeModelMatrix = parents.front()->getCumulativeModelMatrix() * getModelMatrix();
		cumulativeModelMatrixDirty = false;
	}
	return cumulativeModelMatrix;
}
