#include "render/TgaWriter.h"

#include "core/Files.h"

#include <stb/stb_image_write.h>

namespace vesk {

bool writeTga(const std::string& path, int width, int height, int channels, const unsigned char* data, bool rowsInOrder,
              std::string* problem) {
	std::string ignored;
	std::string& reason = problem != nullptr ? *problem : ignored;
	if (data == nullptr || width <= 0 || height <= 0 || channels < 1 || channels > 4) {
		reason = "there is no image to write";
		return false;
	}
	// Both settings are process-wide in the writer, so they are set for every file.
	stbi_write_tga_with_rle = 0;
	stbi_flip_vertically_on_write(rowsInOrder ? 1 : 0);
	// Encoded in memory and written in one checked go: the writer's own file output ignores
	// failed writes, so a full disk would leave a file cut short and still count as written.
	std::string bytes;
	const auto append = [](void* context, void* chunk, int size) {
		static_cast<std::string*>(context)->append(static_cast<const char*>(chunk), static_cast<std::size_t>(size));
	};
	if (stbi_write_tga_to_func(append, &bytes, width, height, channels, data) == 0) {
		reason = "the image could not be encoded";
		return false;
	}
	return writeFile(path, bytes, reason) == WriteResult::Written;
}

} // namespace vesk
