/*
 * Tests Font and its glyph cache against a real GL context and FreeType, with the system Open Sans
 * and a bitmap-only test font. Font renders a character through its FreeType face into a Glyph.
 * The Glyph holds a GlyphTexture, which keeps packed coverage bytes in memory and uploads them to
 * GL, and a GlyphMesh quad placed by the glyph's bearings. The helpers read pixels back both from
 * GL and from the stored copy, so tests can compare both with a fresh FreeType render. The cases
 * cover caching, size units and window resizing, clamping with warnings, unload and reload, files
 * that are not fonts, and every bitmap layout.
 */
#include "content/Asset.h"
#include "content/AssetFont.h"
#include "core/Engine.h"
#include "support/EngineBasics.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "support/TempWorkDir.h"
#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/GlyphMesh.h"
#include "ui/GlyphTexture.h"

#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Kept as a std::string so expected messages can be built by concatenation, as the clamping test
// does.
const std::string openSans = systemOpenSans;

/// The level-0 pixels of a glyph's texture as GL holds them.
std::vector<unsigned char> uploadedPixels(const GlyphTexture& texture) {
	glBindTexture(GL_TEXTURE_2D, texture.textureId);
	// One byte per pixel, since these textures have a single channel.
	std::vector<unsigned char> pixels(static_cast<std::size_t>(texture.width * texture.height));
	// Pack alignment 1 returns odd-width rows without padding, matching the packed stored copy.
	// Afterwards the alignment goes back to GL's default of 4.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return pixels;
}

std::vector<unsigned char> storedPixels(const GlyphTexture& texture) {
	// The in-memory copy the texture keeps, numBytes long.
	return {texture.data, texture.data + texture.numBytes};
}

/// The quad's corners (x, y), in vertex order.
std::vector<std::pair<float, float>> corners(const GlyphMesh& mesh) {
	std::vector<std::pair<float, float>> result;
	for (const Vertex& v : mesh.vertices) {
		result.emplace_back(v.x, v.y);
	}
	return result;
}

std::vector<std::pair<float, float>> expectedCorners(const Glyph& glyph) {
	const auto l = static_cast<float>(glyph.bitmapLeft);
	const auto t = static_cast<float>(glyph.bitmapTop);
	const auto w = static_cast<float>(glyph.texture->width);
	const auto r = static_cast<float>(glyph.texture->height);
	// The quad starts at the bitmap's left bearing and top and spans its width. It drops by its
	// height (r here), with y growing upward. The corner order is top-left, top-right,
	// bottom-right, bottom-left.
	return {{l, t}, {l + w, t}, {l + w, t - r}, {l, t - r}};
}

