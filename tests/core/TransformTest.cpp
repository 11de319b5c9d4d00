// Transforms, entities and the matrix stack: cached matrices, the child list rules, ownership.
#include "core/Entity.h"
#include "core/MatrixStack.h"
#include "core/NodeResource.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "support/Journal.h"
#include "support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Column 3 of a glm matrix holds the translation, so this is the point the matrix maps the origin
// to.
glm::vec3 origin(const glm::mat4& m) {
	return glm::vec3(m[3]);
}

// A w of 1 lets the translation column act on the point.
glm::vec3 apply(const glm::mat4& m, const glm::vec3& p) {
	return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Each component is compared within 1e-5, which leaves room for the rounding that rotations bring.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
	for (int i = 0; i < 3; ++i) {
		EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
	}
}

/// A leaf that writes down what reaches it.
class Probe : public NodeChild, public NodeRenderable, public NodeUpdatable, public NodeLoadable {
public:
	explicit Probe(std::vector<std::string>* journal = nullptr, std::string label = "")
	    : note(journal, std::move(label)) {}
	~Probe() override { note("deleted"); }

	// Counts each time a dirty mark reaches the probe, then passes the mark on to the base so the
	// usual marking still happens.
	void makeCumulativeModelMatrixDirty() override {
		++dirtyMarks;
		NodeChild::makeCumulativeModelMatrixDirty();
	}
	// Keeps the stack's model matrix at the moment of drawing, so tests can compare it with
	// cumulative matrices or between frames.
	void render(MatrixStack* matrixStack, RenderOptions*) override { renderedWith.push_back(matrixStack->modelMatrix); }
	// onUpdate lets a test change the tree from inside an update walk.
	void update(Step*) override {
		note("update");
		if (onUpdate) {
			onUpdate();
		}
	}
	// The base load() is still called; the tests see its effect through the loaded flag.
	void load() override {
		note("load");
		NodeLoadable::load();
	}

	int dirtyMarks = 0;
	std::vector<glm::mat4> renderedWith;
	std::function<void()> onUpdate;

private:
	JournalNote note;
};

// Reports its own deletion through a flag the test owns, so the flag can be read after the tree
// that held it is gone; autoRelease goes straight to NodeResource.
class CountedChild : public NodeChild, public NodeResource {
public:
	CountedChild(bool autoRelease, bool* deleted) : NodeResource(autoRelease), deleted(deleted) {}
	~CountedChild() override { *deleted = true; }

private:
	bool* deleted;
};

/// A child that only draws, one that only updates, and one that does both: the walks must
/// find each interface on its own.
class Drawn : public NodeChild, public NodeRenderable {
public:
	Drawn(std::vector<std::string>* journal, std::string label) : note(journal, std::move(label)) {}
	void render(MatrixStack*, RenderOptions*) override { note("render"); }

protected:
	JournalNote note;
};

class Stepped : public NodeChild, public NodeUpdatable {
public:
	Stepped(std::vector<std::string>* journal, std::string label) : note(journal, std::move(label)) {}
	void update(Step*) override { note("update"); }

private:
	JournalNote note;
};

// Reuses Drawn's constructor and adds NodeUpdatable, so both the update walk and the render walk
// must find it.
class DrawnAndStepped : public Drawn, public NodeUpdatable {
public:
	using Drawn::Drawn;
	void update(Step*) override { note("update"); }
};

/// root -> middle -> leaf transform, each added without a wrapper.
struct Chain {
	// root lives on the stack, while middle and leaf live on the heap; a Transform deletes its
	// children when destroyed, so root frees both.
	Transform root;
	Transform* middle = new Transform();
	Transform* leaf = new Transform();
	Chain() {
		// false adds each child directly, so the chain holds exactly three transforms and no
		// wrappers.
		root.addChild(middle, false);
		middle->addChild(leaf, false);
	}
};
} // namespace

