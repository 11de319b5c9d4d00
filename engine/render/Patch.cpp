/*
 * Copies a rectangle of a source texture's pixels into this texture's own buffer. If the source
 * held no pixels, it decodes them only for the copy and unloads them afterwards, including when it
 * throws, so the source ends as it started.
 */
#include "render/Patch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

Patch::Patch(Texture* source) : Texture("", false, false, source->useMipmaps), source(source) {
}

void Patch::loadImageData() {
	const bool sourceHadPixels = source->data != nullptr;
	if (!sourceHadPixels) {
		source->loadImageData();
	}
	// Equal edges are allowed and give a zero-sized patch; x0 = 2, x1 = 5 on a source 4 wide
	// throws.
	if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 > source->width || y1 > source->height) {
		if (!sourceHadPixels) {
			source->unloadImageData();
		}
		throw std::out_of_range("Patch rectangle lies outside its source texture");
	}
	unloadImageData();
	width = x1 - x0;
	height = y1 - y0;
	numChannels = source->numChannels;
	numPixels = width * height;
	numBytes = numPixels * numChannels;
	// Never a null buffer, so an empty patch still counts as having pixels and uploads.
	data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(std::max(numBytes, 1))));
	const std::size_t rowBytes = static_cast<std::size_t>(width * numChannels);
	for (int y = y0; y < y1; ++y) {
		// Row y starts (y * source width + x0) pixels into the source; source width 8, x0 2, y 3
		// gives pixel 26, times numChannels bytes.
		const unsigned char* from = source->data + (static_cast<std::size_t>(y) * source->width + x0) * numChannels;
		std::memcpy(data + static_cast<std::size_t>(y - y0) * rowBytes, from, rowBytes);
	}
	if (!sourceHadPixels) {
		source->unloadImageData();
	}
}
