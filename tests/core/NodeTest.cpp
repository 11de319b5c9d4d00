/*
 * Tests the node base classes: NodeResource's reference count and its auto-release rule, and
 * NodeChild's parent list, ancestry, depth, world position and tree printing under Transforms.
 * CountedThing reports its own destruction through a flag the test owns, so a test can see whether
 * decrementAndDelete deleted it. Leaf is a bare NodeChild to hang under transforms.
 */
#include "core/NodeChild.h"
#include "core/NodeResource.h"
#include "core/Transform.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
class CountedThing : public NodeResource {
public:
	// The flag must outlive the object, since the destructor writes through the pointer.
	CountedThing(bool autoRelease, bool* deleted) : NodeResource(autoRelease), deleted(deleted) {}
	~CountedThing() override { *deleted = true; }

private:
	bool* deleted;
};

class Leaf : public NodeChild {};
} // namespace

TEST(NodeResource, DropsFollowTheReleaseRule) {
	struct Case {
		const char* name;
		bool autoRelease;
		int takes;
		int drops;
		bool deleted;
		int countLeft;
	};
	// A kept resource dropped without ever being taken goes to -1 and lives on, while an
	// auto-release one is deleted once no holder is left. countLeft is checked only for survivors.
	const Case cases[] = {
	    {"never taken, auto release", true, 0, 1, true, 0}, {"never taken, kept", false, 0, 1, false, -1},
	    {"two holders, one drop", true, 2, 1, false, 1},    {"two holders, both drop", true, 2, 2, true, 0},
	    {"taken once, kept", false, 1, 1, false, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		bool deleted = false;
		auto* thing = new CountedThing(c.autoRelease, &deleted);
		// Every resource carries the node, resource and loadable flags in its type.
		EXPECT_EQ(thing->nodeType, static_cast<std::uint32_t>(Node::NODE | Node::RESOURCE | Node::LOADABLE));
		for (int i = 0; i < c.takes; ++i) {
			thing->incrementReferenceCount();
		}
		for (int i = 0; i < c.drops; ++i) {
			thing->decrementAndDelete();
		}
		EXPECT_EQ(deleted, c.deleted);
		if (!deleted) {
			EXPECT_EQ(thing->referenceCount, c.countLeft);
			// Survivors are deleted by hand, so no case leaves an object behind.
			delete thing;
		}
	}
}

TEST(NodeChild, ParentsAreAListAndRemovalTakesTheLastOccurrence) {
	Transform a;
	Transform b;
	Leaf leaf;
	leaf.addParent(&a);
	leaf.addParent(&b);
	// The same parent may be added twice. Removing it drops only the later entry, so a, b, a
	// becomes a, b.
	leaf.addParent(&a);
	EXPECT_EQ(leaf.parents, (std::vector<Transform*>{&a, &b, &a}));
	leaf.removeParent(&a);
	EXPECT_EQ(leaf.parents, (std::vector<Transform*>{&a, &b}));
	Transform stranger;
	// Removing a transform that is not a parent leaves the list unchanged.
	leaf.removeParent(&stranger);
	EXPECT_EQ(leaf.parents.size(), 2u);
	EXPECT_EQ(leaf.firstParent(), &a);
}

TEST(NodeChild, FirstParentOfAnOrphanWarnsAndIsNull) {
	LogCapture log;
	Leaf leaf;
	EXPECT_EQ(leaf.firstParent(), nullptr);
	EXPECT_TRUE(log.contains("The list of parents was empty - Return nullptr"));
}

TEST(NodeChild, AncestorsAndDepthFollowTheParentChain) {
	Transform root;
	// A null result from addChild is taken as success, after which the new transform is the root's
	// first child.
	Transform* middle =
	    root.addChild(new Transform(), false) == nullptr ? dynamic_cast<Transform*>(root.children[0]) : nullptr;
	ASSERT_NE(middle, nullptr);
	auto* leaf = new Leaf();
	middle->addChild(leaf, false);
	EXPECT_TRUE(leaf->hasAncestor(&root));
	EXPECT_TRUE(leaf->hasAncestor(middle));
	EXPECT_FALSE(leaf->hasAncestor(nullptr));
	Transform other;
	EXPECT_FALSE(leaf->hasAncestor(&other));
	EXPECT_EQ(leaf->ancestorDepth(0), 2u);
	EXPECT_EQ(leaf->ancestorDepth(1), 0u);
}

TEST(NodeChild, WorldPositionIsTheNearestOffsetPlacedByTheTransformAboveItsHolder) {
	// The shape an entity gives: root -> the entity's identity child transform -> wrapper
	// that places a part -> (a wrapper that does not move) -> the part.
	Transform root;
	root.translate(10.0f, 0.0f, 0.0f, false);
	auto* inner = new Transform();
	root.addChild(inner, false);
	auto* wrapper = new Transform();
	inner->addChild(wrapper, false);
	wrapper->translate(1.0f, 2.0f, 3.0f, false);
	auto* still = new Transform();
	wrapper->addChild(still, false);
	auto* leaf = new Leaf();
	still->addChild(leaf, false);

	// root adds (10,0,0), wrapper adds (1,2,3), and inner and still add nothing, which gives
	// (11,2,3). The call also stores that result in worldPos.
	EXPECT_EQ(leaf->getWorldPos(0), glm::vec3(11.0f, 2.0f, 3.0f));
	EXPECT_EQ(leaf->worldPos, glm::vec3(11.0f, 2.0f, 3.0f));

	leaf->worldPos = glm::vec3(7.0f);
	// With 5 as the argument the call returns zero and leaves the stored worldPos untouched.
	EXPECT_EQ(leaf->getWorldPos(5), glm::vec3(0.0f));
	EXPECT_EQ(leaf->worldPos, glm::vec3(7.0f));
}

TEST(NodeChild, HierarchyIsPrintedAsATree) {
	Transform root;
	root.addChild(new Leaf(), false);
	root.addChild(new Leaf(), false);
	// printHierarchy writes to stdout, so stdout is captured to inspect it.
	testing::internal::CaptureStdout();
	root.printHierarchy();
	const std::string out = testing::internal::GetCapturedStdout();
	// The output starts with the root's type and its address. Each leaf line carries its own
	// two-byte prefix in front of the leaf's type name, which includes the anonymous namespace.
	EXPECT_EQ(out.rfind("Transform 0x", 0), 0u) << out;
	EXPECT_NE(out.find(std::string("\xC3\xC4") + "(anonymous namespace)::Leaf"), std::string::npos) << out;
	EXPECT_NE(out.find(std::string("\xC0\xC4") + "(anonymous namespace)::Leaf"), std::string::npos) << out;
}