TEST(Transform, ModelMatrixScalesThenRotatesThenTranslates) {
	Transform t;
	t.translate(1.0f, 2.0f, 3.0f, false);
	t.scale(2.0f, 2.0f, 2.0f);
	t.setOrientation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
	// (1, 0, 0) -> scaled (2, 0, 0) -> turned about z (0, 2, 0) -> moved (1, 4, 3).
	expectNear(apply(t.getModelMatrix(), glm::vec3(1.0f, 0.0f, 0.0f)), glm::vec3(1.0f, 4.0f, 3.0f));

	// Without false, translate adds to the current translation: (1, 2, 3) plus (1, 0, 0) gives (2,
	// 2, 3). With false it sets the translation, as the reset below does.
	t.translate(1.0f, 0.0f, 0.0f);
	expectNear(t.getTranslationVector(), glm::vec3(2.0f, 2.0f, 3.0f));
	t.translate(0.0f, 0.0f, 0.0f, false);
	t.scale(1.0f, 1.0f, 1.0f);
	t.setOrientation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_FALSE(t.isIdentity) << "any setter counts as a change, even back to identity";
	// The matrix is identity again even though isIdentity stays false.
	EXPECT_EQ(t.getModelMatrix(), glm::mat4(1.0f));
}

TEST(Transform, EachSetterAloneReachesAModelMatrixAlreadyRead) {
	// Orientation x scale is cached apart from the translation; a setter that forgot to
	// mark its part would leave a stale matrix behind only when it changes alone.
	const glm::vec3 moved(4.0f, -1.0f, 2.0f);
	const glm::vec3 scaled(1.0f, 3.0f, 0.5f);
	const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.0f)));
	const struct {
		const char* setter;
		std::function<void(Transform&)> change;
	} cases[] = {
	    {"translate", [&](Transform& t) { t.translate(moved, false); }},
	    {"scale", [&](Transform& t) { t.scale(scaled); }},
	    {"setOrientation", [&](Transform& t) { t.setOrientation(turned); }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.setter);
		Transform t;
		t.translate(1.0f, 2.0f, 3.0f, false);
		t.scale(2.0f, 2.0f, 2.0f);
		t.setOrientation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
		// Reading the matrix first fills the caches, so the single change that follows must mark
		// them stale.
		t.getModelMatrix();
		c.change(t);
		// The expectation is built from the getters as translation x rotation x scale, without
		// going through the transform's caches.
		const glm::mat4 expected = glm::translate(glm::mat4(1.0f), t.getTranslationVector()) *
		                           glm::mat4_cast(t.getOrientationQuat()) *
		                           glm::scale(glm::mat4(1.0f), t.getScaleVector());
		const glm::mat4 model = t.getModelMatrix();
		for (int column = 0; column < 4; ++column) {
			for (int row = 0; row < 4; ++row) {
				EXPECT_NEAR(model[column][row], expected[column][row], 1e-5f) << column << ", " << row;
			}
		}
	}
}

TEST(Transform, CumulativeMatrixComposesTheChainAndFollowsLaterMoves) {
	Chain c;
	c.root.translate(1.0f, 0.0f, 0.0f, false);
	c.middle->translate(0.0f, 2.0f, 0.0f, false);
	expectNear(origin(c.leaf->getCumulativeModelMatrix()), glm::vec3(1.0f, 2.0f, 0.0f));

	// Moving the root after everything below it has cached a matrix must reach them all,
	// read in either order.
	c.root.translate(5.0f, 0.0f, 0.0f, false);
	expectNear(origin(c.leaf->getCumulativeModelMatrix()), glm::vec3(5.0f, 2.0f, 0.0f));
	expectNear(origin(c.middle->getCumulativeModelMatrix()), glm::vec3(5.0f, 2.0f, 0.0f));
	c.root.translate(7.0f, 0.0f, 0.0f, false);
	expectNear(origin(c.middle->getCumulativeModelMatrix()), glm::vec3(7.0f, 2.0f, 0.0f));
	expectNear(origin(c.leaf->getCumulativeModelMatrix()), glm::vec3(7.0f, 2.0f, 0.0f));

	// With middle scaled by 3, the leaf's local offset of 1 on x becomes 3 in world space. 7 from
	// root plus 3 gives x = 10, and middle's own translation keeps y = 2.
	c.middle->scale(3.0f, 3.0f, 3.0f);
	c.leaf->translate(1.0f, 0.0f, 0.0f, false);
	expectNear(origin(c.leaf->getCumulativeModelMatrix()), glm::vec3(10.0f, 2.0f, 0.0f));
}

