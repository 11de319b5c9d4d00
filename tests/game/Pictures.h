#pragma once
// Pictures as RGBA bytes with rows from the bottom, as GL reads them, and their PNG files,
// stored with rows from the top. The reference pictures of the game and the example are
// compared this way.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using Picture = std::vector<unsigned char>;

/// Pixels whose channels differ by more than 2 of 255 anywhere.
inline int pixelsOff(const Picture& a, const Picture& b) {
	int off = 0;
	for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
		bool differs = false;
		for (std::size_t c = 0; c < 4; ++c) {
			differs = differs || std::abs(int(a[i + c]) - int(b[i + c])) > 2;
		}
		off += differs ? 1 : 0;
	}
	return off;
}

/// The picture in a PNG file, or an empty one when the file is missing or of another size.
inline Picture loadPicture(const std::filesystem::path& file, int width, int height) {
	int fileWidth = 0;
	int fileHeight = 0;
	int channels = 0;
	stbi_set_flip_vertically_on_load(1);
	unsigned char* data = stbi_load(file.c_str(), &fileWidth, &fileHeight, &channels, 4);
	stbi_set_flip_vertically_on_load(0);
	Picture picture;
	if (data != nullptr && fileWidth == width && fileHeight == height) {
		picture.assign(data, data + static_cast<std::size_t>(width * height * 4));
	}
	stbi_image_free(data);
	return picture;
}

inline void savePicture(const std::filesystem::path& file, int width, int height, const Picture& picture) {
	std::filesystem::create_directories(file.parent_path());
	stbi_flip_vertically_on_write(1);
	stbi_write_png(file.c_str(), width, height, 4, picture.data(), width * 4);
	stbi_flip_vertically_on_write(0);
}
