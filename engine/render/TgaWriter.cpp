#include "render/TgaWriter.h"

#include <stb/stb_image_write.h>

namespace vesk {

bool writeTga(const std::string& path, int width, int height, int channels, const unsigned char* data,
              bool rowsInOrder) {
	if (data == nullptr || width <= 0 || height <= 0 || channels < 1 || channels > 4) {
		return false;
	}
	// Both settings are process-wide in the writer, so they are set for every file.
	stbi_write_tga_with_rle = 0;
	stbi_flip_vertically_on_write(rowsInOrder ? 1 : 0);
	return stbi_write_tga(path.c_str(), width, height, channels, data) != 0;
}

} // namespace vesk
