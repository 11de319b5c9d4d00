/*
 * Reads and edits a node's list of parent transforms. The ancestor check follows every parent,
 * while world position and depth follow only first parents. Adding a parent marks the cumulative
 * model matrix dirty. printHierarchy writes one indented line with the node's dynamic class name,
 * demangled on GNU-compatible compilers, and its address.
 */
#include "core/NodeChild.h"

#include "core/Log.h"
#include "core/Transform.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <iostream>
#include <typeinfo>
#if defined(__GNUG__)
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#endif

namespace {
std::string dynamicClassName(const Node& node) {
	const char* mangled = typeid(node).name();
#if defined(__GNUG__)
	int status = 0;
	// The demangler allocates its result with malloc, so std::free is the deleter; on any nonzero
	// status the mangled name is returned as it is.
	std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
	                                                 std::free);
	if (status == 0 && demangled) {
		return demangled.get();
	}
#endif
	return mangled;
}
} // namespace

bool NodeChild::hasAncestor(const Node* candidate) const {
	if (candidate == nullptr) {
		return false;
	}
	for (const Transform* parent : parents) {
		// Each parent is checked both directly and through its own ancestors, so a candidate
		// reached along any path counts.
		if (static_cast<const Node*>(parent) == candidate || parent->hasAncestor(candidate)) {
			return true;
		}
	}
	return false;
}

void NodeChild::addParent(Transform* parent) {
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
}

void NodeChild::removeParent(Transform* parent) {
	// The search runs from the back so the last occurrence goes. std::next(found).base() is the
	// forward iterator for that same element: for parents {A, B, A}, removing A leaves {A, B}.
	auto found = std::find(parents.rbegin(), parents.rend(), parent);
	if (found != parents.rend()) {
		parents.erase(std::next(found).base());
	}
}

Transform* NodeChild::firstParent() {
	if (parents.empty()) {
		Log::warn("The list of parents was empty - Return nullptr");
		return nullptr;
	}
	return parents.front();
}

void NodeChild::makeCumulativeModelMatrixDirty() {
	cumulativeModelMatrixDirty = true;
}

glm::vec3 NodeChild::getWorldPos(unsigned int parentIndex) {
	if (parentIndex >= parents.size()) {
		return glm::vec3(0.0f);
	}
	// Walk up past transforms that do not move anything, to the nearest real offset.
	Transform* t = parents[parentIndex];
	Transform* current = t;
	glm::vec3 p(0.0f);
	while (true) {
		p = t->getTranslationVector();
		// Reaching a root ends the walk with the root's translation, zero or not, and current is
		// then that root, so the else branch below returns p as it is.
		if (t->parents.empty()) {
			current = t;
			break;
		}
		current = t->parents.front();
		if (p != glm::vec3(0.0f)) {
			break;
		}
		t = current;
	}
	if (!current->parents.empty()) {
		worldPos = glm::vec3(current->parents.front()->getCumulativeModelMatrix() * glm::vec4(p, 1.0f));
	} else {
		worldPos = p;
	}
	return worldPos;
}

unsigned int NodeChild::ancestorDepth(unsigned int parentIndex) const {
	if (parentIndex >= parents.size()) {
		return 0;
	}
	// The starting parent counts as 1, and each first-parent step above it adds one. A parent that
	// is a root gives 1, a parent with a root above it gives 2, and an index past the end gives 0.
	unsigned int depth = 1;
	for (const Transform* t = parents[parentIndex]; !t->parents.empty(); t = t->parents.front()) {
		++depth;
	}
	return depth;
}

void NodeChild::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int> openLevels) {
	printHierarchyLine(depth, last, openLevels);
}

void NodeChild::printHierarchyLine(unsigned int depth, bool last, const std::vector<unsigned int>& openLevels) const {
	// Box-drawing characters of code page 437, as the console this aid was made for shows them.
	for (unsigned int i = 1; i <= depth; ++i) {
		if (i == depth) {
			std::cout << static_cast<char>(last ? 0xC0 : 0xC3) << static_cast<char>(0xC4);
		} else {
			const bool open = std::find(openLevels.begin(), openLevels.end(), i) != openLevels.end();
			std::cout << static_cast<char>(0xB3) << (open ? " " : "  ");
		}
	}
	std::cout << dynamicClassName(*this) << " " << static_cast<const void*>(this) << '\n';
}
