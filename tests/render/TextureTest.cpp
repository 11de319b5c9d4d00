/*
 * Checks Texture's file path from decode to GL. load decodes an image, records its size and
 * channel count, and uploads it with the GL format formatFor picks for that count, keeping the
 * pixels only when asked. unload frees the GL name, refresh re-sends edited pixels into it, and
 * reference counting deletes the object at its last release. Decode failures are checked both
 * ways: with StopOnError they throw EngineStop naming the file; without it they are logged and the
 * texture stays empty with zero size.
 */
#include "RenderTarget.h"
#include "render/Texture.h"
#include "support/GlContext.h"
#include "support/JpegStreams.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

/// Pixel bytes whose values encode position and channel, so misplaced rows or channels show.
std::vector<unsigned char> patternPixels(int width, int height, int channels) {
	std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * channels));
	for (std::size_t i = 0; i < pixels.size(); ++i) {
		// 7 + 13 * i wraps modulo 256, and 13 is odd, so any 256 bytes in a row all differ: byte 0
		// is 7, byte 1 is 20, and byte 20 wraps to 11.
		pixels[i] = static_cast<unsigned char>(7 + i * 13);
	}
	return pixels;
}

/// Level-0 pixels of the bound texture, rows packed.
std::vector<unsigned char> readBack(const Texture& texture, int level = 0) {
	glBindTexture(GL_TEXTURE_2D, texture.textureId);
	GLint w = 0;
	GLint h = 0;
	// The size comes from GL's own level, not from the texture's fields, so an upload of the wrong
	// size shows up as a length mismatch.
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
	std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * texture.numChannels));
	// Alignment 1 is needed because a 5-wide row of 1 or 3 channels is 5 or 15 bytes. The default
	// alignment of 4 would pad these to 8 or 16 and misplace every later row. The default is
	// restored afterwards.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, level, Texture::formatFor(texture.numChannels), GL_UNSIGNED_BYTE, pixels.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return pixels;
}

std::array<GLint, 4> channelBits(const Texture& texture) {
	glBindTexture(GL_TEXTURE_2D, texture.textureId);
	// GL reports 0 bits for a component the format lacks, as the 1- to 3-channel cases expect.
	std::array<GLint, 4> bits{};
	const GLenum queries[] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE};
	for (int i = 0; i < 4; ++i) {
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, queries[i], &bits[static_cast<std::size_t>(i)]);
	}
	return bits;
}

/// The process's peak resident memory so far.
long peakMemoryKiB() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	// On Linux ru_maxrss is in kilobytes and only grows, so the difference of two readings is
	// growth past the earlier peak.
	return usage.ru_maxrss;
}

class TextureTest : public GlTest {
protected:
	TempWorkDir dir;
};

} // namespace

TEST_F(TextureTest, DecodesAndUploadsEveryChannelCountWithItsFormat) {
	struct Case {
		int channels;
		GLenum format;
		std::array<GLint, 4> bits;
	};
	// Width 5 makes 1- and 3-channel rows a length that is not a multiple of 4 bytes.
	const Case cases[] = {
	    {1, GL_RED, {8, 0, 0, 0}},
	    {2, GL_RG, {8, 8, 0, 0}},
	    {3, GL_RGB, {8, 8, 8, 0}},
	    {4, GL_RGBA, {8, 8, 8, 8}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.channels);
		const std::string file = "image" + std::to_string(c.channels) + ".png";
		const auto pixels = patternPixels(5, 3, c.channels);
		writeImage(file, 5, 3, c.channels, pixels);

		// The first flag keeps the decoded pixels, so data can be compared with the written bytes
		// as well as with what GL holds.
		Texture texture(file, true, false, false);
		EXPECT_EQ(texture.name, "Texture " + file);
		texture.load();
		ASSERT_TRUE(texture.loaded);
		EXPECT_NE(texture.textureId, 0u);
		EXPECT_EQ(texture.width, 5);
		EXPECT_EQ(texture.height, 3);
		EXPECT_EQ(texture.numChannels, c.channels);
		EXPECT_EQ(texture.numPixels, 15);
		// 15 pixels times the channel count, for example 45 bytes for RGB.
		EXPECT_EQ(texture.numBytes, 15 * c.channels);
		EXPECT_EQ(Texture::formatFor(c.channels), c.format);
		EXPECT_EQ(channelBits(texture), c.bits);
		EXPECT_EQ(readBack(texture), pixels);
		EXPECT_EQ(std::vector<unsigned char>(texture.data, texture.data + texture.numBytes), pixels);
	}
	// None of the four uploads or the queries raised a GL error.
	EXPECT_TRUE(noGlError());
}

TEST_F(TextureTest, ChannelCountsOutsideOneToFourAreRejected) {
	writeImage("grey.png", 2, 2, 1, patternPixels(2, 2, 1));
	Texture texture("grey.png", true, false, false);
	texture.load();
	for (int channels : {0, 5}) {
		// A count that has no GL format; both bufferData and refresh must throw
		// std::runtime_error.
		texture.numChannels = channels;
		try {
			texture.bufferData();
			ADD_FAILURE() << "bufferData accepted " << channels << " channels";
		} catch (const std::runtime_error& e) {
			EXPECT_STREQ(e.what(), "Invalid number of image channels");
		}
		EXPECT_THROW(texture.refresh(), std::runtime_error);
	}
	// Set back to the decoded count, so the texture is destroyed with the count its pixels really
	// have.
	texture.numChannels = 1;
}

