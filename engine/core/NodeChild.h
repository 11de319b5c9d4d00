#pragma once

#include "core/Node.h"

#include <glm/vec3.hpp>

#include <vector>

class Transform;

/// A node that hangs under transforms. It does not own its parents; a node that is not a
/// `Transform` may have several.
class NodeChild : public virtual Node {
public:
	NodeChild() {
		nodeType |= CHILD;
		childPart = this;
	}

	virtual bool hasAncestor(const Node* candidate) const;
	virtual void addParent(Transform* parent);
	/// Removes the last occurrence of the parent, if any.
	virtual void removeParent(Transform* parent);
	/// The first parent, or null with a warning when there is none.
	virtual Transform* firstParent();
	virtual void makeCumulativeModelMatrixDirty();
	/// World position of the nearest non-zero translation walking up from the given parent.
	virtual glm::vec3 getWorldPos(unsigned int parentIndex = 0);
	/// Debugging aid: one line per node on standard output, drawn as a tree.
	virtual void printHierarchy(unsigned int depth = 0, bool last = true, std::vector<unsigned int> openLevels = {});
	/// Steps along first parents from the given parent up to a root, plus one.
	virtual unsigned int ancestorDepth(unsigned int parentIndex = 0) const;

	std::vector<Transform*> parents;
	bool cumulativeModelMatrixDirty = true;
	glm::vec3 worldPos{0.0f};

protected:
	void printHierarchyLine(unsigned int depth, bool last, const std::vector<unsigned int>& openLevels) const;
};
