/*
 * Exercises the texture kinds built on Texture: nine-sliced images cut into nine Patch textures by
 * marks in row 0 and column 0, Patch copies of a source rectangle, ProgrammaticTexture filled from
 * memory, FBOTexture copied from a frame buffer's colour attachment, TextureSampler built from
 * JSON definition text, and saving decoded pixels as TGA. The helpers build images whose red and
 * green bytes are each pixel's own x and y, so a pixel read back from GL tells where it came from.
 * GL tests run in a fresh working directory with the log captured: files are written there,
 * loaded, then read back from GL.
 */
#include "render/FBOTexture.h"
#include "render/FrameBufferInterface.h"
#include "render/Patch.h"
#include "render/ProgrammaticTexture.h"
#include "render/TextureSampler.h"
#include "render/Texture_NineSliced.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
/// An RGBA image whose pixel (x, y) is (x, y, 100, alpha), rows top first; the alpha of
/// the listed mark positions in row 0 and column 0 is 255, every other alpha 128.
std::vector<unsigned char> markedImage(int width, int height, std::vector<int> xMarks, std::vector<int> yMarks) {
	// The buffer is packed RGBA with no row padding, and pixel (x, y) starts at byte (y * width +
	// x) * 4, so in a 6-wide image pixel (2, 1) starts at byte 32.
	std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
			// Red and green hold the coordinates themselves and would wrap past 255; the tests
			// keep sizes far smaller, so read-back bytes equal positions.
			p[0] = static_cast<unsigned char>(x);
			p[1] = static_cast<unsigned char>(y);
			p[2] = 100;
			// Unmarked alpha is 128, not full, so only the positions set below count as marks.
			p[3] = 128;
		}
	}
	for (int x : xMarks) {
		// x marks lie in row 0, so byte x * 4 + 3 is that pixel's alpha; a mark at x = 3 sets byte
		// 15.
		pixels[static_cast<std::size_t>(x * 4 + 3)] = 255;
	}
	for (int y : yMarks) {
		// y marks lie in column 0, where row y starts at byte y * width * 4; in a 6-wide image a
		// mark at y = 3 sets byte 75.
		pixels[static_cast<std::size_t>(y * width * 4 + 3)] = 255;
	}
	return pixels;
}

void writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
	// The row stride of width * 4 tells the encoder that the rows are packed; stbi_write_png
	// returns 0 when it cannot write the file.
	ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

/// Level 0 of a GL texture as packed RGBA rows.
std::vector<unsigned char> readBack(GLuint texture, int width, int height) {
	// At least one byte, so data() points at storage even for a zero-sized texture.
	std::vector<unsigned char> pixels(static_cast<std::size_t>(std::max(width * height * 4, 1)));
	glBindTexture(GL_TEXTURE_2D, texture);
	// Pack alignment 1 reads rows without padding; afterwards it is set back to the GL default of
	// 4, so later reads see the usual state.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return pixels;
}

GLint levelWidth(GLuint texture) {
	glBindTexture(GL_TEXTURE_2D, texture);
	// Starts at -1, so a query that writes nothing can be told apart from a real width of 0, which
	// an empty level reports.
	GLint width = -1;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
	return width;
}

unsigned char* mallocCopy(const std::vector<unsigned char>& bytes) {
	// Whoever receives the malloc'd buffer owns it; below it goes straight to
	// ProgrammaticTexture::setData.
	auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
	std::memcpy(copy, bytes.data(), bytes.size());
	return copy;
}
} // namespace

