#pragma once

#include "ui/UIUnit.h"

#include <functional>

/// One axis of a UI node's box model, from the node's origin outward: the near margin, the
/// near padding, the content size, the far padding and the far margin (left to right, or
/// bottom to top). The units belong to the node; an axis is a short-lived view that works
/// out their sizes, the same way for widths and heights. It needs no GL, so the box model
/// can be computed, and tested, without a context.
///
/// With `boxSizing` 1 the pixel size given to the axis and a fraction taken of a reference
/// are outer sizes, margins and paddings included; with 0 they are content sizes.
class BoxAxis final {
public:
	BoxAxis(UIUnit& nearMargin, UIUnit& nearPadding, UIUnit& size, UIUnit& farPadding, UIUnit& farMargin,
	        int boxSizing);

	/// The content size, with both paddings and both margins if asked.
	float outer(bool withPadding, bool withMargin) const;
	/// A content size of `pixels`, less the margins and paddings with box sizing 1.
	void setPixels(float pixels);
	/// Measures every fraction against its reference, then a measured size from
	/// `contentsSize`, which is called only for that.
	void measure(const std::function<float()>& contentsSize);

private:
	UIUnit& nearMargin;
	UIUnit& nearPadding;
	UIUnit& size;
	UIUnit& farPadding;
	UIUnit& farMargin;
	int boxSizing;
};
