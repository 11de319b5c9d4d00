#include "render/Texture_NineSliced.h"

#include "render/Patch.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {
/// One axis of the scan: `marked(i)` tells whether pixel i along the edge is marked.
template <typename Marked> std::pair<int, int> scanEdge(int length, Marked marked) {
	int start = 2;
	int end = 2;
	for (; end < length - 1; ++end) {
		const bool m = marked(end);
		if (start == 2) {
			if (m) {
				start = end;
			}
		} else if (!m) {
			break;
		}
	}
	return {start, end};
}
} // namespace

Texture_NineSliced::Texture_NineSliced(std::string src, bool autoRelease, bool useMipmaps)
    : Texture(std::move(src), true, autoRelease, useMipmaps) {
	for (Patch*& patch : patches) {
		patch = new Patch(this);
	}
}

Texture_NineSliced::~Texture_NineSliced() {
	for (Patch* patch : patches) {
		delete patch;
	}
}

Texture_NineSliced::Slices Texture_NineSliced::findSlices(const unsigned char* pixels, int width, int height,
                                                          int channels) {
	const auto lastByte = [pixels, channels](long pixel) { return pixels[pixel * channels + channels - 1]; };
	Slices slices;
	std::tie(slices.left, slices.right) = scanEdge(width, [&](int x) { return lastByte(x) == 255; });
	std::tie(slices.top, slices.bottom) =
	    scanEdge(height, [&](int y) { return lastByte(static_cast<long>(y) * width) == 255; });
	return slices;
}

void Texture_NineSliced::load() {
	if (loaded) {
		return;
	}
	Texture::load();
	if (data == nullptr) {
		// The image could not be decoded (already reported): there is nothing to cut.
		return;
	}
	const Slices slices = findSlices(data, width, height, numChannels);
	// Images too small to hold a mark row and column get empty patches, never ones that
	// reach outside the image.
	const auto clampX = [this](int x) { return std::min(x, width); };
	const auto clampY = [this](int y) { return std::min(y, height); };
	const int columns[4] = {clampX(1), clampX(slices.left), clampX(slices.right), width};
	const int rows[4] = {clampY(1), clampY(slices.top), clampY(slices.bottom), height};
	for (int k = 0; k < 9; ++k) {
		Patch* patch = patches[static_cast<std::size_t>(k)];
		patch->x0 = columns[k % 3];
		patch->x1 = columns[k % 3 + 1];
		patch->y0 = rows[k / 3];
		patch->y1 = rows[k / 3 + 1];
		patch->load();
	}
}

void Texture_NineSliced::unload() {
	for (Patch* patch : patches) {
		patch->unload();
	}
	Texture::unload();
}