TEST(Transform, DirtyMarkingStopsAtNodesAlreadyMarked) {
	Chain c;
	auto* probe = new Probe();
	c.leaf->addChild(probe, false);
	// Reading the leaf's cumulative matrix leaves the whole path clean, so the next move starts a
	// fresh dirty walk.
	c.leaf->getCumulativeModelMatrix();
	const int marksBefore = probe->dirtyMarks;

	// The first move walks down from root and reaches the probe once.
	c.root.translate(1.0f, 0.0f, 0.0f);
	EXPECT_EQ(probe->dirtyMarks, marksBefore + 1);
	EXPECT_TRUE(c.middle->cumulativeModelMatrixDirty);
	EXPECT_TRUE(c.leaf->cumulativeModelMatrixDirty);
	// Both moves find nodes that are already dirty, so the probe is not marked again.
	c.root.translate(1.0f, 0.0f, 0.0f);
	c.middle->translate(1.0f, 0.0f, 0.0f);
	EXPECT_EQ(probe->dirtyMarks, marksBefore + 1) << "a marked subtree is not walked again";

	// Reading the leaf again cleans the path, so the next move walks down to the probe a second
	// time.
	c.leaf->getCumulativeModelMatrix();
	c.root.translate(1.0f, 0.0f, 0.0f);
	EXPECT_EQ(probe->dirtyMarks, marksBefore + 2);
}

TEST(Transform, StaticTreeRecomputesNothingWhenDrawnAgain) {
	Chain c;
	c.root.translate(1.0f, 0.0f, 0.0f);
	c.middle->setOrientation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
	auto* probe = new Probe();
	c.leaf->addChild(probe, false);
	// The caches are filled before drawing; the checks in the loop then find them still clean
	// after each frame.
	c.leaf->getCumulativeModelMatrix();

	RenderOptions options;
	for (int frame = 0; frame < 2; ++frame) {
		MatrixStack stack;
		c.root.render(&stack, &options);
		EXPECT_FALSE(c.root.isModelMatrixDirty());
		EXPECT_FALSE(c.middle->isModelMatrixDirty());
		EXPECT_FALSE(c.leaf->cumulativeModelMatrixDirty);
		// An empty saved list after the frame means each push during the walk was matched by a
		// pop.
		EXPECT_TRUE(stack.savedModelMatrices.empty());
	}
	ASSERT_EQ(probe->renderedWith.size(), 2u);
	EXPECT_EQ(probe->renderedWith[0], probe->renderedWith[1]);
	// The stack starts at identity, so the matrix the probe draws with equals the leaf's
	// cumulative matrix.
	EXPECT_EQ(probe->renderedWith[0], c.leaf->getCumulativeModelMatrix());
}

TEST(Transform, RenderAppliesTheModelMatrixOnlyAroundVisibleChildren) {
	Transform root;
	auto* probe = new Probe();
	// By default addChild wraps the probe in a new Transform, placed between root and probe, and
	// returns that wrapper.
	Transform* wrapper = root.addChild(probe);
	MatrixStack stack;
	const glm::mat4 outside = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -4.0f));
	stack.setModelMatrix(outside);
	RenderOptions options;

	root.render(&stack, &options);
	EXPECT_EQ(probe->renderedWith.back(), outside) << "identity transforms add nothing";
	wrapper->translate(1.0f, 0.0f, 0.0f);
	root.render(&stack, &options);
	// Once the wrapper has moved, its model matrix is applied on top of what the stack held.
	EXPECT_EQ(probe->renderedWith.back(), outside * wrapper->getModelMatrix());
	// After render the stack holds the outside matrix again and no saved matrices, so the walk
	// undid its own push.
	EXPECT_EQ(stack.modelMatrix, outside);
	EXPECT_TRUE(stack.savedModelMatrices.empty());

	// An invisible wrapper skips its children, so the probe is not drawn a third time.
	wrapper->setVisible(false);
	root.render(&stack, &options);
	EXPECT_EQ(probe->renderedWith.size(), 2u);
}