TEST_F(TextureTest, WithoutStoreDataThePixelsAreDroppedAndDecodedAgainAtTheNextLoad) {
	const auto first = patternPixels(4, 4, 4);
	writeImage("swap.png", 4, 4, 4, first);
	Texture texture("swap.png", false, false, false);
	// Without stored pixels, data is null after load, so the next load has to decode the file
	// again; the rewritten bytes of 200 prove that it did.
	texture.load();
	EXPECT_EQ(texture.data, nullptr);
	EXPECT_EQ(readBack(texture), first);

	std::vector<unsigned char> second(first.size(), 200);
	writeImage("swap.png", 4, 4, 4, second);
	{
		LogCapture log;
		texture.unload();
		EXPECT_TRUE(log.contains("Unloading texture: swap.png"));
	}
	EXPECT_EQ(texture.textureId, 0u);
	EXPECT_FALSE(texture.loaded);
	texture.load();
	EXPECT_EQ(readBack(texture), second);
}

TEST_F(TextureTest, StoredPixelsSurviveUnloadAndAreUploadedAgainWithoutTheFile) {
	const auto pixels = patternPixels(4, 2, 3);
	writeImage("kept.png", 4, 2, 3, pixels);
	Texture texture("kept.png", true, false, false);
	texture.load();
	texture.unload();
	ASSERT_NE(texture.data, nullptr);
	// With the file gone, only the stored pixels can supply the upload.
	std::filesystem::remove("kept.png");
	texture.load();
	EXPECT_TRUE(texture.loaded);
	EXPECT_EQ(readBack(texture), pixels);
}

TEST_F(TextureTest, RefreshSendsChangedPixelsIntoTheExistingStorage) {
	writeImage("edit.png", 2, 2, 4, patternPixels(2, 2, 4));
	Texture texture("edit.png", true, false, false);
	texture.load();
	// refresh keeps the GL name and re-sends the edited data into it: 2 * 2 * 4 = 16 bytes of 99.
	const GLuint id = texture.textureId;
	std::fill(texture.data, texture.data + texture.numBytes, 99);
	texture.refresh();
	EXPECT_EQ(texture.textureId, id);
	EXPECT_EQ(readBack(texture), std::vector<unsigned char>(16, 99));
}

TEST_F(TextureTest, MipmapsAreBuiltOnlyWhenAsked) {
	writeImage("mip.png", 8, 4, 4, patternPixels(8, 4, 4));
	for (bool mipmaps : {false, true}) {
		SCOPED_TRACE(mipmaps);
		Texture texture("mip.png", false, false, mipmaps);
		texture.load();
		glBindTexture(GL_TEXTURE_2D, texture.textureId);
		GLint smallestWidth = -1;
		// 8 by 4 halves to 4 by 2, then 2 by 1, then 1 by 1 at level 3. Without mipmaps, level 3
		// is undefined and reports width 0.
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &smallestWidth);
		EXPECT_EQ(smallestWidth, mipmaps ? 1 : 0);
	}
}

TEST_F(TextureTest, AnImageThatCannotBeDecodedStopsNamingTheFile) {
	writeImage("whole.png", 8, 8, 4, patternPixels(8, 8, 4));
	const std::string whole = dir.read("whole.png");
	// The first half of a valid PNG.
	dir.write("truncated.png", whole.substr(0, whole.size() / 2));
	dir.write("notes.png", "these are not the pixels you are looking for");
	dir.write("empty.png", "");
	// A header the decoder accepts without rows, and one declaring a picture of gigabytes.
	dir.write("no-rows.ppm", std::string("P6\n55\n\xff\0\0\0\0\x9d", 12));
	dir.write("huge.pgm", "P5 94 9292423 2\n\x85\xff");
	dir.write("wide.pgm", "P5 8193 1 255\n" + std::string(8193, '\x80'));
	// A scan using a table the stream never defines made the decoder abort.
	dir.write("undefined-table.jpg", withScanTables(encodeJpeg(16, 16), 0, 2));
	// A directory with an image name; missing.png is never written at all.
	std::filesystem::create_directory("folder.png");

	for (const std::string file : {"missing.png", "truncated.png", "notes.png", "empty.png", "no-rows.ppm", "huge.pgm",
	                               "wide.pgm", "undefined-table.jpg", "folder.png"}) {
		// Each file is tried twice. First, with StopOnError, loading must throw with a message
		// that starts with the file's prefix (rfind at 0 is a starts-with test). Then it is tried
		// without StopOnError.
		SCOPED_TRACE(file);
		{
			StopOnError stop;
			LogCapture log;
			Texture texture(file, false, false, false);
			try {
				texture.load();
				ADD_FAILURE() << "loading did not stop";
			} catch (const EngineStop& e) {
				EXPECT_EQ(std::string(e.what()).rfind("Texture \"" + file + "\" could not be decoded: ", 0), 0u)
				    << e.what();
			}
			EXPECT_FALSE(texture.loaded);
		}
		// Where the program is allowed to go on, it goes on without a texture of garbage size.
		LogCapture log;
		Texture texture(file, false, false, false);
		texture.load();
		// An error line starting with the file's prefix is logged, and every field a bad header
		// could have set stays 0.
		EXPECT_TRUE(log.containsPrefix(Log::Level::Error, "Texture \"" + file + "\""));
		EXPECT_FALSE(texture.loaded);
		EXPECT_EQ(texture.textureId, 0u);
		EXPECT_EQ(texture.data, nullptr);
		EXPECT_EQ(texture.width, 0);
		EXPECT_EQ(texture.height, 0);
		EXPECT_EQ(texture.numChannels, 0);
	}
}

