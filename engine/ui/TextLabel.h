#pragma once

#include "ui/HorizontalLinearLayout.h"

#include <string>
#include <vector>

class Font;
class Glyph;
class Shader;
class UIGlyph;

/// One line of text: a horizontal layout of `UIGlyph` nodes, one per laid-out character,
/// standing on the bottom edge of the content box (the baseline; descenders reach below
/// it). The label is one line high (the font's line height, measured on 'X') and, unless a
/// width is set, as wide as its text.
///
/// With a width set, the wrap mode decides how much of the text fits; the rest is kept in
/// `textOverflow` for the caller (for instance to continue in another label). A newline
/// ends the line in every mode but `NO_WRAP`, which skips it. A label only lays out again
/// when `setText` or `updateText` is called, so after a font resize or a width change call
/// `updateText`.
///
/// The font and the text shader are not owned and must outlive the label's layouts. The
/// label owns its glyph nodes: those in use as children, the others in `glyphPool`, where
/// they wait to be reused by the next text.
class TextLabel : public HorizontalLinearLayout {
public:
	enum WrapMode : int {
		/// Stops before the first character that does not fit.
		CHARACTER_WRAP = 0,
		/// Stops before the first space-separated word that does not fit.
		WORD_WRAP = 1,
		/// Lays out everything on one line; newlines are kept in `renderedText` only.
		NO_WRAP = 2,
		/// Stops where a character and three dots would not fit, and shows the dots.
		ELLIPSIS = 3,
	};

	TextLabel(BulletWorld* world, Font* font, Shader* textShader);
	~TextLabel() override;

	/// Shows UTF-8 text (see `fromUtf8`); plain ASCII is read as it is.
	virtual void setText(const std::string& newText);
	/// The characters of UTF-8 text. Each broken sequence (a stray or missing continuation
	/// byte, an overlong form, a surrogate) becomes one U+FFFD, and so does a character past
	/// U+FFFF, which a 16-bit character cannot hold.
	static std::u16string fromUtf8(const std::string& bytes);
	/// Lays `text` out again from the start, with the current font size and width.
	virtual void updateText();
	/// Moves every glyph node into the pool and forgets the laid-out text.
	void clearGlyphs();
	/// Adds the character's glyph node at the end of the line.
	void appendGlyph(char16_t character);
	/// A glyph node for the character: the last pooled one, or a new one.
	UIGlyph* getUIGlyph(char16_t character, Glyph* glyph);
	/// Lays out the text by the wrap mode; the number of characters of `text` consumed.
	int layoutText();

	/// The pieces between delimiters in order, empty ones included, except an empty last
	/// piece.
	static std::vector<std::u16string> splitText(const std::u16string& text, char16_t delimiter);

	/// The sum of the laid-out advances.
	float getContentsWidth() override;
	/// The font's line height.
	float getContentsHeight() override;
	void update(Step* step) override;

	Font* font;
	Shader* textShader;
	/// The sum of the advances of the laid-out characters, in pixels.
	float textWidth = 0.0f;
	std::vector<UIGlyph*> usedGlyphs;
	/// Detached glyph nodes; the last one is reused first.
	std::vector<UIGlyph*> glyphPool;
	/// The characters laid out, plus a newline where layout stopped at a newline (or, for
	/// `WORD_WRAP`, at the width).
	std::u16string renderedText;
	/// The part of `text` that was not laid out.
	std::u16string textOverflow;
	/// Takes effect at the next `setText` or `updateText`.
	int wrapMode = NO_WRAP;
	std::u16string text;
	/// `updateText` runs at the next update.
	bool updateRequired = false;

private:
	/// Advance of the character in pixels, unrounded.
	float advanceOf(char16_t character);
	int layoutCharacters(bool ellipsis);
	int layoutWords();
};