TEST(Transform, AddChildWrapsByDefaultAndNeverListsAChildTwice) {
	Transform root;
	auto* entity = new Entity();
	Transform* wrapper = root.addChild(entity);
	ASSERT_NE(wrapper, nullptr);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{wrapper}));
	EXPECT_EQ(wrapper->children, (std::vector<NodeChild*>{entity}));
	EXPECT_EQ(entity->parents, (std::vector<Transform*>{wrapper}));
	wrapper->translate(0.0f, 3.0f, 0.0f);
	// The entity's child transform takes the wrapper as its parent, so moving the wrapper moves
	// the entity's children.
	expectNear(origin(entity->childTransform->getCumulativeModelMatrix()), glm::vec3(0.0f, 3.0f, 0.0f));

	auto* a = new Probe();
	auto* b = new Probe();
	// Added without a wrapper, addChild returns nullptr.
	EXPECT_EQ(root.addChild(a, false), nullptr);
	root.addChild(b, false);
	// Adding a child that is already listed moves it to the end instead of listing it twice, and
	// its parents still hold root only once.
	root.addChild(a, false);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{wrapper, b, a}));
	EXPECT_EQ(a->parents, (std::vector<Transform*>{&root}));
}

TEST(Transform, InsertChildAtCountsNegativeIndicesFromTheEnd) {
	struct Case {
		const char* name;
		int index;
		std::vector<int> order; // positions of the original children a, b, c and the new one (3)
	};
	// With children a, b and c, a negative index counts back from the end: -1 inserts at 3 - 1 =
	// 2, between b and c, and -3 inserts at 0, the front.
	const Case cases[] = {
	    {"front", 0, {3, 0, 1, 2}},
	    {"middle", 1, {0, 3, 1, 2}},
	    {"end", 3, {0, 1, 2, 3}},
	    {"one from the end", -1, {0, 1, 3, 2}},
	    {"all from the end", -3, {3, 0, 1, 2}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Transform root;
		std::vector<NodeChild*> nodes{new Probe(), new Probe(), new Probe(), new Probe()};
		for (int i = 0; i < 3; ++i) {
			root.addChild(nodes[i], false);
		}
		// An unwrapped insert returns nullptr, as an unwrapped add does.
		EXPECT_EQ(root.insertChildAt(nodes[3], c.index, false), nullptr);
		std::vector<NodeChild*> expected;
		for (int i : c.order) {
			expected.push_back(nodes[i]);
		}
		EXPECT_EQ(root.children, expected);
	}

	Transform root;
	auto* a = new Probe();
	auto* b = new Probe();
	root.addChild(a, false);
	root.addChild(b, false);
	// a is taken out first, which leaves [b], so index 2 falls past the end and a lands last.
	root.insertChildAt(a, 2, false);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{b, a})) << "moving a child to the end of a list it shortens";
	// Wrapped, the new probe goes in through a fresh Transform that is placed at the front and
	// parented to root.
	Transform* wrapper = root.insertChildAt(new Probe(), 0, true);
	EXPECT_EQ(root.children.front(), wrapper);
	EXPECT_EQ(wrapper->parents, (std::vector<Transform*>{&root}));
}

