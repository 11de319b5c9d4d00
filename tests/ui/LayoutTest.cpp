/*
 * Checks where HorizontalLinearLayout and VerticalLinearLayout place children of fixed size in the
 * UiTest world, and how large the layouts measure. fill adds the children in order and returns
 * them. xs and ys read each child's position from its first parent's translation. Each test sets
 * alignment or a fixed size, runs an update, and compares the positions and the layout's width and
 * height.
 */
#include "UiTestSupport.h"
#include "ui/HorizontalLinearLayout.h"
#include "ui/VerticalLinearLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LayoutTest : public UiTest {
protected:
	/// Adds children of the given outer sizes, in order.
	std::vector<NodeUI*> fill(LinearLayout& layout, const std::vector<glm::vec2>& sizes) {
		std::vector<NodeUI*> children;
		for (const glm::vec2& size : sizes) {
			// The children are added in vector order, which is the order the layout lays them out.
			children.push_back(box(size.x, size.y));
			layout.addChild(children.back());
		}
		return children;
	}
};

std::vector<float> xs(const std::vector<NodeUI*>& nodes) {
	std::vector<float> result;
	for (NodeUI* node : nodes) {
		// The position is read from the first parent's translation, not from the child's own.
		result.push_back(node->firstParent()->getTranslationVector().x);
	}
	return result;
}

std::vector<float> ys(const std::vector<NodeUI*>& nodes) {
	std::vector<float> result;
	for (NodeUI* node : nodes) {
		result.push_back(node->firstParent()->getTranslationVector().y);
	}
	return result;
}

} // namespace

TEST_F(LayoutTest, AHorizontalLayoutPutsChildrenSideBySideAlignedInItsBox) {
	struct Case {
		int horizontal;
		int vertical;
		float fixedWidth; // 0: measured from the contents
		std::vector<float> x;
		std::vector<float> y;
	};
	// The children are 10, 20 and 30 wide, 60 together, and 3, 4 and 6 tall. In a layout 100 wide,
	// RIGHT starts at 100 - 60 = 40 and CENTER at 20. Vertically they align within the tallest
	// child's 6: TOP puts the 3-high child at 3, MIDDLE at 1.5.
	const Case cases[] = {
	    {LinearLayout::LEFT, LinearLayout::BOTTOM, 0, {0, 10, 30}, {0, 0, 0}},
	    {LinearLayout::RIGHT, LinearLayout::BOTTOM, 100, {40, 50, 70}, {0, 0, 0}},
	    {LinearLayout::CENTER, LinearLayout::BOTTOM, 100, {20, 30, 50}, {0, 0, 0}},
	    {LinearLayout::LEFT, LinearLayout::TOP, 0, {0, 10, 30}, {3, 2, 0}},
	    {LinearLayout::LEFT, LinearLayout::MIDDLE, 0, {0, 10, 30}, {1.5f, 1, 0}},
	};
	for (const Case& c : cases) {
		HorizontalLinearLayout layout(&world);
		const std::vector<NodeUI*> children = fill(layout, {{10, 3}, {20, 4}, {30, 6}});
		layout.horizontalAlignment = c.horizontal;
		layout.verticalAlignment = c.vertical;
		if (c.fixedWidth > 0) {
			layout.setPixelWidth(c.fixedWidth);
		}
		layout.update(&step);
		EXPECT_EQ(xs(children), c.x) << c.horizontal << " " << c.vertical;
		EXPECT_EQ(ys(children), c.y) << c.horizontal << " " << c.vertical;
		// Measured from the contents, the width is the children's 60; the height is the tallest
		// child's 6 in every case.
		EXPECT_FLOAT_EQ(layout.getWidth(), c.fixedWidth > 0 ? c.fixedWidth : 60.0f);
		EXPECT_FLOAT_EQ(layout.getHeight(), 6.0f);
	}
}

