/*
 * Works out one axis of a UI node's box from five units it refers to but does not own. It adds up
 * outer sizes, takes margins and paddings off a given pixel size under box sizing 1, and measures
 * fractional and automatic sizes.
 */
#include "ui/BoxAxis.h"

BoxAxis::BoxAxis(UIUnit& nearMargin, UIUnit& nearPadding, UIUnit& size, UIUnit& farPadding, UIUnit& farMargin,
                 int boxSizing)
    : nearMargin(nearMargin), nearPadding(nearPadding), size(size), farPadding(farPadding), farMargin(farMargin),
      boxSizing(boxSizing) {
}

float BoxAxis::outer(bool withPadding, bool withMargin) const {
	float total = size.getSize();
	if (withPadding) {
		total += nearPadding.getSize() + farPadding.getSize();
	}
	if (withMargin) {
		total += nearMargin.getSize() + farMargin.getSize();
	}
	return total;
}

void BoxAxis::setPixels(float pixels) {
	if (boxSizing == 1) {
		// Example: 100 pixels with margins of 5 and 5 and paddings of 2 and 2 leave a content size
		// of 86.
		pixels -= nearMargin.getSize() + farMargin.getSize() + nearPadding.getSize() + farPadding.getSize();
	}
	size.setPixels(pixels);
}

void BoxAxis::measure(const std::function<float()>& contentsSize) {
	// Margins and paddings are measured first because a fractional size under box sizing 1
	// subtracts their freshly measured sizes.
	for (UIUnit* unit : {&nearMargin, &nearPadding, &farPadding, &farMargin}) {
		if (unit->type == UIUnit::RATIONAL) {
			unit->measureFraction();
		}
	}
	if (size.type == UIUnit::RATIONAL) {
		size.measureFraction();
		if (boxSizing == 1) {
			size.measuredSize -=
			    nearMargin.getSize() + nearPadding.getSize() + farPadding.getSize() + farMargin.getSize();
		}
	} else if (size.type == UIUnit::AUTO) {
		size.measuredSize = contentsSize();
	}
}
