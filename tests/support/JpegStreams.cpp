/*
 * Builds JPEG streams in memory with stb_image_write and rewrites the Huffman table selectors of
 * the first scan, so tests can feed a decoder a stream it cannot decode.
 */
#include "support/JpegStreams.h"

#include <stb/stb_image_write.h>

#include <stdexcept>
#include <vector>

std::string encodeJpeg(int width, int height) {
	std::vector<unsigned char> pixels;
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			// Red rises across x, green down y, blue stays 128; width 4 gives red 0, 63, 127, 191.
			pixels.push_back(static_cast<unsigned char>(x * 255 / width));
			pixels.push_back(static_cast<unsigned char>(y * 255 / height));
			pixels.push_back(static_cast<unsigned char>(128));
		}
	}
	std::string jpeg;
	// Captureless, so it converts to the encoder's function pointer; the string comes back as
	// context.
	const auto append = [](void* context, void* data, int size) {
		static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
	};
	if (stbi_write_jpg_to_func(append, &jpeg, width, height, 3, pixels.data(), 90) == 0) {
		throw std::runtime_error("the JPEG encoder refused the picture");
	}
	return jpeg;
}

std::string withScanTables(std::string jpeg, int dc, int ac) {
	const std::size_t scan = jpeg.find("\xFF\xDA");
	if (scan == std::string::npos) {
		throw std::runtime_error("the stream has no scan");
	}
	// Marker, length, component count, then a (component id, table selectors) pair each.
	const auto components = static_cast<std::size_t>(static_cast<unsigned char>(jpeg[scan + 4]));
	for (std::size_t i = 0; i < components; ++i) {
		// Offset 4 is the count after two marker and two length bytes; the selector byte packs DC
		// high and AC low, so dc 2, ac 3 gives 0x23.
		jpeg[scan + 6 + 2 * i] = static_cast<char>(dc << 4 | ac);
	}
	return jpeg;
}