TEST(Transform, RemovalAndLookupOfChildren) {
	Transform root;
	auto* a = new Probe();
	auto* nested = new Transform();
	auto* deep = new Probe();
	root.addChild(a, false);
	root.addChild(nested, false);
	nested->addChild(deep);

	// hasChild looks only at direct children, hasDescendant searches the whole subtree, and both
	// answer false for null.
	EXPECT_TRUE(root.hasChild(a));
	EXPECT_FALSE(root.hasChild(deep));
	EXPECT_FALSE(root.hasChild(nullptr));
	EXPECT_TRUE(root.hasDescendant(deep));
	EXPECT_FALSE(root.hasDescendant(nullptr));
	EXPECT_FALSE(nested->hasDescendant(a));

	Probe stranger;
	// A node that is not a child gives -1 and leaves the list alone; removing a real child gives
	// its former index and clears its parents.
	EXPECT_EQ(root.removeChild(&stranger), -1);
	EXPECT_EQ(root.children.size(), 2u);
	EXPECT_EQ(root.removeChild(a), 0);
	EXPECT_TRUE(a->parents.empty());
	// The index refers to the list as it is now: nested moved to index 0 when a was removed.
	root.removeChildAtIndex(0);
	EXPECT_TRUE(root.children.empty());
	EXPECT_TRUE(nested->parents.empty());
	EXPECT_FALSE(root.hasDescendant(deep));
	// Removal does not delete, so the test frees a itself, and nested together with what nested
	// still holds.
	delete a;
	delete nested;
}

TEST(Transform, ParentingMistakesStopTheProgram) {
	// With StopOnError in scope, each mistake below is expected to surface as an EngineStop, which
	// is caught and whose message is compared.
	StopOnError stop;
	LogCapture log;
	Chain c;
	auto* other = new Transform();
	Transform elsewhere;
	// other and entity already have elsewhere as their parent, so adding them under the chain
	// would give them a second parent.
	elsewhere.addChild(other, false);
	// An entity whose child transform holds another transform.
	auto* entity = new Entity();
	elsewhere.addChild(entity, false);
	auto* inner = new Transform();
	entity->childTransform->addChild(inner, false);
	struct Case {
		const char* name;
		std::function<void()> mistake;
		std::string message;
	};
	const Case cases[] = {
	    {"root under its grandchild", [&] { c.leaf->addChild(&c.root, false); },
	     "Cannot parent a node to one of it's ancestors"},
	    {"parent under its child, wrapped", [&] { c.leaf->addChild(c.middle); },
	     "Cannot parent a node to one of it's ancestors"},
	    {"inserted under a descendant", [&] { c.leaf->insertChildAt(&c.root, 0, false); },
	     "Cannot parent a node to one of it's ancestors"},
	    {"second parent", [&] { c.root.addChild(other, false); }, "Transform should never have more than one parent"},
	    {"second parent, wrapped", [&] { c.root.addChild(other); }, "Transform should never have more than one parent"},
	    {"itself", [&] { c.leaf->addChild(c.leaf, false); }, "Cannot parent a node to itself"},
	    {"itself, wrapped", [&] { c.root.addChild(&c.root); }, "Cannot parent a node to itself"},
	    {"itself, inserted", [&] { c.middle->insertChildAt(c.middle, 0, false); }, "Cannot parent a node to itself"},
	    {"entity in its child transform", [&] { entity->childTransform->addChild(entity, false); },
	     "Cannot parent an entity inside its own child transform"},
	    {"entity deeper in its own tree, wrapped", [&] { inner->addChild(entity); },
	     "Cannot parent an entity inside its own child transform"},
	    // An entity hands its parent on to its child transform, which takes only one.
	    {"second parent of an entity", [&] { c.root.addChild(entity, false); },
	     "Transform should never have more than one parent"},
	    {"second parent of an entity, wrapped", [&] { c.leaf->addChild(entity); },
	     "Transform should never have more than one parent"},
	};
	// Each mistake must throw, and the exact message tells which of the parenting checks refused
	// it.
	for (const Case& k : cases) {
		SCOPED_TRACE(k.name);
		try {
			k.mistake();
			ADD_FAILURE() << "did not stop";
		} catch (const EngineStop& e) {
			EXPECT_EQ(std::string(e.what()), k.message);
		}
	}
	// Nothing was half-done: each node is still listed by exactly its old parent.
	EXPECT_EQ(c.root.children, (std::vector<NodeChild*>{c.middle}));
	EXPECT_EQ(c.middle->children, (std::vector<NodeChild*>{c.leaf}));
	EXPECT_TRUE(c.leaf->children.empty());
	EXPECT_EQ(other->parents, (std::vector<Transform*>{&elsewhere}));
	EXPECT_TRUE(c.root.parents.empty());
	EXPECT_EQ(elsewhere.children, (std::vector<NodeChild*>{other, entity}));
	EXPECT_EQ(entity->parents, (std::vector<Transform*>{&elsewhere}));
	EXPECT_EQ(entity->childTransform->parents, (std::vector<Transform*>{&elsewhere}));
	EXPECT_EQ(entity->childTransform->children, (std::vector<NodeChild*>{inner}));
	EXPECT_TRUE(inner->children.empty());
}