/// Resizes the shared test window and waits until GLFW reports the new size.
void resizeWindow(int width, int height) {
	glfwSetWindowSize(vesk::window, width, height);
	// Up to 200 tries 10 ms apart, about two seconds, since the new size may arrive only through
	// later events.
	for (int attempt = 0; attempt < 200; ++attempt) {
		glfwPollEvents();
		int w = 0;
		int h = 0;
		glfwGetWindowSize(vesk::window, &w, &h);
		if (w == width && h == height) {
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	// FAIL returns only from this helper, so the calling test goes on with whatever size the
	// window has.
	FAIL() << "the window did not take the size " << width << " x " << height;
}

using FontTest = GlTest;
} // namespace

TEST_F(FontTest, ACachedCharacterIsRenderedOnlyOnce) {
	Font font(openSans, false, PIXELS, 24.0f);
	Glyph* a = font.getGlyph(u'A');
	ASSERT_NE(a, nullptr);
	Glyph* b = font.getGlyph(u'B');
	EXPECT_NE(a, b);
	EXPECT_EQ(font.getGlyph(u'A'), a);
	// The second request for 'A' came from the cache: the face still holds the render of 'B'.
	EXPECT_EQ(font.face->glyph->glyph_index, FT_Get_Char_Index(font.face, 'B'));
	// Exactly two entries: the repeated 'A' added none.
	EXPECT_EQ(font.glyphs.size(), 2u);
	EXPECT_EQ(a->character, u'A');
	EXPECT_TRUE(a->loaded);
	EXPECT_TRUE(a->texture->loaded);
}

TEST_F(FontTest, AGlyphCopiesTheRenderIntoItsTextureAndPlacesItsQuadOnThePen) {
	for (bool antiAliased : {false, true}) {
		SCOPED_TRACE(antiAliased);
		Font font(openSans, false, PIXELS, 31.0f);
		font.antiAliased = antiAliased;
		// A non-default unpack alignment must survive the upload.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
		Glyph* g = font.getGlyph(u'g');
		GLint alignment = 0;
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
		EXPECT_EQ(alignment, 8);
		// Back to GL's default for the rest of the test.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

		// Render the same character again for reference: the glyph holds a copy of that bitmap.
		ASSERT_EQ(font.loadGlyph(u'g'), 0);
		const FT_GlyphSlot slot = font.face->glyph;
		const FT_Bitmap& bitmap = slot->bitmap;
		ASSERT_GT(bitmap.width, 0u);
		// An odd width shows rows that are not padded to four bytes.
		std::vector<unsigned char> expected;
		for (unsigned int row = 0; row < bitmap.rows; ++row) {
			// Each row starts pitch bytes after the last, but only width bytes of it are coverage.
			// The rest is padding and is left out.
			expected.insert(expected.end(), bitmap.buffer + row * bitmap.pitch,
			                bitmap.buffer + row * bitmap.pitch + bitmap.width);
		}
		EXPECT_EQ(g->texture->width, static_cast<int>(bitmap.width));
		EXPECT_EQ(g->texture->height, static_cast<int>(bitmap.rows));
		EXPECT_EQ(storedPixels(*g->texture), expected);
		// Both the stored copy and what GL received must equal the packed rows.
		EXPECT_EQ(uploadedPixels(*g->texture), expected);
		GLint format = 0;
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
		// A one-channel, 8-bit texture.
		EXPECT_EQ(format, GL_R8);

		EXPECT_EQ(g->bitmapLeft, slot->bitmap_left);
		EXPECT_EQ(g->bitmapTop, slot->bitmap_top);
		EXPECT_EQ(g->advance.x, slot->advance.x);
		EXPECT_EQ(g->metrics.horiAdvance, slot->metrics.horiAdvance);
		EXPECT_EQ(g->metrics.height, slot->metrics.height);
		// A descender: the quad reaches below the baseline.
		EXPECT_LT(g->bitmapTop - g->texture->height, 0);
		// The corners come straight from the bearings and the bitmap size, with no offset or
		// scaling.
		EXPECT_EQ(corners(*g->mesh), expectedCorners(*g));
		// The first corner, at the bitmap's top, takes (0, 0), since the bitmap's first row is its
		// top.
		const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
		for (std::size_t i = 0; i < 4; ++i) {
			EXPECT_EQ(g->mesh->vertices[i].u, uvs[i][0]);
			EXPECT_EQ(g->mesh->vertices[i].v, uvs[i][1]);
		}
		EXPECT_EQ(g->mesh->uvEdgeMode, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
		// Anti-aliased fonts filter linearly; the others sample the nearest texel, so pixel edges
		// stay sharp.
		const GLenum filter = antiAliased ? GL_LINEAR : GL_NEAREST;
		EXPECT_EQ(g->mesh->scaleModeMin, filter);
		EXPECT_EQ(g->mesh->scaleModeMag, filter);
		ASSERT_EQ(g->mesh->textures.size(), 1u);
		EXPECT_EQ(g->mesh->textures[0], g->texture);
		EXPECT_TRUE(noGlError());
	}
}

TEST_F(FontTest, ASpaceHasAnEmptyBitmapAndStillAdvances) {
	Font font(openSans, false, PIXELS, 20.0f);
	Glyph* space = font.getGlyph(u' ');
	ASSERT_NE(space, nullptr);
	// A space has no bitmap: its texture is 0 by 0, yet a GL texture id is still made for it.
	EXPECT_EQ(space->texture->width, 0);
	EXPECT_EQ(space->texture->height, 0);
	EXPECT_NE(space->texture->textureId, 0u);
	EXPECT_GT(space->advance.x, 0);
	const auto quad = corners(*space->mesh);
	// All four corners coincide, so the quad covers no area.
	for (const auto& corner : quad) {
		EXPECT_EQ(corner, quad[0]);
	}
	EXPECT_TRUE(noGlError());
}

TEST_F(FontTest, SizeUnitsSelectThePixelSize) {
	vesk::monitor = glfwGetPrimaryMonitor();
	int widthMillimetres = 0;
	glfwGetMonitorPhysicalSize(vesk::monitor, &widthMillimetres, nullptr);
	const GLFWvidmode* mode = glfwGetVideoMode(vesk::monitor);
	ASSERT_GT(widthMillimetres, 0);
	// Dots per inch from the monitor's pixel width and its physical width, at 25.4 mm to the inch.
	// For example, 1920 px over 508 mm is 20 inches, so 96 dpi.
	const int dpi = static_cast<int>(static_cast<float>(mode->width) / (static_cast<float>(widthMillimetres) / 25.4f));
	resizeWindow(300, 400);

	struct Case {
		FontSizeUnit unit;
		float size;
		long pixels;
	};
	// Pixel sizes truncate, so 12.9 gives 12. Percent is of the window height: 5% of 400 is 20. A
	// point is dpi / 72 pixels, checked within one pixel for rounding.
	const Case cases[] = {
	    {PIXELS, 12.0f, 12},
	    {PIXELS, 12.9f, 12},
	    {PERCENT, 5.0f, 20},
	    {POINTS, 14.0f, std::lround(14.0 * dpi / 72.0)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.unit);
		Font font(openSans, false, c.unit, c.size);
		// font.size holds the given size truncated to an int, whatever the unit.
		EXPECT_EQ(font.size, static_cast<int>(c.size));
		ASSERT_EQ(font.loadGlyph(u'X'), 0);
		EXPECT_NEAR(font.face->size->metrics.y_ppem, c.pixels, c.unit == POINTS ? 1 : 0);
		font.lineSpacing = 1.5f;
		// FreeType's metrics height is in 26.6 fixed point, hence the division by 64, times the
		// line spacing.
		EXPECT_FLOAT_EQ(font.lineHeight(), font.face->size->metrics.height * 1.5f / 64.0f);
	}

	// Without a monitor that reports its size, points are read at FreeType's 72 dpi.
	vesk::monitor = nullptr;
	Font points(openSans, false, POINTS, 14.0f);
	ASSERT_EQ(points.loadGlyph(u'X'), 0);
	EXPECT_EQ(points.face->size->metrics.y_ppem, 14);
}

TEST_F(FontTest, APercentFontFollowsTheWindowHeightWhenResized) {
	resizeWindow(400, 600);
	Font font(openSans, false, PERCENT, 5.0f);
	Glyph* x = font.getGlyph(u'X');
	Glyph* o = font.getGlyph(u'o');
	// 5% of 600 is 30 pixels.
	EXPECT_EQ(font.face->size->metrics.y_ppem, 30);
	GlyphTexture* texture = x->texture;
	GlyphMesh* mesh = x->mesh;
	const int heightAt30 = texture->height;

	resizeWindow(400, 800);
	// Against the new 800-pixel height, 5% is 40 pixels. The cached glyphs are re-rendered in
	// place: the same Glyph, texture and mesh objects remain.
	font.resize(5.0f);
	EXPECT_EQ(font.face->size->metrics.y_ppem, 40);
	EXPECT_EQ(font.getGlyph(u'X'), x);
	EXPECT_EQ(font.glyphs.size(), 2u);
	EXPECT_EQ(x->texture, texture);
	EXPECT_EQ(x->mesh, mesh);
	// The same texture object now holds the taller render.
	EXPECT_GT(texture->height, heightAt30);

	// Every cached glyph now matches a fresh render at 40 pixels, on the GPU as well.
	Font reference(openSans, false, PIXELS, 40.0f);
	for (Glyph* glyph : {x, o}) {
		SCOPED_TRACE(static_cast<char>(glyph->character));
		Glyph* fresh = reference.getGlyph(glyph->character);
		EXPECT_EQ(glyph->advance, fresh->advance);
		EXPECT_EQ(glyph->bitmapTop, fresh->bitmapTop);
		EXPECT_EQ(storedPixels(*glyph->texture), storedPixels(*fresh->texture));
		// Compares GL's copy of the resized glyph with the reference's stored bytes, so an upload
		// that did not happen would show here.
		EXPECT_EQ(uploadedPixels(*glyph->texture), storedPixels(*fresh->texture));
		EXPECT_EQ(corners(*glyph->mesh), corners(*fresh->mesh));
		EXPECT_EQ(corners(*glyph->mesh), expectedCorners(*glyph));
	}

	// The size itself changes too: resize(10) renders at 10 % of 800.
	font.resize(10.0f);
	EXPECT_EQ(font.size, 10);
	// 10% of 800 is 80.
	EXPECT_EQ(font.face->size->metrics.y_ppem, 80);
}

TEST_F(FontTest, APercentSizeOutsideWhatRendersIsClampedWithAWarningNamingTheFont) {
	resizeWindow(300, 400);
	struct Case {
		float size;
		long pixels;
		std::vector<std::string> warnings;
	};
	const std::string font = "Font " + openSans + ": a size of ";
	// The window height is 400. 5% gives 20. 0.1% gives 0.4, printed as 0 and clamped to 1, and
	// negatives also clamp to 1. 5000% gives 20000 and 1e9% gives 4e9; both clamp to
	// Font::maxGlyphSide, printed as 4096.
	const Case cases[] = {
	    {5.0f, 20, {}},
	    {0.1f, 1, {font + "0% of the window height gives 0 pixels, clamped to 1"}},
	    {-5.0f, 1, {font + "-5% of the window height gives -20 pixels, clamped to 1"}},
	    {5000.0f, Font::maxGlyphSide, {font + "5000% of the window height gives 20000 pixels, clamped to 4096"}},
	    {1e9f,
	     Font::maxGlyphSide,
	     {font + "1000000000% of the window height gives 4000000000 pixels, clamped to 4096"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.size);
		// A new capture for each case, so each case sees only its own warnings.
		LogCapture log;
		Font percent(openSans, false, PERCENT, c.size);
		// A space renders no pixels, whatever the size; the second render does not warn again.
		EXPECT_EQ(percent.loadGlyph(u' '), 0);
		EXPECT_EQ(percent.face->size->metrics.y_ppem, c.pixels);
		percent.loadGlyph(u' ');
		// Exactly the expected list: at most one warning, despite two renders.
		EXPECT_EQ(log.at(Log::Level::Warning), c.warnings);
	}
}

TEST_F(FontTest, UnloadDropsTheGlObjectsAndLoadRestoresThem) {
	Font font(openSans, false, PIXELS, 16.0f);
	Glyph* a = font.getGlyph(u'a');
	const auto pixels = storedPixels(*a->texture);
	font.load();
	EXPECT_TRUE(font.loaded);
	// unload sets the texture id and the mesh's vertex array to 0, while the glyph stays cached
	// with its stored bytes.
	font.unload();
	EXPECT_FALSE(font.loaded);
	EXPECT_FALSE(a->loaded);
	EXPECT_EQ(a->texture->textureId, 0u);
	EXPECT_EQ(a->mesh->vaoId, 0u);
	font.load();
	EXPECT_TRUE(a->loaded);
	ASSERT_NE(a->texture->textureId, 0u);
	// After load, GL again holds the bytes that were stored before the unload.
	EXPECT_EQ(uploadedPixels(*a->texture), pixels);
}

TEST_F(FontTest, AFileThatIsNotAFontIsAnErrorNamingIt) {
	TempWorkDir dir;
	dir.write("notes.ttf", "this is not a font");
	// One path holds a text file and the other does not exist; both must fail with the same
	// message.
	for (const std::string path : {"notes.ttf", "missing.ttf"}) {
		SCOPED_TRACE(path);
		{
			// In this block the error must end in an EngineStop carrying the message; reaching the
			// next line fails the test.
			StopOnError stop;
			LogCapture log;
			try {
				Font font(path, false, PIXELS, 12.0f);
				ADD_FAILURE() << "no stop";
			} catch (const EngineStop& e) {
				EXPECT_EQ(std::string(e.what()), "Couldn't load font: " + path);
			}
		}
		// Without stop-on-error the font exists but renders nothing.
		LogCapture log;
		Font font(path, false, PIXELS, 12.0f);
		EXPECT_TRUE(log.contains("Couldn't load font: " + path));
		// A font that failed gives no glyph, a nonzero result from loadGlyph and a line height of
		// 0, and resize can still be called on it.
		EXPECT_EQ(font.getGlyph(u'A'), nullptr);
		EXPECT_NE(font.loadGlyph(u'A'), 0);
		EXPECT_EQ(font.lineHeight(), 0.0f);
		font.resize(20.0f);
	}
}

TEST_F(FontTest, BitmapsOfEveryLayoutBecomePackedCoverageBytes) {
	// Bitmap-strike fonts give one bit per pixel; rows may be padded or stored bottom first.
	unsigned char mono[] = {0b10100000, 0, 0b01000000, 0};
	// Three coverage bytes, then a pad byte of 99 in each row, hence a pitch of 4.
	unsigned char gray[] = {1, 2, 3, 99, 4, 5, 6, 99};
	struct Case {
		const char* name;
		unsigned char* buffer;
		unsigned int width;
		unsigned int rows;
		int pitch;
		unsigned char mode;
		std::vector<unsigned char> pixels;
	};
	const Case cases[] = {
	    {"mono", mono, 3, 2, 2, FT_PIXEL_MODE_MONO, {255, 0, 255, 0, 255, 0}},
	    {"padded gray", gray, 3, 2, 4, FT_PIXEL_MODE_GRAY, {1, 2, 3, 4, 5, 6}},
	    {"bottom-up gray", gray, 3, 2, -4, FT_PIXEL_MODE_GRAY, {4, 5, 6, 1, 2, 3}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		FT_Bitmap bitmap{};
		bitmap.buffer = c.buffer;
		bitmap.width = c.width;
		bitmap.rows = c.rows;
		bitmap.pitch = c.pitch;
		bitmap.pixel_mode = c.mode;
		// Gray bitmaps have 256 levels and their bytes appear unchanged in the output; mono
		// bitmaps have 2.
		bitmap.num_grays = c.mode == FT_PIXEL_MODE_GRAY ? 256 : 2;
		auto* texture = new GlyphTexture(bitmap);
		// The test holds one reference to the texture, released by decrementAndDelete at the end
		// of the case.
		texture->incrementReferenceCount();
		EXPECT_EQ(storedPixels(*texture), c.pixels);
		EXPECT_EQ(uploadedPixels(*texture), c.pixels);
		texture->decrementAndDelete();
	}
}

namespace {
/// The rows of a character in a BDF source, as 0 or 255 per pixel.
std::vector<unsigned char> bdfPixels(const std::string& path, const std::string& character, int width) {
	std::ifstream in(path);
	std::vector<unsigned char> pixels;
	bool inCharacter = false;
	bool inBitmap = false;
	// Skips to the named character's BITMAP section, then decodes one hex row per line until
	// ENDCHAR. If the character is absent, the result is empty.
	for (std::string line; std::getline(in, line);) {
		if (line == "STARTCHAR " + character) {
			inCharacter = true;
		} else if (inCharacter && line == "BITMAP") {
			inBitmap = true;
		} else if (inBitmap && line == "ENDCHAR") {
			break;
		} else if (inBitmap) {
			const unsigned long bits = std::stoul(line, nullptr, 16);
			// Each hex digit is 4 bits, and rows are left-aligned, so pixel x is bit padded - 1 -
			// x. For example, the row A8 of a 5-wide glyph is 10101000, which gives 255, 0, 255,
			// 0, 255.
			const int padded = static_cast<int>(line.size()) * 4;
			for (int x = 0; x < width; ++x) {
				pixels.push_back((bits >> (padded - 1 - x) & 1u) != 0 ? 255 : 0);
			}
		}
	}
	return pixels;
}
} // namespace

// A bitmap-only font (a pixel-art game's) has a few sizes; asked for another, it renders at the
// nearest one it has rather than nothing, and says so once.
TEST_F(FontTest, ABitmapFontAtASizeItLacksUsesTheNearestSizeWithOneWarning) {
	TempWorkDir dir;
	std::filesystem::create_directories("assets/fonts");
	// The font is copied below the temporary working directory, and the warnings name it by this
	// relative path.
	std::filesystem::copy_file(std::string(NIMBREL_SOURCE_DIR) + "/tests/files/bitmap.otb", "assets/fonts/bitmap.otb");
	const std::string sources = std::string(NIMBREL_SOURCE_DIR) + "/tests/files/sources/";
	const std::string warning = "Font assets/fonts/bitmap.otb has no size of ";
	struct Case {
		const char* size;
		/// The drawn size used, and the warning.
		int strike;
		std::vector<std::string> warnings;
	};
	// The font has strikes of 8 and 12 pixels. A missing size takes the nearer one: 11 goes to 12
	// and 9 to 8. 10, equally far from both, goes to 12.
	const Case cases[] = {
	    {"12px", 12, {}},
	    {"8px", 8, {}},
	    {"11px", 12, {warning + "11 pixels, only 8, 12; 12 pixels are used"}},
	    {"9px", 8, {warning + "9 pixels, only 8, 12; 8 pixels are used"}},
	    {"10px", 12, {warning + "10 pixels, only 8, 12; 12 pixels are used"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.size);
		LogCapture log;
		Asset* asset = Asset::create(
		    parse(std::string(R"({"type": "font", "src": "bitmap.otb", "size": ")") + c.size + "\"}"), nullptr);
		Font& font = *dynamic_cast<AssetFont&>(*asset).font;
		// The 12-pixel X is 7 pixels wide and the 8-pixel X is 5, so the width shows which strike
		// was used.
		const int width = c.strike == 12 ? 7 : 5;
		const Glyph* x = font.getGlyph(u'X');
		ASSERT_EQ(x->texture->width, width);
		EXPECT_EQ(storedPixels(*x->texture), bdfPixels(sources + (c.strike == 12 ? "b12.bdf" : "b8.bdf"), "X", width));
		// The advance is in 26.6 units: the glyph's width plus one pixel, times 64.
		EXPECT_EQ(x->advance.x, (width + 1) * 64);
		EXPECT_GT(font.lineHeight(), 0.0f);
		// A second character at the same size must not warn again.
		font.getGlyph(u'A');
		EXPECT_EQ(log.at(Log::Level::Warning), c.warnings) << "once per font and size";
		delete asset;
	}
}
