#include "render/Texture.h"

#include "core/Files.h"
#include "core/Log.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/ImageRefusal.h"
#include "render/JpegTables.h"
#include "render/TgaWriter.h"

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

Texture::Texture(std::string src, bool storeData, bool autoRelease, bool useMipmaps)
    : NodeResource(autoRelease), src(std::move(src)), storeData(storeData), useMipmaps(useMipmaps) {
	name = "Texture " + this->src;
}

Texture::~Texture() {
	unload();
	unloadImageData();
}

GLenum Texture::formatFor(int channels) {
	switch (channels) {
	case 1:
		return GL_RED;
	case 2:
		return GL_RG;
	case 3:
		return GL_RGB;
	case 4:
		return GL_RGBA;
	default:
		throw std::runtime_error("Invalid number of image channels");
	}
}

const GLint* Texture::swizzleFor(int channels) {
	// GL fills the channels a picture lacks with 0 (colour) and 1 (alpha), which would show a
	// grey picture red; grey is read into all three colour channels instead, and a second
	// channel is alpha. The data and its format stay as decoded.
	static constexpr GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
	static constexpr GLint greyAlpha[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
	static constexpr GLint colour[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
	return channels == 1 ? grey : channels == 2 ? greyAlpha : colour;
}

GLint Texture::storageFormat() const {
	return static_cast<GLint>(formatFor(numChannels));
}

void Texture::load() {
	if (loaded) {
		return;
	}
	if (data == nullptr) {
		loadImageData();
		if (data == nullptr) {
			// The decode failure has been reported; an empty texture would only hide it.
			return;
		}
	}
	createTexture();
	if (!storeData) {
		unloadImageData();
	}
	NodeLoadable::load();
}

void Texture::unload() {
	if (!loaded) {
		return;
	}
	// Textures made in memory (glyphs, pictures drawn by code) have no file to name, and a
	// font has one for each character: only a texture from a file is worth a line.
	if (!src.empty()) {
		Log::info("Unloading texture: " + src);
	}
	if (textureId != 0) {
		glCheck(glDeleteTextures(1, &textureId));
		vesk::forgetTexture(textureId);
		textureId = 0;
	}
	mipmapsPending = false;
	NodeLoadable::unload();
}

void Texture::loadImageData() {
	int decodedWidth = 0;
	int decodedHeight = 0;
	int decodedChannels = 0;
	// Checked before the decoder opens the file: opening a pipe would wait for a writer.
	if (std::string reason = vesk::notAFileReason(src); !reason.empty()) {
		if (std::filesystem::path(src).filename().empty()) {
			reason = "its file name is empty";
		}
		Log::error("Texture \"" + src + "\" could not be decoded: " + reason);
		return;
	}
	// Some broken JPEG streams make the decoder, even its header reader, read or write outside
	// its tables (see JpegTables.h).
	if (const std::string fault = vesk::jpegTableFaultInFile(src); !fault.empty()) {
		Log::error("Texture \"" + src + "\" could not be decoded: " + fault);
		return;
	}
	// The header is read first: a few bytes can declare a picture of gigabytes, which the
	// decoder would allocate and fill before anything could refuse it.
	if (stbi_info(src.c_str(), &decodedWidth, &decodedHeight, &decodedChannels) != 0 &&
	    (decodedWidth > maxImageSide || decodedHeight > maxImageSide)) {
		Log::error("Texture \"" + src + "\" could not be decoded: the image is larger than " +
		           std::to_string(maxImageSide) + " pixels on a side");
		return;
	}
	unsigned char* pixels = stbi_load(src.c_str(), &decodedWidth, &decodedHeight, &decodedChannels, 0);
	if (pixels == nullptr) {
		Log::error("Texture \"" + src + "\" could not be decoded: " + vesk::imageRefusal(src, stbi_failure_reason()));
		return;
	}
	// The decoder accepts some headers that declare no rows or columns; such an image has no
	// pixels to scan or upload.
	if (decodedWidth <= 0 || decodedHeight <= 0 || decodedWidth > maxImageSide || decodedHeight > maxImageSide) {
		stbi_image_free(pixels);
		Log::error("Texture \"" + src + "\" could not be decoded: the image has no pixels or is too large");
		return;
	}
	unloadImageData();
	data = pixels;
	width = decodedWidth;
	height = decodedHeight;
	numChannels = decodedChannels;
	numPixels = width * height;
	numBytes = numPixels * numChannels;
}

void Texture::unloadImageData() {
	stbi_image_free(data);
	data = nullptr;
}

void Texture::saveImageData(const std::string& fileName, bool rowsInOrder) {
	std::string problem;
	if (!writeImageData(fileName, rowsInOrder, problem)) {
		Log::error("Texture \"data/images/" + fileName + "\" not saved");
	}
}

bool Texture::writeImageData(const std::string& fileName, bool rowsInOrder, std::string& problem) {
	const std::string path = "data/images/" + fileName;
	if (!vesk::writeTga(path, width, height, numChannels, data, rowsInOrder, &problem)) {
		return false;
	}
	Log::info("Texture \"" + path + "\" saved");
	return true;
}

void Texture::createTexture() {
	// Checked before the name exists: thrown after it, nothing would own the name to delete it.
	formatFor(numChannels);
	glCheck(glGenTextures(1, &textureId));
	// Whatever the engine remembers of a name from before is not this texture's.
	vesk::noteTextureMade(textureId);
	bufferData();
}

void Texture::bufferData() {
	upload(true);
}

void Texture::refresh() {
	upload(false);
}

void Texture::upload(bool allocate) {
	const GLenum format = formatFor(numChannels);
	vesk::bindTexture2DOnActiveUnit(textureId);
	// Decoded rows are packed; GL's default of 4-byte rows would skew (and read past the
	// end of) 1- and 3-channel images whose rows are not a multiple of 4 bytes long.
	GLint previousAlignment = 4;
	glCheck(glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment));
	glCheck(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
	if (allocate) {
		glCheck(glTexImage2D(GL_TEXTURE_2D, 0, storageFormat(), width, height, 0, format, GL_UNSIGNED_BYTE, data));
		glCheck(glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzleFor(numChannels)));
	} else {
		glCheck(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data));
	}
	glCheck(glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment));
	if (useMipmaps && mipmapsOnFirstDraw) {
		mipmapsPending = true;
	} else if (useMipmaps) {
		glCheck(glGenerateMipmap(GL_TEXTURE_2D));
	}
}

void Texture::prepareForDrawing() {
	if (!mipmapsPending || textureId == 0) {
		return;
	}
	mipmapsPending = false;
	vesk::bindTexture2DOnActiveUnit(textureId);
	glCheck(glGenerateMipmap(GL_TEXTURE_2D));
}
