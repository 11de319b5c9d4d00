#pragma once

#include "render/Texture.h"

/// A texture cut out of another one: the pixels [x0, x1) x [y0, y1) of `source`, in the
/// source's row order. The owner sets the rectangle before loading; the source must
/// outlive the patch (it is not reference counted). Pixels are copied again at every load.
class Patch final : public Texture {
public:
	explicit Patch(Texture* source);

	/// Copies the rectangle out of the source, decoding the source's file for the copy
	/// when the source keeps no pixels. A rectangle outside the source throws.
	void loadImageData() override;

	Texture* source;
	int x0 = 0;
	int x1 = 0;
	int y0 = 0;
	int y1 = 0;
};
