/*
 * Checks NodeUI layout and lifetime against a fixture root of 200 x 100 pixels that holds one
 * child made by the shared box helper. The tests cover how fractional units find the node they
 * measure against, how margins, paddings and rational or square sizes combine, and how an update
 * scales the background and places the margin and padding transforms. They also cover how layout
 * and texture dirtiness spread, what removeChild returns and hands back, and how a mouse-enabled
 * node keeps a Bullet collision body that follows its transform.
 */
#include "UiTestSupport.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "render/Plane.h"
#include "support/LogCapture.h"
#include "ui/NodeUI.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class NodeUITest : public UiTest {
protected:
	// The root gets a fixed pixel size so that rational sizes in the tests have a definite 200 x
	// 100 to take fractions of.
	void SetUp() override {
		UiTest::SetUp();
		root.setPixelWidth(200);
		root.setPixelHeight(100);
		child = box(0, 0);
		root.addChild(child);
	}

	NodeUI root{&world, false};
	// The root holds this node after addChild; a test that removes it takes over deleting it.
	NodeUI* child = nullptr;
};

} // namespace

TEST_F(NodeUITest, FractionsAreOfTheNearestAncestorNotSizedByItsContents) {
	// Middle is sized by its contents, so it is passed over when inner looks for a reference; the
	// walk stops at child, whose width is set to 300 below, and half of 300 gives 150.
	auto* middle = box(0, 40);
	middle->setAutoresizeWidth();
	child->addChild(middle);
	auto* inner = box(0, 0);
	middle->addChild(inner);
	child->setPixelWidth(300);

	inner->setPaddingLeft(0.5f);
	inner->setMarginTop(0.5f);
	inner->updateWidth();
	inner->updateHeight();
	EXPECT_EQ(inner->paddingLeft.referenceUnit, &child->width);
	EXPECT_FLOAT_EQ(inner->paddingLeft.getSize(), 150.0f);
	// The walk looks at widths for vertical units too: the height is taken from the same node.
	EXPECT_EQ(inner->marginTop.referenceUnit, &child->height);

	// Without a parent there is nothing to take a fraction of.
	NodeUI orphan(&world, false);
	orphan.setPaddingRight(0.5f);
	orphan.updateWidth();
	// The unit stays rational, but with no ancestor to measure against its size is 0.
	EXPECT_EQ(orphan.paddingRight.type, UIUnit::RATIONAL);
	EXPECT_FLOAT_EQ(orphan.paddingRight.getSize(), 0.0f);
}

TEST_F(NodeUITest, ASizeGivenToANodeReachesTheChildrenMeasuredAgainstIt) {
	child->setPadding(10);
	child->setMarginLeft(5);
	child->setMarginRight(5);
	child->setRationalWidth(0.5f, &root);
	// Half of the root's 200 is the whole box: 10 + 10 of padding and 5 + 5 of margin are inside
	// it, so both flags give back all 100.
	EXPECT_FLOAT_EQ(child->getWidth(true, true), 100.0f);
	root.setPixelWidth(400);
	// The width follows the root: 0.5 x 400 = 200, less 20 of padding and 10 of margin, leaves 170
	// of content.
	EXPECT_FLOAT_EQ(child->getWidth(), 170.0f);
	child->setSquareHeight(0.5f);
	EXPECT_FLOAT_EQ(child->getHeight(), 65.0f) << "half its own width, less its vertical paddings";
}

// Each child counts with its margins: 12 for the first and 25 + 5 for the second give 30, and the
// taller height of 7 wins.
TEST_F(NodeUITest, AMeasuredSizeIsThatOfTheLargestChildWithItsMargins) {
	child->addChild(box(12, 7));
	auto* wide = box(25, 3);
	wide->setMarginRight(5);
	child->addChild(wide);
	child->setAutoresizeWidth();
	child->setAutoresizeHeight();
	EXPECT_FLOAT_EQ(child->getWidth(), 30.0f);
	EXPECT_FLOAT_EQ(child->getHeight(), 7.0f);
	// A node with no children measures 0; it was never added to a parent, so the unique_ptr
	// deletes it.
	EXPECT_FLOAT_EQ(std::unique_ptr<NodeUI>(box(1, 1))->getContentsWidth(), 0.0f);
}

TEST_F(NodeUITest, AnUpdateFitsTheBackgroundToThePaddingBoxAndPlacesTheContents) {
	child->setPixelWidth(100);
	child->setPixelHeight(50);
	child->setMarginLeft(3);
	child->setMarginBottom(4);
	child->setPaddingLeft(6);
	child->setPaddingTop(8);
	// With boxSizing 0 and the sizes given again after it, 100 x 50 is the content box; the
	// background is then 100 + 6 by 50 + 8.
	child->boxSizing = 0;
	child->setPixelWidth(100);
	child->setPixelHeight(50);
	child->update(&step);

	EXPECT_FALSE(child->layoutDirty);
	EXPECT_EQ(child->background->firstParent()->getScaleVector(), glm::vec3(106, 58, 1));
	// Only the left and bottom margins move the node, since the y axis grows upward from the
	// bottom edge.
	EXPECT_EQ(child->marginTransform->getTranslationVector(), glm::vec3(3, 4, 0));
	// The top padding does not shift the contents; only the left padding does, because the bottom
	// padding is 0.
	EXPECT_EQ(child->paddingTransform->getTranslationVector(), glm::vec3(6, 0, 0));
}

