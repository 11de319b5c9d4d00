#include "ui/TextLabel.h"

#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/UIGlyph.h"

namespace {
constexpr char16_t NEWLINE = u'\n';
constexpr char16_t SPACE = u' ';
constexpr char16_t DOT = u'.';
constexpr char16_t REPLACEMENT = u'\uFFFD';
/// Advances are in 1/64 pixel.
constexpr float pixelsPerUnit = 0.015625f;
} // namespace

TextLabel::TextLabel(BulletWorld* world, Font* font, Shader* textShader)
    : HorizontalLinearLayout(world), font(font), textShader(textShader) {
	setPixelHeight(getContentsHeight());
	setAutoresizeWidth();
}

TextLabel::~TextLabel() {
	// Glyph nodes in use are children and go with the tree; pooled ones belong to no tree.
	for (UIGlyph* glyph : glyphPool) {
		delete glyph;
	}
}

void TextLabel::setText(const std::string& newText) {
	clearGlyphs();
	text = fromUtf8(newText);
	updateRequired = true;
	updateText();
}

std::u16string TextLabel::fromUtf8(const std::string& bytes) {
	std::u16string characters;
	characters.reserve(bytes.size());
	std::size_t i = 0;
	while (i < bytes.size()) {
		const auto lead = static_cast<unsigned char>(bytes[i++]);
		if (lead < 0x80) {
			characters.push_back(lead);
			continue;
		}
		// The continuation bytes a lead byte needs, and the range of the first one, which rules
		// out overlong forms, surrogates and values past U+10FFFF.
		int needed = 0;
		char32_t code = 0;
		unsigned char low = 0x80;
		unsigned char high = 0xBF;
		if (lead >= 0xC2 && lead <= 0xDF) {
			needed = 1;
			code = lead & 0x1Fu;
		} else if (lead >= 0xE0 && lead <= 0xEF) {
			needed = 2;
			code = lead & 0x0Fu;
			low = lead == 0xE0 ? 0xA0 : 0x80;
			high = lead == 0xED ? 0x9F : 0xBF;
		} else if (lead >= 0xF0 && lead <= 0xF4) {
			needed = 3;
			code = lead & 0x07u;
			low = lead == 0xF0 ? 0x90 : 0x80;
			high = lead == 0xF4 ? 0x8F : 0xBF;
		}
		int taken = 0;
		while (taken < needed && i < bytes.size()) {
			const auto next = static_cast<unsigned char>(bytes[i]);
			if (next < low || next > high) {
				break;
			}
			code = code << 6 | (next & 0x3Fu);
			++i;
			++taken;
			low = 0x80;
			high = 0xBF;
		}
		// A broken sequence is one replacement character, and the byte that broke it starts
		// the next. Characters past U+FFFF do not fit the label's 16-bit characters.
		const bool whole = needed > 0 && taken == needed && code <= 0xFFFF;
		characters.push_back(whole ? static_cast<char16_t>(code) : REPLACEMENT);
	}
	return characters;
}

void TextLabel::updateText() {
	// Starting from an empty line makes a second layout of the same text replace the first.
	clearGlyphs();
	const int consumed = layoutText();
	if (static_cast<std::size_t>(consumed) < text.size()) {
		textOverflow = text.substr(static_cast<std::size_t>(consumed));
	} else {
		textOverflow.clear();
	}
	invalidateLayout();
	updateRequired = false;
}

void TextLabel::clearGlyphs() {
	while (!usedGlyphs.empty()) {
		UIGlyph* glyph = usedGlyphs.back();
		removeChild(glyph, false);
		glyphPool.push_back(glyph);
		usedGlyphs.pop_back();
	}
	textWidth = 0.0f;
	renderedText.clear();
}

void TextLabel::appendGlyph(char16_t character) {
	Glyph* glyph = font->getGlyph(character);
	UIGlyph* node = getUIGlyph(character, glyph);
	usedGlyphs.push_back(node);
	addChild(node, false);
	if (glyph != nullptr) {
		textWidth += static_cast<float>(glyph->advance.x) * pixelsPerUnit;
	}
	renderedText.push_back(character);
}

