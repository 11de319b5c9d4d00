#include "ui/Font.h"

#include "core/Engine.h"
#include "core/Files.h"
#include "core/Log.h"
#include "ui/Glyph.h"

#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
/// Truncated toward zero; values an int cannot hold are clamped (NaN gives 0).
int truncatedSize(float size) {
	if (!(size > static_cast<float>(INT_MIN))) {
		return std::isnan(size) ? 0 : INT_MIN;
	}
	if (!(size < static_cast<float>(INT_MAX))) {
		return INT_MAX;
	}
	return static_cast<int>(size);
}

/// Dots per inch of the monitor across its width, or 0 (FreeType's 72) when the monitor does
/// not report a physical size.
FT_UInt monitorDpi() {
	if (vesk::monitor == nullptr) {
		return 0;
	}
	int widthMillimetres = 0;
	glfwGetMonitorPhysicalSize(vesk::monitor, &widthMillimetres, nullptr);
	const GLFWvidmode* mode = glfwGetVideoMode(vesk::monitor);
	if (widthMillimetres <= 0 || mode == nullptr || mode->width <= 0) {
		return 0;
	}
	return static_cast<FT_UInt>(static_cast<float>(mode->width) / (static_cast<float>(widthMillimetres) / 25.4f));
}

int windowHeight() {
	int width = 0;
	int height = 0;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &width, &height);
	}
	return height;
}
} // namespace

Font::Font(const std::string& path, bool autoRelease, FontSizeUnit sizeUnit, float size)
    : NodeResource(autoRelease), sizeUnit(sizeUnit), size(truncatedSize(size)) {
	name = "Font " + path;
	// Checked before FreeType opens the file: opening a pipe would wait for a writer.
	if (const std::string reason = vesk::notAFileReason(path); !reason.empty()) {
		Log::error("Couldn't load font: " + path + " (" + reason + ")");
		return;
	}
	if (vesk::freetypeLibrary == nullptr || FT_New_Face(vesk::freetypeLibrary, path.c_str(), 0, &face) != 0) {
		face = nullptr;
		Log::error("Couldn't load font: " + path);
	}
}

Font::~Font() {
	for (auto& [character, glyph] : glyphs) {
		delete glyph;
	}
	glyphs.clear();
	if (face != nullptr) {
		FT_Done_Face(face);
		face = nullptr;
	}
}

void Font::selectSize() {
	FT_Error error = 0;
	long pixels = size;
	switch (sizeUnit) {
	case POINTS: {
		const FT_UInt dpi = monitorDpi();
		error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, dpi, dpi);
		// FreeType reads a resolution of 0 as 72 dots per inch, where a point is a pixel.
		pixels = std::lround(static_cast<double>(size) * (dpi == 0 ? 72 : dpi) / 72.0);
		break;
	}
	case PERCENT:
		pixels = percentPixelHeight();
		error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
		break;
	default:
		error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
		break;
	}
	if (error != 0) {
		useNearestFixedSize(pixels);
	}
}

void Font::useNearestFixedSize(long pixels) {
	// A bitmap font has only the sizes drawn for it; without one, glyphs would come out empty.
	const auto strikePixels = [&](int index) { return (face->available_sizes[index].y_ppem + 32) / 64; };
	int nearest = -1;
	std::string sizes;
	for (int i = 0; i < face->num_fixed_sizes; ++i) {
		const long distance = std::abs(strikePixels(i) - pixels);
		const long bestDistance = nearest < 0 ? 0 : std::abs(strikePixels(nearest) - pixels);
		// Of two sizes as near, the larger one keeps the text legible.
		if (nearest < 0 || distance < bestDistance ||
		    (distance == bestDistance && strikePixels(i) > strikePixels(nearest))) {
			nearest = i;
		}
		sizes += (i == 0 ? "" : ", ") + std::to_string(strikePixels(i));
	}
	const bool selected = nearest >= 0 && FT_Select_Size(face, nearest) == 0;
	if (!warnedSizes.insert(pixels).second) {
		return;
	}
	if (selected) {
		Log::warn(name + " has no size of " + std::to_string(pixels) + " pixels, only " + sizes + "; " +
		          std::to_string(strikePixels(nearest)) + " pixels are used");
	} else {
		Log::warn(name + " cannot be rendered at " + std::to_string(pixels) + " pixels; its text shows nothing");
	}
}

unsigned int Font::percentPixelHeight() {
	const double wanted = std::trunc(size * 0.01 * windowHeight());
	// A negative or huge size would not fit FreeType's unsigned height; below 1 FreeType
	// takes the other dimension, which is also 0.
	const double pixels = std::clamp(wanted, 1.0, static_cast<double>(maxGlyphSide));
	if (pixels != wanted && !sizeWarned) {
		sizeWarned = true;
		Log::warn(name + ": a size of " + std::to_string(size) + "% of the window height gives " +
		          std::to_string(static_cast<long long>(wanted)) + " pixels, clamped to " +
		          std::to_string(static_cast<int>(pixels)));
	}
	return static_cast<FT_UInt>(pixels);
}

int Font::loadGlyph(char16_t character) {
	if (face == nullptr) {
		return FT_Err_Invalid_Face_Handle;
	}
	// Set before every render, so a PERCENT font follows the window's current height.
	selectSize();
	// Loaded and rendered in two steps: a broken font can give a glyph bounds of millions of
	// pixels, which rendering would allocate and fill in full before anything could refuse it.
	const FT_Error loadError = FT_Load_Char(face, character, FT_LOAD_DEFAULT);
	if (loadError != 0) {
		return loadError;
	}
	const FT_Glyph_Metrics& metrics = face->glyph->metrics;
	if (metrics.width / 64 > maxGlyphSide || metrics.height / 64 > maxGlyphSide) {
		return FT_Err_Invalid_Glyph_Format;
	}
	return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
}

Glyph* Font::getGlyph(char16_t character) {
	if (face == nullptr) {
		return nullptr;
	}
	auto found = glyphs.find(character);
	if (found == glyphs.end()) {
		// A failed render is not fatal: the glyph takes whatever the slot holds.
		loadGlyph(character);
		found = glyphs.emplace(character, new Glyph(face->glyph, character, antiAliased)).first;
	}
	found->second->load();
	return found->second;
}

void Font::resize(float newSize) {
	size = truncatedSize(newSize);
	sizeWarned = false;
	for (auto& [character, glyph] : glyphs) {
		loadGlyph(character);
		glyph->updateFromSlot(face->glyph, antiAliased);
	}
}

float Font::lineHeight() {
	if (face == nullptr) {
		return 0.0f;
	}
	loadGlyph(u'X');
	return static_cast<float>(face->size->metrics.height) * lineSpacing / 64.0f;
}

void Font::load() {
	for (auto& [character, glyph] : glyphs) {
		glyph->load();
	}
	NodeLoadable::load();
}

void Font::unload() {
	for (auto& [character, glyph] : glyphs) {
		glyph->unload();
	}
	NodeLoadable::unload();
}