// The expected values, read as left, right, top, bottom, spell out the rules. A run of marks gives
// a middle from its first mark to one past its last (3, 4, 5 gives 3 and 6). Marks at 0 to 2 and
// at the last position are ignored, and only the first run counts. No usable mark gives 2 to size
// minus 1 (9 wide gives 8). Images 3 or fewer columns wide are not scanned and give 2 and 2.
TEST(NineSliceMarks, ScanFindsTheStretchableMiddle) {
	struct Case {
		const char* name;
		int width, height;
		std::vector<int> xMarks, yMarks;
		Texture_NineSliced::Slices expected;
	};
	const Case cases[] = {
	    {"6x6 marked at 3", 6, 6, {3}, {3}, {3, 4, 3, 4}},
	    {"5x5 marked at 2 looks unmarked", 5, 5, {2}, {2}, {2, 4, 2, 4}},
	    {"no marks", 4, 4, {}, {}, {2, 3, 2, 3}},
	    {"no marks, not square", 9, 5, {}, {}, {2, 8, 2, 4}},
	    {"a run of marks", 10, 10, {3, 4, 5}, {4, 5}, {3, 6, 4, 6}},
	    {"mark at 2 then a run", 10, 10, {2, 3, 4}, {}, {3, 5, 2, 9}},
	    {"a second run is ignored", 12, 6, {3, 7, 8}, {}, {3, 4, 2, 5}},
	    {"marks in the corners do not count", 6, 6, {0, 1, 5}, {0, 1, 5}, {2, 5, 2, 5}},
	    {"width 3 does not scan", 3, 8, {2}, {3}, {2, 2, 3, 4}},
	    {"width 1 does not scan", 1, 1, {}, {}, {2, 2, 2, 2}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const auto pixels = markedImage(c.width, c.height, c.xMarks, c.yMarks);
		// The last argument is the channel count, which sets the byte stride between pixels and so
		// where the tested last channel lies.
		const auto slices = Texture_NineSliced::findSlices(pixels.data(), c.width, c.height, 4);
		EXPECT_EQ(slices.left, c.expected.left);
		EXPECT_EQ(slices.right, c.expected.right);
		EXPECT_EQ(slices.top, c.expected.top);
		EXPECT_EQ(slices.bottom, c.expected.bottom);
	}
}

TEST(NineSliceMarks, TheMarkIsTheLastChannel) {
	// Grey + alpha: a full grey value is not a mark, a full alpha is.
	const unsigned char greyAlpha[] = {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
	const auto slices = Texture_NineSliced::findSlices(greyAlpha, 6, 1, 2);
	EXPECT_EQ(slices.left, 3);
	EXPECT_EQ(slices.right, 4);

	const unsigned char grey[] = {0, 0, 0, 255, 0, 0};
	// With a single channel the grey byte is also the last channel, so a value of 255 counts as a
	// mark.
	EXPECT_EQ(Texture_NineSliced::findSlices(grey, 6, 1, 1).left, 3);
}

// Each test gets its own working directory for image files through dir, and quiet keeps log output
// captured so tests can check it.
class TextureKinds : public GlTest {
protected:
	TempWorkDir dir;
	LogCapture quiet;
};

TEST_F(TextureKinds, NineSlicedImageIsCutIntoNinePatches) {
	writePng("nine.png", 6, 6, markedImage(6, 6, {3}, {3}));
	Texture_NineSliced texture("nine.png", false, false);
	texture.load();
	ASSERT_TRUE(texture.loaded);
	ASSERT_NE(texture.data, nullptr) << "keeps its pixels for the patches";

	// Columns [1, 3), [3, 4), [4, 6); rows the same.
	const int x0[] = {1, 3, 4};
	const int widths[] = {2, 1, 2};
	// Patch k covers column k % 3 and row k / 3. For example, k = 5 is columns [4, 6) by rows [3,
	// 4): width 2, height 1, first pixel (4, 3).
	for (int k = 0; k < 9; ++k) {
		SCOPED_TRACE(k);
		const Patch& patch = *texture.patches[static_cast<std::size_t>(k)];
		ASSERT_TRUE(patch.loaded);
		EXPECT_EQ(patch.data, nullptr) << "patches keep no pixels";
		EXPECT_EQ(patch.width, widths[k % 3]);
		EXPECT_EQ(patch.height, widths[k / 3]);
		EXPECT_EQ(patch.numChannels, 4);
		const auto pixels = readBack(patch.textureId, patch.width, patch.height);
		// The patch's first pixel is the source pixel at its top-left corner.
		EXPECT_EQ(pixels[0], x0[k % 3]);
		EXPECT_EQ(pixels[1], x0[k / 3]);
		EXPECT_EQ(pixels[2], 100);
	}

	// Unloading the nine-sliced texture unloads every patch and frees their GL names. Loading
	// again rebuilds them, as patch 8, the bottom-right 2 by 2, shows.
	texture.unload();
	for (const Patch* patch : texture.patches) {
		EXPECT_FALSE(patch->loaded);
		EXPECT_EQ(patch->textureId, 0u);
	}
	texture.load();
	EXPECT_EQ(texture.patches[8]->width, 2);
	EXPECT_NE(texture.patches[8]->textureId, 0u);
}

TEST_F(TextureKinds, NineSlicedImagesTooSmallForMarksGiveEmptyPatches) {
	// A 1 by 2 image leaves no column beside column 0. The expected patches still count as loaded
	// and never have a negative size; patch 0 is 0 wide and 1 tall.
	writePng("tiny.png", 1, 2, markedImage(1, 2, {}, {}));
	Texture_NineSliced texture("tiny.png", false, false);
	texture.load();
	ASSERT_TRUE(texture.loaded);
	for (const Patch* patch : texture.patches) {
		EXPECT_TRUE(patch->loaded);
		EXPECT_GE(patch->width, 0);
		EXPECT_GE(patch->height, 0);
	}
	EXPECT_EQ(texture.patches[0]->width, 0);
	EXPECT_EQ(texture.patches[0]->height, 1);
}

TEST_F(TextureKinds, UndecodableNineSlicedImageStopsNamingTheFile) {
	// While it is alive, StopOnError makes a logged error throw EngineStop, so loading ends in an
	// exception whose text must name the file; the inner LogCapture keeps the error off the
	// output.
	LogCapture log;
	StopOnError stop;
	// Text that no decoder recognises, under a .png name.
	dir.write("broken.png", "not an image");
	Texture_NineSliced texture("broken.png", false, false);
	try {
		texture.load();
		FAIL() << "expected a stop";
	} catch (const EngineStop& error) {
		EXPECT_NE(std::string(error.what()).find("broken.png"), std::string::npos) << error.what();
	}
	EXPECT_FALSE(texture.loaded);
}

TEST_F(TextureKinds, PatchCopiesItsRectangle) {
	writePng("source.png", 8, 4, markedImage(8, 4, {}, {}));
	// The source keeps no pixels, so the patch decodes them for its copy.
	Texture source("source.png", false, false, false);
	// The rectangle is half-open, so x [5, 8) by y [1, 3) gives 3 by 2 pixels, and 3 * 2 * 4 = 24
	// bytes.
	Patch patch(&source);
	patch.x0 = 5;
	patch.x1 = 8;
	patch.y0 = 1;
	patch.y1 = 3;
	patch.load();
	EXPECT_EQ(source.data, nullptr) << "the source's pixels are released again";
	ASSERT_TRUE(patch.loaded);
	EXPECT_EQ(patch.width, 3);
	EXPECT_EQ(patch.height, 2);
	EXPECT_EQ(patch.numBytes, 24);
	const auto pixels = readBack(patch.textureId, 3, 2);
	for (int y = 0; y < 2; ++y) {
		for (int x = 0; x < 3; ++x) {
			SCOPED_TRACE(testing::Message() << x << "," << y);
			// Source red is the x coordinate and green the y, so patch pixel (x, y) must read (5 +
			// x, 1 + y); for example, (2, 1) reads (7, 2).
			EXPECT_EQ(pixels[static_cast<std::size_t>((y * 3 + x) * 4)], 5 + x);
			EXPECT_EQ(pixels[static_cast<std::size_t>((y * 3 + x) * 4 + 1)], 1 + y);
		}
	}
}

TEST_F(TextureKinds, PatchOfZeroWidthUploadsAnEmptyTexture) {
	writePng("source.png", 4, 4, markedImage(4, 4, {}, {}));
	// This source keeps its decoded pixels after load, unlike the one in the previous test.
	Texture source("source.png", true, false, false);
	source.load();
	Patch patch(&source);
	// x0 equal to x1 is an empty but accepted range: the patch still gets a GL name, and its level
	// 0 is 0 wide.
	patch.x0 = patch.x1 = 2;
	patch.y0 = 0;
	patch.y1 = 4;
	patch.load();
	EXPECT_TRUE(patch.loaded);
	EXPECT_EQ(patch.width, 0);
	EXPECT_EQ(patch.numBytes, 0);
	EXPECT_NE(patch.textureId, 0u);
	EXPECT_EQ(levelWidth(patch.textureId), 0);
}

TEST_F(TextureKinds, PatchOutsideItsSourceThrows) {
	writePng("source.png", 4, 4, markedImage(4, 4, {}, {}));
	Texture source("source.png", true, false, false);
	source.load();
	struct Case {
		int x0, x1, y0, y1;
	};
	// In order: x1 past the width of 4, a negative x0, x0 after x1, and y1 past the height of 4.
	// Each must throw std::out_of_range and leave the patch not loaded.
	const Case cases[] = {{0, 5, 0, 1}, {-1, 1, 0, 1}, {3, 2, 0, 1}, {0, 1, 2, 5}};
	for (const Case& c : cases) {
		// A new patch for each case, so nothing from an earlier failed load carries over.
		Patch patch(&source);
		patch.x0 = c.x0;
		patch.x1 = c.x1;
		patch.y0 = c.y0;
		patch.y1 = c.y1;
		EXPECT_THROW(patch.load(), std::out_of_range);
		EXPECT_FALSE(patch.loaded);
	}
}

TEST_F(TextureKinds, ProgrammaticTextureUploadsWhatItIsGiven) {
	// Allocated on the heap because decrementAndDelete, not the end of scope, releases it at the
	// end of the test.
	auto* texture = new ProgrammaticTexture(false);
	EXPECT_TRUE(texture->storeData);
	EXPECT_TRUE(texture->autoRelease);
	EXPECT_EQ(texture->src, "");
	// The size fields are set by hand to agree with the buffer: 2 by 1 pixels of 4 channels is 8
	// bytes.
	texture->width = 2;
	texture->height = 1;
	texture->numChannels = 4;
	texture->numPixels = 2;
	texture->numBytes = 8;
	// setData uploads at once, so the texture counts as loaded without a load() call.
	texture->setData(mallocCopy({1, 2, 3, 4, 5, 6, 7, 8}));
	ASSERT_TRUE(texture->loaded);
	EXPECT_EQ(readBack(texture->textureId, 2, 1), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));

	// New pixels replace the old ones, which the texture releases.
	texture->setData(mallocCopy({9, 9, 9, 9, 0, 0, 0, 0}));
	EXPECT_EQ(readBack(texture->textureId, 2, 1), (std::vector<unsigned char>{9, 9, 9, 9, 0, 0, 0, 0}));
	EXPECT_NE(texture->data, nullptr);

	// Loading reads no file.
	texture->unload();
	texture->load();
	EXPECT_TRUE(texture->loaded);
	texture->decrementAndDelete();
}

TEST_F(TextureKinds, AProgrammaticTextureWithABadChannelCountTakesNoGlName) {
	// Loaded before any pixels were set (0 channels), or given a count GL has no format for.
	for (const int channels : {0, 5}) {
		SCOPED_TRACE(channels);
		// A stack object. load must throw std::runtime_error, and textureId must still be 0
		// afterwards.
		ProgrammaticTexture texture(false);
		texture.width = 1;
		texture.height = 1;
		texture.numChannels = channels;
		EXPECT_THROW(texture.load(), std::runtime_error);
		EXPECT_EQ(texture.textureId, 0u) << "a name nothing would delete";
		EXPECT_FALSE(texture.loaded);
	}
}

TEST_F(TextureKinds, FboTextureCopiesTheColourAttachment) {
	// A single RGBA colour attachment, 4 wide and 2 high.
	FrameBufferInterface* frameBuffer = new FrameBufferInterface(
	    {{FrameBufferChannel::TEXTURE, GL_RGBA, 4, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA}}, 4, 2, true);
	// fill clears the whole attachment to (red, 0, 1, 1). It binds the frame buffer and sets the
	// viewport to its current size so a resized buffer is fully covered. It then pops the buffer
	// so later drawing returns to the previous target.
	const auto fill = [frameBuffer](float red) {
		frameBuffer->bindFrameBuffer();
		glViewport(0, 0, static_cast<GLsizei>(frameBuffer->width), static_cast<GLsizei>(frameBuffer->height));
		glClearColor(red, 0, 1, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		FrameBufferInterface::popFrameBuffer();
	};
	fill(1);

	// The constructor copies at once: there is no load() call, and mipmaps are off.
	auto* texture = new FBOTexture(frameBuffer);
	EXPECT_FALSE(texture->useMipmaps);
	ASSERT_TRUE(texture->loaded);
	EXPECT_EQ(texture->width, 4);
	EXPECT_EQ(texture->height, 2);
	EXPECT_EQ(texture->numChannels, 4);
	// 4 * 2 pixels * 4 channels = 32 bytes.
	EXPECT_EQ(texture->numBytes, 32);
	EXPECT_NE(texture->textureId, frameBuffer->frameBufferChannels[0].id) << "a copy, not the attachment";
	auto pixels = readBack(texture->textureId, 4, 2);
	// fill(1) paints magenta, so red and blue both read 255.
	EXPECT_EQ(pixels[0], 255);
	EXPECT_EQ(pixels[2], 255);

	// A refresh takes the attachment as it is now, at its current size.
	frameBuffer->width = 3;
	// Unloading and loading remakes the attachment at the new width. fill(0) then paints it blue,
	// so after refresh red must read 0 and GL must report level 0 as 3 wide.
	frameBuffer->unload();
	frameBuffer->load();
	fill(0);
	texture->refresh();
	EXPECT_EQ(texture->width, 3);
	pixels = readBack(texture->textureId, 3, 2);
	EXPECT_EQ(pixels[0], 0);
	EXPECT_EQ(pixels[2], 255);
	EXPECT_EQ(levelWidth(texture->textureId), 3);

	// The copy is released before the frame buffer it was taken from.
	texture->decrementAndDelete();
	frameBuffer->decrementAndDelete();
}

TEST(TextureSamplerDefinition, ReadsTheDefinitionAndItsDefaults) {
	struct Case {
		const char* name;
		const char* path;
		const char* text;
		float u, v, w, h;
		const char* src;
	};
	const Case cases[] = {
	    {"all members", "assets/textures/ui.def", R"({"u": 1.5, "v": 2, "w": 16, "h": 8, "t": "ui.png"})", 1.5f, 2, 16,
	     8, "assets/textures/ui.png"},
	    {"defaults", "assets/textures/empty.def", "{}", 0, 0, 256, 256,
	     "assets/textures/assets/engine basics/img_tindle.jpg"},
	    {"backslash folder", "assets\\textures\\ui.def", R"({"t": "a.png"})", 0, 0, 256, 256, "assets\\textures/a.png"},
	    {"no folder", "ui.def", R"({"t": "a.png"})", 0, 0, 256, 256, "./a.png"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The path in t is taken relative to the definition's folder and joined with '/':
		// assets/textures/ui.def with t ui.png gives assets/textures/ui.png. A backslash folder is
		// kept as written, and a bare file name gets ./ as its folder. Missing u and v default to
		// 0, w and h to 256, and t to a built-in image path.
		TextureSampler* sampler = TextureSampler::fromDefinition(c.path, c.text);
		ASSERT_NE(sampler, nullptr);
		EXPECT_FLOAT_EQ(sampler->u, c.u);
		EXPECT_FLOAT_EQ(sampler->v, c.v);
		EXPECT_FLOAT_EQ(sampler->width, c.w);
		EXPECT_FLOAT_EQ(sampler->height, c.h);
		EXPECT_EQ(sampler->texture->src, c.src);
		// The sampler's texture keeps its pixels, is reference counted with the sampler holding
		// its one reference, and uses mipmaps. Nothing is loaded until load().
		EXPECT_TRUE(sampler->texture->storeData);
		EXPECT_TRUE(sampler->texture->autoRelease);
		EXPECT_TRUE(sampler->texture->useMipmaps);
		EXPECT_EQ(sampler->texture->referenceCount, 1);
		EXPECT_FALSE(sampler->loaded);
		sampler->decrementAndDelete();
	}
}

TEST(TextureSamplerDefinition, TextThatDoesNotParseGivesNoSampler) {
	LogCapture log;
	// Brackets nested 5000 deep, which must be refused like the other texts.
	const std::string tooDeep = std::string(5000, '[') + std::string(5000, ']');
	// In order: empty text, an unclosed object, an array, a number, u as a string, t as a number,
	// and the deep nesting. Each must give nullptr.
	for (const std::string& text : {std::string(), std::string("{"), std::string("[1, 2]"), std::string("3"),
	                                std::string(R"({"u": "left"})"), std::string(R"({"t": 4})"), tooDeep}) {
		// Only the first 20 characters go into the trace, which keeps the 10000-character text out
		// of failure messages.
		SCOPED_TRACE(text.substr(0, 20));
		EXPECT_EQ(TextureSampler::fromDefinition("assets/textures/x.def", text), nullptr);
	}
	// Every refusal is silent: nothing reaches the log.
	EXPECT_TRUE(log.messages.empty());
}

TEST_F(TextureKinds, SamplerLoadsAndReleasesItsTexture) {
	writePng("img.png", 2, 2, markedImage(2, 2, {}, {}));
	// The definition's folder is ., so t resolves to ./img.png, the file just written in the
	// working directory.
	TextureSampler* sampler = TextureSampler::fromDefinition("./img.def", R"({"t": "img.png", "w": 2, "h": 2})");
	ASSERT_NE(sampler, nullptr);
	// Loading the sampler loads its texture, and unloading it unloads the texture.
	sampler->load();
	EXPECT_TRUE(sampler->loaded);
	EXPECT_TRUE(sampler->texture->loaded);
	EXPECT_EQ(sampler->texture->width, 2);
	sampler->unload();
	EXPECT_FALSE(sampler->texture->loaded);
	// Dropping the sampler drops the last reference on the texture; the sanitizers
	// report it if either outlives this.
	sampler->decrementAndDelete();
}

TEST_F(TextureKinds, SavedDecodedImageIsUprightTga) {
	// As the logged path shows, saveImageData writes under data/images, so that folder has to
	// exist first.
	std::filesystem::create_directories("data/images");
	// Two rows: the top one red, the bottom one blue.
	writePng("rows.png", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
	Texture texture("rows.png", true, false, false);
	texture.load();
	texture.saveImageData("shot.tga", false);
	EXPECT_TRUE(quiet.contains("Texture \"data/images/shot.tga\" saved"));

	const std::string file = dir.read("data/images/shot.tga");
	// An 18-byte header, then 1 * 2 pixels * 4 bytes, 26 bytes in all, with nothing after the
	// pixels.
	ASSERT_EQ(file.size(), 18u + 8u);
	// Lower-left origin, so the bottom row (blue) comes first; bytes B, G, R, A.
	const std::string expected{'\xff', '\0', '\0', '\xff', '\0', '\0', '\xff', '\xff'};
	EXPECT_EQ(file.substr(18), expected);
}

TEST_F(TextureKinds, FailedSaveStopsNamingTheFile) {
	// This fresh working directory has no data/images folder, so the write fails, and StopOnError
	// turns the logged failure into an EngineStop with exactly this text.
	StopOnError stop;
	writePng("rows.png", 1, 1, {1, 2, 3, 4});
	Texture texture("rows.png", true, false, false);
	texture.load();
	try {
		texture.saveImageData("shot.tga", true);
		FAIL() << "there is no data/images folder";
	} catch (const EngineStop& error) {
		EXPECT_STREQ(error.what(), "Texture \"data/images/shot.tga\" not saved");
	}
}