TEST_F(NodeUITest, DirtinessSpreadsDownOnInvalidationAndIsFoundUpward) {
	auto* grandchild = box(5, 5);
	child->addChild(grandchild);
	root.update(&step);
	// Hidden, a node has nothing to redraw; showing it again does.
	root.setVisible(false);
	root.render(nullptr, nullptr);
	EXPECT_FALSE(root.textureDirty);
	root.setVisible(true);
	EXPECT_TRUE(root.textureDirty);
	// The flags are cleared by hand so that the checks below see only what the colour change sets.
	root.textureDirty = false;
	grandchild->textureDirty = false;
	child->textureDirty = false;
	EXPECT_FALSE(root.isLayoutDirty());

	// A change deep in the tree marks texture dirtiness on every ancestor, and isLayoutDirty on
	// the root finds the dirty layout below it.
	grandchild->setBackgroundColour(1, 0, 0, 1);
	EXPECT_TRUE(root.isLayoutDirty());
	EXPECT_TRUE(child->textureDirty);
	EXPECT_TRUE(root.textureDirty);

	root.textureDirty = false;
	child->textureDirty = false;
	root.setVisible(false);
	root.textureDirty = false;
	// While the root is hidden, it reports no dirty layout even though its descendants changed.
	EXPECT_FALSE(root.isLayoutDirty());

	// Invalidation goes down to the descendants, marking both layout and texture, but never up to
	// the parent.
	child->invalidateLayout();
	EXPECT_TRUE(child->layoutDirty && grandchild->layoutDirty && grandchild->textureDirty);
	EXPECT_FALSE(root.layoutDirty);
}

TEST_F(NodeUITest, RemovingAChildHandsItBackAndRemovingAStrangerChangesNothing) {
	auto* second = box(10, 10);
	root.addChild(second, false);
	root.update(&step);

	NodeUI stranger(&world, false);
	// -1 means the node was not a direct child; the tree is left as it was.
	EXPECT_EQ(root.removeChild(&stranger), -1);
	auto* nephew = box(1, 1);
	child->addChild(nephew);
	root.layoutDirty = false;
	// A grandchild is not a direct child either, so it keeps its parent and the root's layout
	// stays clean.
	EXPECT_EQ(root.removeChild(nephew), -1);
	EXPECT_EQ(nephew->parent, child);
	EXPECT_FALSE(root.layoutDirty);
	EXPECT_EQ(root.contents->children.size(), 2u);

	// Owning the child before removal makes sure it is deleted once the test ends.
	std::unique_ptr<NodeUI> removed(child);
	// A successful removal returns 0, clears both parent links and marks the root's layout dirty.
	EXPECT_EQ(root.removeChild(child), 0);
	EXPECT_EQ(child->parent, nullptr);
	EXPECT_TRUE(child->parents.empty());
	EXPECT_TRUE(root.layoutDirty);
	ASSERT_EQ(root.childNodes(), std::vector<NodeUI*>{second});
	EXPECT_EQ(root.removeChild(second, false), 0);
	delete second;
	EXPECT_TRUE(root.contents->children.empty());
}

TEST_F(NodeUITest, TranslatingANodeMovesTheTransformThatHoldsIt) {
	LogCapture log;
	child->translatePhysical(5, 6, 0, false);
	// A final true adds to the current translation, so 5, 6 plus 1, 1 gives 6, 7; the node's own
	// child transform stays at the origin.
	child->translatePhysical(1, 1, 0, true);
	EXPECT_EQ(placeOf(child), glm::vec3(6, 7, 0));
	EXPECT_TRUE(child->childTransform->getTranslationVector() == glm::vec3(0));

	// The root was never added to a parent, so no transform holds it and the call only logs.
	root.translatePhysical(1, 1, 1, true);
	EXPECT_TRUE(log.contains("The list of parents was empty - Return nullptr"));
}

TEST_F(NodeUITest, AMouseNodeKeepsACollidingHullOverItsPaddingBox) {
	auto* button = box(40, 20, true);
	root.addChild(button);
	button->setPadding(5);
	button->translatePhysical(100, 50, 0, false);
	root.update(&step);
	ASSERT_NE(button->body, nullptr);
	// Padding box: the 40 x 20 content and 5 on each side, from (100, 50) to (150, 80).
	const auto hit = [&](float x, float y) { return button->rayHits({x, y, -1000}, {x, y, 1000}); };
	EXPECT_TRUE(hit(101, 51));
	EXPECT_TRUE(hit(149, 79));
	EXPECT_FALSE(hit(99, 60));
	EXPECT_FALSE(hit(120, 81));

	// A relative move of -100 in x shifts the box to x 0 to 50, and the update moves the hull with
	// it.
	button->translatePhysical(-100, 0, 0, true);
	root.update(&step);
	EXPECT_TRUE(hit(1, 51));
	EXPECT_FALSE(hit(101, 51));
	// The moved node still has exactly one body in the world, so the hull is moved rather than
	// added again.
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);

	// Turning off the mouse removes the body from the world and clears the pointer, so rays miss.
	button->setMouseEnabled(false);
	EXPECT_EQ(button->body, nullptr);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
	EXPECT_FALSE(hit(1, 51));
}

TEST_F(NodeUITest, ANodeMayTakeItselfOrASiblingOutWhileItUpdates) {
	auto* sibling = box(1, 1);
	root.addChild(sibling);
	std::unique_ptr<NodeUI> leaving;
	std::unique_ptr<NodeUI> removedSibling;
	// The listener removes both the sibling and the child that owns it, and the test takes over
	// deleting them.
	child->eventManager->addEventListener("close", [&](vesk::Event*) {
		root.removeChild(sibling);
		removedSibling.reset(sibling);
		root.removeChild(child);
		leaving.reset(child);
	});
	child->eventManager->triggerEvent("close");
	// By the end of this update both nodes are gone, and the second update checks that the root
	// goes on with no children.
	root.update(&step);
	EXPECT_TRUE(root.childNodes().empty());
	EXPECT_EQ(leaving.get(), child);
	root.update(&step);
}
