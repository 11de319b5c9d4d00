#pragma once

#include "common/Canvas.h"

#include <string>
#include <vector>

/// The game's one pixel typeface: capitals, digits and a little punctuation, five pixels
/// high. The pictures letter their words with it, and the score font is built from the
/// same glyphs, so all text in the game has one hand.
namespace pixelfont {

constexpr int glyphHeight = 5;

struct Glyph {
	char character;
	/// Rows from the top; '#' is ink. Rows beyond glyphHeight hang below the baseline.
	std::vector<std::string> rows;
	int width() const { return static_cast<int>(rows.front().size()); }
};

/// Every glyph of the typeface (lower case letters are drawn as capitals).
const std::vector<Glyph>& glyphs();
/// The glyph of c, or null for a character the typeface lacks (spaces included).
const Glyph* find(char c);

/// Pixels from one glyph's left edge to the next one's: the glyph and one pixel of air.
int advance(char c);
/// Width of a whole line at scale 1, without the air after its last glyph.
int textWidth(const std::string& text);

/// Letters text with its top-left corner at (x, y), each font pixel a scale x scale block.
void drawText(Canvas& canvas, const std::string& text, int x, int y, Rgba colour, int scale = 1);
/// The same, centred horizontally on cx.
void drawTextCentred(Canvas& canvas, const std::string& text, int cx, int y, Rgba colour, int scale = 1);

} // namespace pixelfont
