#include "render/TgaWriter.h"

#include "core/Files.h"

#include <cstddef>
#include <cstring>

namespace vesk {

namespace {
constexpr std::size_t headerSize = 18;

void putWord(std::string& bytes, std::size_t at, int value) {
	bytes[at] = static_cast<char>(value & 0xff);
	bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}
} // namespace

std::string encodeTga(int width, int height, int channels, const unsigned char* data, bool rowsInOrder) {
	// The header holds the size in 16 bits.
	if (data == nullptr || width <= 0 || height <= 0 || width > 0xffff || height > 0xffff || channels < 1 ||
	    channels > 4) {
		return {};
	}
	const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
	// One allocation for the whole file, filled in place: a full-window screenshot is
	// megabytes, and growing it a pixel at a time costs more than reading it back from GL.
	std::string bytes(headerSize + rowBytes * static_cast<std::size_t>(height), '\0');
	const bool colour = channels >= 3;
	const bool alpha = channels == 2 || channels == 4;
	bytes[2] = static_cast<char>(colour ? 2 : 3);
	putWord(bytes, 12, width);
	putWord(bytes, 14, height);
	bytes[16] = static_cast<char>(channels * 8);
	bytes[17] = static_cast<char>(alpha ? 8 : 0);

	auto* out = reinterpret_cast<unsigned char*>(bytes.data()) + headerSize;
	for (int row = 0; row < height; ++row) {
		const int sourceRow = rowsInOrder ? row : height - 1 - row;
		const unsigned char* in = data + static_cast<std::size_t>(sourceRow) * rowBytes;
		if (!colour) {
			// Grey and grey + alpha are stored as they come.
			std::memcpy(out, in, rowBytes);
		} else {
			for (int x = 0; x < width; ++x) {
				out[0] = in[2];
				out[1] = in[1];
				out[2] = in[0];
				if (channels == 4) {
					out[3] = in[3];
				}
				out += channels;
				in += channels;
			}
			continue;
		}
		out += rowBytes;
	}
	return bytes;
}

bool writeTga(const std::string& path, int width, int height, int channels, const unsigned char* data, bool rowsInOrder,
              std::string* problem) {
	std::string ignored;
	std::string& reason = problem != nullptr ? *problem : ignored;
	const std::string bytes = encodeTga(width, height, channels, data, rowsInOrder);
	if (bytes.empty()) {
		reason = "there is no image to write";
		return false;
	}
	// Written in one checked go, so a full disk never leaves a file cut short that counts as
	// written.
	return writeFile(path, bytes, reason) == WriteResult::Written;
}

} // namespace vesk
