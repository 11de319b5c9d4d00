/*
 * Checks BoxAxis, the box-model arithmetic for one axis, on plain UIUnit values with no node and
 * no GL. The Axis helper owns one axis's five units and its box-sizing flag, and builds a fresh
 * BoxAxis view over them on each call. A change to a unit therefore shows in the next view, and
 * one axis's size can serve as another's reference. The tests cover how a plain number is read,
 * what box sizing makes a given size include, fractional margins and paddings, and sizes that
 * follow another unit or are measured from the contents.
 */
#include "ui/BoxAxis.h"
#include "ui/UIUnit.h"

#include <gtest/gtest.h>

// The box model alone, one axis at a time, without a UI node and without GL.

namespace {

/// The five units of one axis of a node, from its origin outward.
struct Axis {
	// The view works on these members themselves: setPixels through it changes size, as the
	// box-sizing test relies on.
	BoxAxis view() { return {nearMargin, nearPadding, size, farPadding, farMargin, boxSizing}; }
	/// Measures with contents of the given size.
	void measure(float contentsSize = 0.0f) {
		// The lambda stands for the contents. It is asked only when the size is measured from
		// them.
		view().measure([contentsSize] { return contentsSize; });
	}

	UIUnit nearMargin;
	UIUnit nearPadding;
	UIUnit size;
	UIUnit farPadding;
	UIUnit farMargin;
	// 1 makes a given size include margins and paddings; 0 makes it the content size.
	int boxSizing = 1;
};

} // namespace

TEST(BoxModelTest, APlainNumberIsAFractionUpToOneAndPixelsAbove) {
	UIUnit ancestorWidth;
	ancestorWidth.setPixels(200);
	Axis axis;
	UIUnit& padding = axis.nearPadding;
	struct Case {
		float value;
		int type;
		float size;
	};
	// The reference is 200 px. 0.1 is a fraction giving 20, and 1.0 is still a fraction, giving
	// the whole 200. 1.00001 also stays a fraction, while 1.001 already reads as pixels. 0 and
	// 1e-8 are pixels, not fractions.
	const Case cases[] = {
	    {0.1f, UIUnit::RATIONAL, 20.0f},        {2.0f, UIUnit::PIXEL, 2.0f},
	    {1.0f, UIUnit::RATIONAL, 200.0f},       {0.0f, UIUnit::PIXEL, 0.0f},
	    {1.00001f, UIUnit::RATIONAL, 200.002f}, {1.001f, UIUnit::PIXEL, 1.001f},
	    {1e-8f, UIUnit::PIXEL, 0.0f},
	};
	for (const Case& c : cases) {
		padding.setPlain(c.value, &ancestorWidth);
		axis.measure();
		EXPECT_EQ(padding.type, c.type) << c.value;
		EXPECT_FLOAT_EQ(padding.getSize(), c.size) << c.value;
		// readPlain is the classification alone, and it must agree with setPlain in every case.
		const UIUnit::Plain read = UIUnit::readPlain(c.value);
		EXPECT_EQ(read.type, c.type) << c.value;
	}

	// Negative: measured from the contents; nothing else changes until it is measured.
	padding.setPlain(0.1f, &ancestorWidth);
	axis.measure();
	// -1 switches the unit to AUTO but keeps the last measured 20 px and the 0.1 fraction.
	padding.setPlain(-1.0f, &ancestorWidth);
	EXPECT_EQ(padding.type, UIUnit::AUTO);
	EXPECT_FLOAT_EQ(padding.getSize(), 20.0f);
	EXPECT_FLOAT_EQ(padding.rationalSize, 0.1f);

	// Without a reference there is nothing to take a fraction of.
	padding.setPlain(0.5f, nullptr);
	axis.measure();
	EXPECT_EQ(padding.type, UIUnit::RATIONAL);
	EXPECT_FLOAT_EQ(padding.getSize(), 0.0f);
}

