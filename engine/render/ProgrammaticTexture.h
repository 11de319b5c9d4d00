#pragma once

#include "render/Texture.h"

/// A texture whose pixels come from code instead of a file. It keeps its pixels, and it
/// releases itself when its last holder lets go.
class ProgrammaticTexture : public Texture {
public:
	explicit ProgrammaticTexture(bool useMipmaps);

	/// Takes ownership of `pixels` (from `malloc`; released with `free`) and uploads them
	/// afresh. Set `width`, `height`, `numChannels` and the derived sizes first.
	virtual void setData(unsigned char* pixels);

	/// Uploads what `data` holds; there is no file to decode.
	void load() override;
};