TEST(Transform, DestructorReleasesSharedChildrenAndDeletesTheRestLastFirst) {
	std::vector<std::string> journal;
	bool sharedDeleted = false;
	bool keptDeleted = false;
	// kept is created outside the scope so it outlives the tree and can be inspected and freed
	// afterwards.
	auto* kept = new CountedChild(false, &keptDeleted);
	{
		Transform root;
		root.addChild(new Probe(&journal, "first"), false);
		root.addChild(new CountedChild(true, &sharedDeleted), false);
		root.addChild(kept, false);
		auto* nested = new Transform();
		root.addChild(nested, false);
		nested->addChild(new Probe(&journal, "nested"));
	}
	// Children are destroyed from the last to the first, so nested, added last, deletes its
	// wrapped probe before root reaches "first".
	EXPECT_EQ(journal, (std::vector<std::string>{"nested deleted", "first deleted"}));
	EXPECT_TRUE(sharedDeleted) << "a resource nobody took is released by the tree";
	EXPECT_FALSE(keptDeleted) << "one without automatic release belongs to its creator";
	EXPECT_EQ(kept->referenceCount, -1);
	EXPECT_TRUE(kept->parents.empty()) << "no link to the freed transform is left behind";
	delete kept;
}

TEST(Transform, UpdateAndLoadReachEveryChildInOrder) {
	std::vector<std::string> journal;
	Transform root;
	root.addChild(new Probe(&journal, "a"), false);
	root.addChild(new Probe(&journal, "b"));
	// Probe ignores the step, so null is enough; the walk reaches b through its wrapper.
	root.update(nullptr);
	root.load();
	EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "a load", "b load"}));
	EXPECT_TRUE(root.loaded);
	// unload clears the loaded flag of root and of the child below it.
	root.unload();
	EXPECT_FALSE(root.loaded);
	EXPECT_FALSE(dynamic_cast<Probe*>(root.children[0])->loaded);
}

TEST(Node, EachInterfaceItHasIsFoundWithoutACast) {
	std::vector<std::string> journal;
	bool deleted = false;
	struct Case {
		const char* name;
		Node* node;
	};
	// Each case mixes a different set of interfaces, and each accessor must return the same
	// pointer as dynamic_cast, including null where an interface is absent.
	const Case cases[] = {
	    {"transform", new Transform()},
	    {"entity", new Entity()},
	    {"probe", new Probe()},
	    {"shared child", new CountedChild(false, &deleted)},
	    {"drawn only", new Drawn(&journal, "d")},
	    {"stepped only", new Stepped(&journal, "s")},
	    {"drawn and stepped", new DrawnAndStepped(&journal, "b")},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.node->asRenderable(), dynamic_cast<NodeRenderable*>(c.node));
		EXPECT_EQ(c.node->asUpdatable(), dynamic_cast<NodeUpdatable*>(c.node));
		EXPECT_EQ(c.node->asChild(), dynamic_cast<NodeChild*>(c.node));
		EXPECT_EQ(c.node->asResource(), dynamic_cast<NodeResource*>(c.node));
		EXPECT_EQ(c.node->asLoadable(), dynamic_cast<NodeLoadable*>(c.node));
		EXPECT_EQ(c.node->asTransform(), dynamic_cast<Transform*>(c.node));
		// None of these types gives a UI or shadable view.
		EXPECT_EQ(c.node->asUI(), nullptr);
		EXPECT_EQ(c.node->asShadable(), nullptr);
		// None of these nodes was ever parented, so each is deleted directly.
		delete c.node;
	}
}