TEST(BoxModelTest, BoxSizingDecidesWhetherGivenSizesIncludeMarginsAndPaddings) {
	Axis root;
	root.view().setPixels(200);
	Axis child;
	child.nearPadding.setPixels(10);
	child.farPadding.setPixels(10);
	child.nearMargin.setPixels(5);
	child.farMargin.setPixels(5);
	child.view().setPixels(100);
	// Given 100 with paddings 10 + 10, margins 5 + 5 and box sizing 1: the content is 70, 90 with
	// paddings, 100 with margins too, and 80 with margins only. The first flag of outer adds
	// paddings, the second margins.
	EXPECT_FLOAT_EQ(child.view().outer(false, false), 70.0f);
	EXPECT_FLOAT_EQ(child.view().outer(true, false), 90.0f);
	EXPECT_FLOAT_EQ(child.view().outer(true, true), 100.0f);
	EXPECT_FLOAT_EQ(child.view().outer(false, true), 80.0f);

	// Half of the 200 px root is an outer 100, the same as before.
	child.size.setFraction(0.5f, &root.size);
	child.measure();
	EXPECT_FLOAT_EQ(child.view().outer(true, true), 100.0f);
	root.view().setPixels(400);
	child.measure();
	// With the root at 400, half is an outer 200; less 30 of margins and paddings, that leaves
	// 170.
	EXPECT_FLOAT_EQ(child.size.getSize(), 170.0f);

	child.boxSizing = 0;
	// Under box sizing 0 the given 100 is the content: outer adds 30 to make 130, and measuring
	// keeps 100.
	child.view().setPixels(100);
	EXPECT_FLOAT_EQ(child.size.getSize(), 100.0f);
	EXPECT_FLOAT_EQ(child.view().outer(true, true), 130.0f);
	child.measure();
	EXPECT_FLOAT_EQ(child.size.getSize(), 100.0f);
	child.size.setFraction(0.5f, &root.size);
	child.measure();
	// Half of 400 is 200, now taken as the content size.
	EXPECT_FLOAT_EQ(child.size.getSize(), 200.0f) << "a content size: margins and paddings come on top";
}

TEST(BoxModelTest, FractionalMarginsAndPaddingsAreMeasuredWithTheAxis) {
	Axis root;
	root.view().setPixels(200);
	Axis child;
	child.nearMargin.setFraction(0.1f, &root.size);
	child.farPadding.setFraction(0.05f, &root.size);
	// Root 200: a 10% margin is 20 and a 5% padding is 10. A size of 1.0 is the whole 200 outer,
	// so the content is 200 - 20 - 10 = 170.
	child.size.setFraction(1.0f, &root.size);
	child.measure();
	EXPECT_FLOAT_EQ(child.nearMargin.getSize(), 20.0f);
	EXPECT_FLOAT_EQ(child.farPadding.getSize(), 10.0f);
	EXPECT_FLOAT_EQ(child.size.getSize(), 170.0f);
	EXPECT_FLOAT_EQ(child.view().outer(true, true), 200.0f);
}

TEST(BoxModelTest, SquareAndMeasuredSizesFollowTheirReferences) {
	Axis horizontal;
	Axis vertical;
	vertical.view().setPixels(40);
	// A size may take its fraction from the other axis: half of 40 is 20. Then the vertical at
	// twice the horizontal's 30 is 60.
	horizontal.size.setFraction(0.5f, &vertical.size);
	horizontal.measure();
	EXPECT_FLOAT_EQ(horizontal.size.getSize(), 20.0f);
	horizontal.view().setPixels(30);
	vertical.size.setFraction(2.0f, &horizontal.size);
	vertical.measure();
	EXPECT_FLOAT_EQ(vertical.size.getSize(), 60.0f);

	// The contents are asked for their size only when it is measured from them.
	int asked = 0;
	const auto contents = [&asked] {
		++asked;
		return 30.0f;
	};
	// The horizontal size is a fixed 30 px here, so the contents callback is not called.
	horizontal.view().measure(contents);
	EXPECT_EQ(asked, 0);
	// setMeasured switches the size to come from the contents; 12 is reported until the next
	// measure asks them.
	horizontal.size.setMeasured(12.0f);
	EXPECT_FLOAT_EQ(horizontal.size.getSize(), 12.0f);
	horizontal.nearPadding.setPixels(4);
	horizontal.view().measure(contents);
	EXPECT_EQ(asked, 1);
	EXPECT_FLOAT_EQ(horizontal.size.getSize(), 30.0f) << "paddings do not come off a measured size";
	// Outer with paddings: 4 + 30 = 34.
	EXPECT_FLOAT_EQ(horizontal.view().outer(true, false), 34.0f);
}