// Files cut short by an interrupted copy, and a kind of JPEG the decoder lacks, are named for
// what they are, not in the decoder's words ("outofdata", "expected marker", "unknown marker",
// or nothing at all).
TEST_F(TextureTest, ARefusalSaysWhatIsWrongWithTheFile) {
	writeImage("whole.png", 8, 8, 4, patternPixels(8, 8, 4));
	const std::string png = dir.read("whole.png");
	const std::string jpeg = encodeJpeg(16, 16);
	const std::string cutShort = "the file is cut short";
	// A whole stream whose frame header names the lossless process.
	std::string losslessJpeg = jpeg;
	// The byte after the first FF C0 marker, the baseline frame header in the JPEG standard, is
	// rewritten to C3, the lossless frame marker.
	losslessJpeg[losslessJpeg.find("\xFF\xC0") + 1] = '\xC3';
	struct Case {
		const char* file;
		std::string bytes;
		std::string reason;
	};
	const Case cases[] = {
	    {"in-header.png", png.substr(0, 20), cutShort},
	    {"in-pixels.png", png.substr(0, png.size() / 2), cutShort},
	    {"before-end.png", png.substr(0, png.size() - 12), cutShort},
	    {"in-scan.jpg", jpeg.substr(0, jpeg.size() / 2), cutShort},
	    {"before-end.jpg", jpeg.substr(0, jpeg.size() - 2), cutShort},
	    {"in-header.jpg", jpeg.substr(0, 30), cutShort},
	    {"arithmetic.jpg", dir.read(std::string(NIMBREL_SOURCE_DIR) + "/tests/files/arithmetic.jpg"),
	     "arithmetic-coded JPEG is not supported"},
	    {"lossless.jpg", losslessJpeg, "lossless JPEG is not supported"},
	    {"notes.png", "these are not the pixels you are looking for", "unknown image type"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		dir.write(c.file, c.bytes);
		LogCapture log;
		Texture texture(c.file, false, false, false);
		texture.load();
		// Exactly one error line: the file's prefix plus the reason, with no decoder message
		// before or after it.
		EXPECT_EQ(log.at(Log::Level::Error), std::vector<std::string>{"Texture \"" + std::string(c.file) +
		                                                              "\" could not be decoded: " + c.reason});
	}
}

TEST_F(TextureTest, AMultiGigabyteFileIsRefusedFromItsHeaderWithoutBeingRead) {
	// 2 GiB that take no disk (a sparse file): a header declaring a picture far too large, then
	// nothing. Held whole, it would raise the peak memory by gigabytes.
	dir.write("huge.pgm", "P5 100000 100000 255\n");
	// The file grows to 2 << 30 = 2147483648 bytes, all after the short header.
	std::filesystem::resize_file("huge.pgm", std::uintmax_t{2} << 30);
	const long peakBefore = peakMemoryKiB();
	StopOnError stop;
	LogCapture log;
	Texture texture("huge.pgm", false, false, false);
	EXPECT_THROW(texture.load(), EngineStop);
	EXPECT_TRUE(log.containsPrefix(Log::Level::Error, "Texture \"huge.pgm\" could not be decoded: "));
	// 64 << 10 KiB is 64 MiB, far below the 2 GiB that reading the whole file would cost.
	EXPECT_LT(peakMemoryKiB() - peakBefore, 64 << 10);
}

TEST_F(TextureTest, ACountedTextureDeletesItselfAtTheLastRelease) {
	writeImage("shared.png", 2, 2, 4, patternPixels(2, 2, 4));
	// The second flag makes the object delete itself when its count runs out.
	auto* texture = new Texture("shared.png", true, true, false);
	texture->load();
	const GLuint id = texture->textureId;
	texture->incrementReferenceCount();
	texture->incrementReferenceCount();
	// Two increments, then two decrements. The texture and its GL name survive the first
	// decrement, and the second ends both, so deletion comes only when the count is back where it
	// started.
	texture->decrementAndDelete();
	EXPECT_TRUE(glIsTexture(id));
	// The destructor unloads: the GL name goes with the object (the sanitizers check the pixels).
	texture->decrementAndDelete();
	EXPECT_FALSE(glIsTexture(id));
}