TEST_F(LayoutTest, AVerticalLayoutStacksTheFirstChildOnTop) {
	struct Case {
		int horizontal;
		int vertical;
		float fixedHeight;
		std::vector<float> x;
		std::vector<float> y; // P, Q, R
	};
	// Heights 10, 20 and 30 stack with the first on top: R at 0, Q at 30, P at 50. In a layout 100
	// high, TOP moves all of them up by 40 and MIDDLE by 20. Widths 4, 6 and 8 align within 8.
	const Case cases[] = {
	    {LinearLayout::LEFT, LinearLayout::BOTTOM, 0, {0, 0, 0}, {50, 30, 0}},
	    {LinearLayout::LEFT, LinearLayout::TOP, 100, {0, 0, 0}, {90, 70, 40}},
	    {LinearLayout::LEFT, LinearLayout::MIDDLE, 100, {0, 0, 0}, {70, 50, 20}},
	    {LinearLayout::RIGHT, LinearLayout::BOTTOM, 0, {4, 2, 0}, {50, 30, 0}},
	    {LinearLayout::CENTER, LinearLayout::BOTTOM, 0, {2, 1, 0}, {50, 30, 0}},
	};
	for (const Case& c : cases) {
		VerticalLinearLayout layout(&world);
		const std::vector<NodeUI*> children = fill(layout, {{4, 10}, {6, 20}, {8, 30}});
		layout.horizontalAlignment = c.horizontal;
		layout.verticalAlignment = c.vertical;
		if (c.fixedHeight > 0) {
			layout.setPixelHeight(c.fixedHeight);
		}
		layout.update(&step);
		EXPECT_EQ(xs(children), c.x) << c.horizontal << " " << c.vertical;
		EXPECT_EQ(ys(children), c.y) << c.horizontal << " " << c.vertical;
		EXPECT_FLOAT_EQ(layout.getHeight(), c.fixedHeight > 0 ? c.fixedHeight : 60.0f);
		EXPECT_FLOAT_EQ(layout.getWidth(), 8.0f);
	}
}

TEST_F(LayoutTest, ChildrenThatDoNotFitReachPastTheLayout) {
	HorizontalLinearLayout layout(&world);
	const std::vector<NodeUI*> children = fill(layout, {{30, 5}, {40, 5}});
	layout.setPixelWidth(50);
	layout.update(&step);
	// The layout keeps its width of 50. The contents' 70 spill past it, and the second child still
	// starts at 30.
	EXPECT_EQ(xs(children), (std::vector<float>{0, 30}));
	EXPECT_FLOAT_EQ(layout.getWidth(), 50.0f);
	EXPECT_FLOAT_EQ(layout.getContentsWidth(), 70.0f);

	// Outer sizes count, margins included; placement waits for the layout to be dirty.
	children[0]->setMarginLeft(5);
	layout.update(&step);
	// Without invalidation the update keeps the old placement.
	EXPECT_EQ(xs(children), (std::vector<float>{0, 30}));
	layout.invalidateLayout();
	layout.update(&step);
	// The first child's outer width is now 35, which moves the second child to 35.
	EXPECT_EQ(xs(children), (std::vector<float>{0, 35}));
}

TEST_F(LayoutTest, AnEmptyLayoutMeasuresNothingAndIsInvisible) {
	HorizontalLinearLayout horizontal(&world);
	VerticalLinearLayout vertical(&world);
	for (LinearLayout* layout : {static_cast<LinearLayout*>(&horizontal), static_cast<LinearLayout*>(&vertical)}) {
		layout->update(&step);
		EXPECT_FLOAT_EQ(layout->getContentsWidth(), 0.0f);
		EXPECT_FLOAT_EQ(layout->getContentsHeight(), 0.0f);
		EXPECT_FLOAT_EQ(layout->getWidth(), 0.0f);
		EXPECT_FLOAT_EQ(layout->getHeight(), 0.0f);
		// With no children the width stays AUTO. The background's alpha is 0, and the layout takes
		// no mouse input.
		EXPECT_EQ(layout->width.type, UIUnit::AUTO);
		EXPECT_EQ(layout->backgroundColour, glm::vec4(-1, -1, -1, 0));
		EXPECT_FALSE(layout->mouseEnabled);
	}
}
