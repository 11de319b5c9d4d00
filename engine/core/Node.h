#pragma once

#include <cstdint>
#include <string>

/// Root of every engine object. Interfaces derive from it virtually, so an object has one
/// `Node` part however many interfaces it combines; `nodeType` records which it has.
/// Turning a Node into an interface is a `dynamic_cast`.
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

	std::uint32_t nodeType = NODE;
	/// Free text used in messages ("Screenshot", "Transform Indicator Shader").
	std::string name;
};