UIGlyph* TextLabel::getUIGlyph(char16_t character, Glyph* glyph) {
	if (glyphPool.empty()) {
		return new UIGlyph(world, glyph, textShader, character);
	}
	UIGlyph* node = glyphPool.back();
	glyphPool.pop_back();
	node->setGlyph(glyph);
	node->character = character;
	return node;
}

float TextLabel::advanceOf(char16_t character) {
	const Glyph* glyph = font->getGlyph(character);
	return glyph != nullptr ? static_cast<float>(glyph->advance.x) * pixelsPerUnit : 0.0f;
}

int TextLabel::layoutText() {
	switch (wrapMode) {
	case CHARACTER_WRAP:
		return layoutCharacters(false);
	case ELLIPSIS:
		return layoutCharacters(true);
	case WORD_WRAP:
		return layoutWords();
	default:
		for (const char16_t character : text) {
			if (character == NEWLINE) {
				renderedText.push_back(NEWLINE);
			} else {
				appendGlyph(character);
			}
		}
		return static_cast<int>(text.size());
	}
}

int TextLabel::layoutCharacters(bool ellipsis) {
	// A width measured from the text itself never cuts it.
	const bool widthTested = width.type != UIUnit::AUTO;
	const float available = getWidth(false, false);
	const float dots = ellipsis ? 3.0f * advanceOf(DOT) : 0.0f;
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t character = text[i];
		if (character == NEWLINE) {
			renderedText.push_back(NEWLINE);
			return static_cast<int>(i + 1);
		}
		if (widthTested && textWidth + advanceOf(character) + dots > available) {
			if (ellipsis) {
				for (int dot = 0; dot < 3; ++dot) {
					appendGlyph(DOT);
				}
			}
			return static_cast<int>(i);
		}
		appendGlyph(character);
	}
	return static_cast<int>(text.size());
}

int TextLabel::layoutWords() {
	const bool widthTested = width.type != UIUnit::AUTO;
	const float available = getWidth(false, false);
	const float space = advanceOf(SPACE);
	const std::vector<std::u16string> pieces = splitText(text, SPACE);
	int count = 0;
	for (std::size_t k = 0; k < pieces.size(); ++k) {
		float wordWidth = 0.0f;
		for (const char16_t character : pieces[k]) {
			wordWidth += advanceOf(character);
		}
		// The space that follows the previous word is already in textWidth; one more space's
		// width is asked for, also before the first word.
		if (widthTested && textWidth + space + wordWidth > available) {
			renderedText.push_back(NEWLINE);
			return count;
		}
		for (const char16_t character : pieces[k]) {
			if (character == NEWLINE) {
				renderedText.push_back(NEWLINE);
				return count + 1;
			}
			appendGlyph(character);
			++count;
		}
		if (k + 1 < pieces.size()) {
			appendGlyph(SPACE);
		}
		// The separating space; one past the text's end after a last word, which callers
		// treat like the end.
		++count;
	}
	return count;
}

std::vector<std::u16string> TextLabel::splitText(const std::u16string& text, char16_t delimiter) {
	std::vector<std::u16string> pieces;
	std::u16string piece;
	for (const char16_t character : text) {
		if (character == delimiter) {
			pieces.push_back(piece);
			piece.clear();
		} else {
			piece.push_back(character);
		}
	}
	if (!piece.empty()) {
		pieces.push_back(piece);
	}
	return pieces;
}

float TextLabel::getContentsWidth() {
	return textWidth;
}

float TextLabel::getContentsHeight() {
	// Rendering 'X' selects the font's current size, which a window-relative font changes.
	return font->lineHeight();
}

void TextLabel::update(Step* step) {
	if (updateRequired) {
		updateText();
	}
	HorizontalLinearLayout::update(step);
}
