#pragma once

#include <cstdint>
#include <string>

class NodeChild;
class MeshInterface;
class NodeLoadable;
class NodeRenderable;
class NodeResource;
class NodeShadable;
class NodeUI;
class NodeUpdatable;
class Transform;

/// Root of every engine object. Interfaces derive from it virtually, so an object has one
/// `Node` part however many interfaces it combines; `nodeType` records which it has.
///
/// Each interface's constructor stores a pointer to its own part of the object here, so the
/// tree walks turn a node into an interface with a load instead of a `dynamic_cast` (with
/// virtual bases every cast is a slow cross-cast, paid per node per frame). A pointer is
/// null when the object lacks that interface.
class Node {
public:
	enum Type : std::uint32_t {
		NODE = 0x1,
		RENDERABLE = 0x2,
		UPDATABLE = 0x4,
		CHILD = 0x8,
		RESOURCE = 0x10,
		LOADABLE = 0x20,
		UI = 0x40,
		SHADABLE = 0x80,
	};

	Node() = default;
	Node(const Node&) = delete;
	Node& operator=(const Node&) = delete;
	virtual ~Node() = default;

	NodeRenderable* asRenderable() const { return renderablePart; }
	NodeUpdatable* asUpdatable() const { return updatablePart; }
	NodeChild* asChild() const { return childPart; }
	NodeResource* asResource() const { return resourcePart; }
	NodeLoadable* asLoadable() const { return loadablePart; }
	NodeUI* asUI() const { return uiPart; }
	NodeShadable* asShadable() const { return shadablePart; }
	Transform* asTransform() const { return transformPart; }
	/// The mesh a shader is drawing, found without a cast at every draw.
	MeshInterface* asMesh() const { return meshPart; }

	std::uint32_t nodeType = NODE;
	/// Free text used in messages ("Screenshot", "Transform Indicator Shader").
	std::string name;

private:
	// Filled by the constructors of the classes named, each with its own `this`.
	friend class NodeChild;
	friend class NodeLoadable;
	friend class NodeRenderable;
	friend class NodeResource;
	friend class NodeShadable;
	friend class NodeUI;
	friend class NodeUpdatable;
	friend class Transform;
	friend class MeshInterface;
	NodeRenderable* renderablePart = nullptr;
	NodeUpdatable* updatablePart = nullptr;
	NodeChild* childPart = nullptr;
	NodeResource* resourcePart = nullptr;
	NodeLoadable* loadablePart = nullptr;
	NodeUI* uiPart = nullptr;
	NodeShadable* shadablePart = nullptr;
	Transform* transformPart = nullptr;
	MeshInterface* meshPart = nullptr;
};
