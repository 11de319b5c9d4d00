#pragma once

#include "core/LiveCounts.h"
#include "core/NodeResource.h"

#include <map>
#include <set>
#include <string>

class Glyph;
typedef struct FT_FaceRec_* FT_Face;

/// How a font's `size` is read.
enum FontSizeUnit : int {
	/// Percent of the window's client-area height, read again whenever glyphs are rendered;
	/// the pixel height is kept within 1 .. `Font::maxGlyphSide`.
	PERCENT = 0,
	/// Typographic points at the monitor's resolution.
	POINTS = 1,
	PIXELS = 2,
};

/// One font face at one size, with a cache of the characters rendered so far. A face drawn
/// at fixed sizes only (a bitmap font) that lacks the size asked for renders at the nearest
/// size it has, with a warning.
/// Glyphs are rendered on first use and live as long as the font; `resize` re-renders them in
/// place. Owns its FreeType face and its glyphs; shared by reference count.
class Font final : public NodeResource {
public:
	/// Opens the face; a file FreeType cannot open is an error naming it (a stop). `size` is
	/// truncated toward zero.
	Font(const std::string& path, bool autoRelease, FontSizeUnit sizeUnit, float size);
	~Font() override;

	/// Sets the face to the current size and renders the character into the face's glyph
	/// slot. Returns FreeType's error code (0 on success).
	int loadGlyph(char16_t character);
	/// A glyph whose bounds are wider or taller than this many pixels is not rendered (an error
	/// from `loadGlyph`; the glyph shows nothing): only a broken font gives one at sizes text uses.
	static constexpr long maxGlyphSide = 4096;
	/// The cached glyph, rendered on first use, and loaded. Null only when the face could not
	/// be opened.
	Glyph* getGlyph(char16_t character);
	/// Changes the size and re-renders every cached glyph in place (for a `PERCENT` font,
	/// also after the window's height changed); labels using them must lay out again.
	void resize(float size);
	/// Distance between baselines in pixels at the current size: the face's line height
	/// (selected by rendering 'X') times `lineSpacing`.
	float lineHeight();
	void load() override;
	void unload() override;

	FT_Face face = nullptr;
	/// Factor on the face's line height.
	float lineSpacing = 1.0f;
	FontSizeUnit sizeUnit;
	std::map<char16_t, Glyph*> glyphs;
	/// Glyph quads filter linearly when set, else they stay pixel-sharp.
	bool antiAliased = false;
	int size;

	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

private:
	/// The pixel height or point size for FreeType, from `size` and `sizeUnit`.
	void selectSize();
	/// The pixel height of a `PERCENT` size in the current window, clamped to 1 ..
	/// `maxGlyphSide` with a warning naming the font (once per size).
	unsigned int percentPixelHeight();
	bool sizeWarned = false;
	/// Where the face has no such size: the fixed size nearest to `pixels`, with a warning naming
	/// the font and the sizes it has (once per size).
	void useNearestFixedSize(long pixels);
	std::set<long> warnedSizes;

	LiveCounter<&LiveCounts::fonts> liveCounter;
};
