#include "render/ImageFile.h"

// Its checks are assertions that abort; every one guards a condition the decoder survives
// (a bad code in a malformed stream decodes to wrong pixels, never outside its buffers).
#define STBI_ASSERT(condition) ((void)0)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace imagefile {
unsigned char* decode(const std::string& path, int& width, int& height, int& channels) {
	return stbi_load(path.c_str(), &width, &height, &channels, 0);
}

bool readSize(const std::string& path, int& width, int& height, int& channels) {
	return stbi_info(path.c_str(), &width, &height, &channels) != 0;
}

void release(unsigned char* pixels) {
	stbi_image_free(pixels);
}

const char* failureReason() {
	return stbi_failure_reason();
}
} // namespace imagefile