TEST(Transform, WalksReachEveryKindOfChildAsTheTreeChanges) {
	std::vector<std::string> journal;
	Transform root;
	auto* drawn = new Drawn(&journal, "drawn");
	auto* stepped = new Stepped(&journal, "stepped");
	auto* entity = new Entity();
	entity->childTransform->addChild(new DrawnAndStepped(&journal, "part"));
	auto* nested = new Transform();
	root.addChild(drawn, false);
	root.addChild(stepped);
	root.addChild(entity, false);
	root.addChild(nested, false);
	MatrixStack stack;
	RenderOptions options;
	// Each walk runs the update pass over the whole tree, then the render pass, and returns only
	// what that pair wrote.
	const auto walk = [&] {
		journal.clear();
		root.update(nullptr);
		root.render(&stack, &options);
		return journal;
	};
	// drawn is reached only by render and stepped only by update; part, inside the entity's child
	// transform, is reached by both.
	EXPECT_EQ(walk(), (std::vector<std::string>{"stepped update", "part update", "drawn render", "part render"}));

	// Moved under another transform, removed, and a new child put first.
	root.removeChild(drawn);
	nested->addChild(drawn, false);
	// stepped was added wrapped, so its first parent is the wrapper that root holds.
	Transform* steppedWrapper = stepped->firstParent();
	root.removeChild(steppedWrapper);
	// Deleting the removed wrapper deletes stepped with it, so stepped no longer appears.
	delete steppedWrapper;
	root.insertChildAt(new DrawnAndStepped(&journal, "first"), 0, true);
	// The new child comes first in both walks, and drawn, now under nested, which is last, is
	// drawn last.
	EXPECT_EQ(walk(),
	          (std::vector<std::string>{"first update", "part update", "first render", "part render", "drawn render"}));
}

TEST(Transform, ChildrenMayRemoveThemselvesOrSiblingsDuringUpdate) {
	std::vector<std::string> journal;
	Transform root;
	auto* a = new Probe(&journal, "a");
	auto* selfRemover = new Probe(&journal, "self");
	auto* c = new Probe(&journal, "c");
	auto* siblingRemover = new Probe(&journal, "sibling");
	auto* e = new Probe(&journal, "e");
	auto* f = new Probe(&journal, "f");
	for (NodeChild* child : std::vector<NodeChild*>{a, selfRemover, c, siblingRemover, e, f}) {
		root.addChild(child, false);
	}
	// Removes and deletes itself while the walk is still on it; the walk must go on to c.
	selfRemover->onUpdate = [&] {
		root.removeChild(selfRemover);
		delete selfRemover;
	};
	siblingRemover->onUpdate = [&] {
		// One sibling before it and one after it.
		root.removeChild(a);
		delete a;
		root.removeChild(e);
		delete e;
	};
	root.update(nullptr);
	// The walk goes on past removals at or before its own position, and skips e, which was removed
	// ahead of it.
	EXPECT_EQ(journal, (std::vector<std::string>{"a update", "self update", "self deleted", "c update",
	                                             "sibling update", "a deleted", "e deleted", "f update"}));
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{c, siblingRemover, f}));
}

