#pragma once

#include "core/LiveCounts.h"
#include "core/NodeResource.h"

#include <GL/glew.h>

#include <string>

/// A 2D texture decoded from an image file, uploaded to one GL texture object. Grey and
/// grey-and-alpha pictures keep their one or two channels in GL and are sampled as grey.
///
/// `load` decodes `src` (unless pixels are already held), uploads them and, without
/// `storeData`, frees them again, so such a texture decodes its file at every load.
/// Sampling parameters are not the texture's business: the mesh that draws it sets wrap
/// and filter modes, and the texture shader component picks the unit. Shared by
/// reference count (`NodeResource`); the texture owns `textureId` and `data`.
///
/// Subclasses fill `data` in other ways (from code, a frame buffer, part of another
/// texture). `data` is always released with `free` (stb_image's allocator), so pixels
/// handed to a texture must come from `malloc`.
class Texture : public NodeResource {
public:
	Texture(std::string src, bool storeData, bool autoRelease, bool useMipmaps);
	~Texture() override;

	/// Sends `data` into the existing GL storage (same size and channel count).
	virtual void refresh();
	/// (Re)allocates the GL storage of `textureId` from `data`.
	virtual void bufferData();
	/// Decodes `src`, keeping the file's own channel count. A file that cannot be decoded
	/// is an error naming the file; the texture then holds no pixels and a size of 0.
	virtual void loadImageData();
	virtual void unloadImageData();
	/// Writes `data` as an uncompressed TGA to "data/images/" + fileName. With `rowsInOrder`
	/// the rows go to the file as stored, which is upright for pixels read back from GL;
	/// otherwise last row first, upright for decoded images. A failed write is an error.
	virtual void saveImageData(const std::string& fileName, bool rowsInOrder);
	/// The same writing for callers that can go on without the file (a screenshot): logs the
	/// file saved, or returns false with the reason in `problem`, leaving no file behind.
	bool writeImageData(const std::string& fileName, bool rowsInOrder, std::string& problem);
	/// Makes the GL texture object and uploads `data` into it.
	virtual void createTexture();

	void load() override;
	void unload() override;

	/// Builds the mipmaps put off by `MipmapsOnFirstDraw`; meshes call it before they draw with
	/// the texture. Binds the texture on the active unit when it has work to do.
	void prepareForDrawing();

	/// While one lives, textures made build their mipmaps at their first draw instead of at
	/// every upload. For the textures the engine keeps ready in case a game asks for them: the
	/// first mipmap build of a pixel format makes the GL driver compile a program for it,
	/// which would cost every start and every reload, drawn or not.
	class MipmapsOnFirstDraw {
	public:
		MipmapsOnFirstDraw() { ++deferring; }
		~MipmapsOnFirstDraw() { --deferring; }
		MipmapsOnFirstDraw(const MipmapsOnFirstDraw&) = delete;
		MipmapsOnFirstDraw& operator=(const MipmapsOnFirstDraw&) = delete;
	};

	/// The upload format for a channel count: GL_RED, GL_RG, GL_RGB or GL_RGBA; anything
	/// outside 1 to 4 throws "Invalid number of image channels".
	static GLenum formatFor(int channels);
	/// How a texture of the channel count is sampled: one channel as grey (g, g, g, 1), two as
	/// grey and alpha (g, g, g, a), three and four as they are.
	static const GLint* swizzleFor(int channels);
	/// Images wider or taller than this are refused when loaded: larger than many GPUs take,
	/// and far larger than any picture this engine's games draw.
	static constexpr int maxImageSide = 8192;

	std::string src;
	int width = 0;
	int height = 0;
	int numChannels = 0;
	int numPixels = 0;
	int numBytes = 0;
	GLuint textureId = 0;
	/// Keep the decoded pixels after upload (needed to read or save them later).
	bool storeData;
	/// Pixels, rows top first, channels interleaved, one byte each.
	unsigned char* data = nullptr;
	bool useMipmaps;

	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

protected:
	/// The format GL stores the pixels in: by default the upload format, leaving the size of
	/// each component to GL.
	virtual GLint storageFormat() const;

private:
	/// Uploads with the pixel rows packed, whatever the row length, and builds mipmaps.
	void upload(bool allocate);

	static inline int deferring = 0;
	/// Made while a `MipmapsOnFirstDraw` lived.
	const bool mipmapsOnFirstDraw = deferring > 0;
	/// Uploaded without the mipmaps it wants; the next `prepareForDrawing` builds them.
	bool mipmapsPending = false;

	LiveCounter<&LiveCounts::textures> liveCounter;
};
