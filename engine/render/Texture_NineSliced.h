#pragma once

#include "render/Texture.h"

#include <array>
#include <string>

class Patch;

/// A nine-slice image: row 0 and column 0 carry stretch marks (pixels whose last channel
/// is 255) that say where the stretchable middle begins and ends; the rest of the image is
/// cut into nine patches along them. Owns its patches and keeps its own pixels, which the
/// patches are cut from.
class Texture_NineSliced final : public Texture {
public:
	/// Where the middle column and row begin and end, in image pixels (rows top first).
	struct Slices {
		int left = 2;
		int right = 2;
		int top = 2;
		int bottom = 2;
	};

	Texture_NineSliced(std::string src, bool autoRelease, bool useMipmaps);
	~Texture_NineSliced() override;

	/// Loads the image, finds the marks and loads the nine patches cut along them.
	void load() override;
	void unload() override;

	/// Scans the marks of decoded pixels. The first mark found from x = 2 on starts the
	/// middle and the first unmarked pixel after it ends it; an unended middle runs to the
	/// last pixel but one. A mark at 2 cannot be told from no mark at all.
	static Slices findSlices(const unsigned char* pixels, int width, int height, int channels);

	/// Top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
	std::array<Patch*, 9> patches;
};