TEST(Entity, ChildTransformFollowsTheEntitysParents) {
	std::vector<std::string> journal;
	Transform root;
	root.translate(2.0f, 0.0f, 0.0f);
	auto* entity = new Entity();
	// Adding the entity makes root the parent of its child transform too.
	root.addChild(entity, false);
	auto* part = new Probe(&journal, "part");
	entity->childTransform->addChild(part, false);

	EXPECT_EQ(entity->childTransform->parents, (std::vector<Transform*>{&root}));
	expectNear(origin(entity->childTransform->getCumulativeModelMatrix()), glm::vec3(2.0f, 0.0f, 0.0f));
	root.translate(1.0f, 0.0f, 0.0f);
	// Moving root reaches the child transform even though it sits below the entity.
	EXPECT_TRUE(entity->childTransform->cumulativeModelMatrixDirty);

	MatrixStack stack;
	RenderOptions options;
	root.render(&stack, &options);
	EXPECT_EQ(part->renderedWith.size(), 1u);
	// Hiding the entity also hides what its child transform holds, so part is not drawn again.
	entity->setVisible(false);
	root.render(&stack, &options);
	EXPECT_EQ(part->renderedWith.size(), 1u);

	entity->update(nullptr);
	// With updateChildTransform false, the entity stops passing updates on, so part logs one
	// update across the two calls.
	entity->updateChildTransform = false;
	entity->update(nullptr);
	EXPECT_EQ(journal, (std::vector<std::string>{"part update"}));
	// Loading the entity also loads the parts below its child transform.
	entity->load();
	EXPECT_TRUE(entity->loaded);
	EXPECT_TRUE(part->loaded);

	// Removing the entity clears the parent lists of both the entity and its child transform.
	root.removeChild(entity);
	EXPECT_TRUE(entity->parents.empty());
	EXPECT_TRUE(entity->childTransform->parents.empty());
	// Deleting the entity deletes its child transform, and part with it.
	delete entity;
	EXPECT_EQ(journal.back(), "part deleted");
}

TEST(Entity, KeepsItsChildTransformWhenToldNotToDeleteIt) {
	auto* entity = new Entity();
	Transform* kept = entity->childTransform;
	// With deleteChildTransform false, deleting the entity leaves the child transform alive and
	// usable; the test then owns it and frees it.
	entity->deleteChildTransform = false;
	delete entity;
	kept->translate(1.0f, 0.0f, 0.0f);
	delete kept;
}

TEST(MatrixStack, PushApplyPopAndTheCachedProducts) {
	MatrixStack stack;
	// A fresh stack's MVP product is identity.
	EXPECT_EQ(stack.getMVP(), glm::mat4(1.0f));
	const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 3.0f));
	const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -5.0f));
	const glm::mat4 projection = glm::perspective(1.0f, 1.5f, 0.1f, 100.0f);

	stack.pushMatrix();
	// pushMatrix saves the current model matrix, and applyMatrix multiplies move into it.
	stack.applyMatrix(move);
	EXPECT_EQ(stack.getMVP(), move);
	stack.viewMatrix = view;
	stack.projectionMatrix = projection;
	// view and projection are written as plain fields; the cached products pick them up only after
	// markCachesDirty.
	stack.markCachesDirty();
	EXPECT_EQ(stack.getViewProjection(), projection * view);
	EXPECT_EQ(stack.getMVP(), projection * view * move);
	// Popping restores the identity model matrix that the push saved.
	stack.popMatrix();
	EXPECT_EQ(stack.modelMatrix, glm::mat4(1.0f));
	EXPECT_EQ(stack.getMVP(), projection * view) << "a pop refreshes the product";
}

TEST(MatrixStack, PoppingAnEmptyStackResetsTheModelMatrixAndStops) {
	StopOnError stop;
	LogCapture log;
	MatrixStack stack;
	stack.setModelMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(4.0f, 0.0f, 0.0f)));
	// Under StopOnError, popping with nothing pushed resets the model matrix to identity, logs one
	// error, and throws EngineStop.
	EXPECT_THROW(stack.popMatrix(), EngineStop);
	EXPECT_EQ(stack.modelMatrix, glm::mat4(1.0f));
	EXPECT_EQ(log.at(Log::Level::Error).size(), 1u);
}
