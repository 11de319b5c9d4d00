/*
 * Checks TextLabel on a 20-pixel OpenSans font: its one-line height and auto width, the four wrap
 * modes, reuse of glyph nodes from a pool with glyph mesh reference counts, and UTF-8 decoding
 * into 16-bit characters with replacement characters. It also covers splitting on a separator,
 * TextLabelControlled formatting of a clamped target value, and drawing through a UI layer into an
 * offscreen frame buffer whose pixels are read back. Expected widths come from the font's own
 * glyph advances, which are 26.6 fixed point divided by 64, so each case sits exactly where it
 * means to. The render fixture extends the basic one, binding the frame buffer and enabling
 * blending in SetUp and undoing these in reverse order in TearDown.
 */
#include "UiTestSupport.h"
#include "core/Engine.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderText.h"
#include "render/Plane.h"
#include "render/ShaderComponents.h"
#include "render/StandardFrameBuffer.h"
#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/GlyphMesh.h"
#include "ui/TextLabel.h"
#include "ui/TextLabelControlled.h"
#include "ui/UIGlyph.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Font files are found under the source tree, so the tests need the assets checked out next to
// them.
const std::string openSans = std::string(NIMBREL_SOURCE_DIR) + "/assets/engine basics/OpenSans-Regular.ttf";
const std::string posePixel = std::string(NIMBREL_SOURCE_DIR) + "/assets/fonts/PosePixel.ttf";

/// A label on a 20-pixel OpenSans, with the text shader the game uses. Widths in the cases
/// are built from the font's own advances, so every wrap test sits exactly where it means to.
class TextLabelTest : public UiTest {
protected:
	void SetUp() override {
		UiTest::SetUp();
		font = std::make_unique<Font>(openSans, false, PIXELS, 20.0f);
		// One reference is taken here so the shader outlives every label that uses it; TearDown
		// gives the reference back.
		shader = new ComponentShaderText();
		shader->incrementReferenceCount();
	}
	void TearDown() override {
		shader->decrementAndDelete();
		font.reset();
	}

	// Labels made here are not added to a layer, so the unique_ptr deletes them at the end of each
	// case.
	std::unique_ptr<TextLabel> label() { return std::make_unique<TextLabel>(uiWorld, font.get(), shader); }

	/// Pixels, unrounded.
	float advance(char16_t c) { return static_cast<float>(font->getGlyph(c)->advance.x) / 64.0f; }
	// Sums the unrounded advances, matching how textWidth is totalled and unlike the whole-pixel
	// widths of the glyph nodes.
	float advance(const std::u16string& text) {
		float sum = 0.0f;
		for (char16_t c : text) {
			sum += advance(c);
		}
		return sum;
	}

	/// The characters of the glyph nodes, in order.
	static std::u16string shown(const TextLabel& l) {
		std::u16string characters;
		for (const UIGlyph* g : l.usedGlyphs) {
			characters.push_back(g->character);
		}
		return characters;
	}

	std::unique_ptr<Font> font;
	ComponentShaderText* shader = nullptr;
};

} // namespace

TEST_F(TextLabelTest, ALabelIsOneLineHighAndAsWideAsItsText) {
	auto l = label();
	// The height is a fixed pixel value of one font line; the width is automatic and stays 0 until
	// there is text.
	EXPECT_EQ(l->height.type, UIUnit::PIXEL);
	EXPECT_FLOAT_EQ(l->getHeight(), font->lineHeight());
	EXPECT_GT(l->getHeight(), 20.0f);
	EXPECT_EQ(l->width.type, UIUnit::AUTO);
	EXPECT_EQ(l->getWidth(), 0.0f);
	EXPECT_EQ(l->wrapMode, TextLabel::NO_WRAP);

	l->setText("Wave");
	l->update(&step);
	EXPECT_FLOAT_EQ(l->textWidth, advance(u"Wave"));
	EXPECT_FLOAT_EQ(l->getWidth(), l->textWidth);
	// Side by side at whole-pixel advances, on the bottom of the content box.
	float x = 0.0f;
	ASSERT_EQ(l->usedGlyphs.size(), 4u);
	for (UIGlyph* g : l->usedGlyphs) {
		EXPECT_EQ(placeOf(g), glm::vec3(x, 0.0f, 0.0f)) << char(g->character);
		// The advance is divided as an integer, so glyph widths are whole pixels while textWidth
		// keeps the fractions.
		EXPECT_EQ(g->getWidth(), static_cast<float>(font->getGlyph(g->character)->advance.x / 64));
		// Glyph nodes have no height, so each glyph stands on the bottom of the content box.
		EXPECT_EQ(g->getHeight(), 0.0f);
		EXPECT_EQ(g->glyphMesh, font->getGlyph(g->character)->mesh);
		x += g->getWidth();
	}
	EXPECT_EQ(l->renderedText, u"Wave");
	EXPECT_TRUE(l->textOverflow.empty());
}

TEST_F(TextLabelTest, WrapModesLayOutWhatFitsAndKeepTheRest) {
	struct Case {
		const char* name;
		int mode;
		std::string text;
		/// The content width, from the font's advances.
		std::function<float()> width;
		std::u16string rendered;
		std::u16string glyphs;
		std::u16string overflow;
	};
	// In the cases below, character wrap at 2.5 advances stops after two a, because the third
	// would end at 3.
	const float a = advance(u'a');
	const float dot = advance(u'.');
	// Ellipsis keeps room for three dots, so even three a, which alone would fit, are cut to two
	// once the width is 1/64 short of the three a and the dots together. Word wrap lays out whole
	// words with their spaces and marks the break with a newline in renderedText.
	const Case cases[] = {
	    {"character wrap stops at the first character past the width", TextLabel::CHARACTER_WRAP, "aaaa",
	     [&] { return 2.5f * a; }, u"aa", u"aa", u"aa"},
	    {"character wrap lays out a character that ends exactly at the width", TextLabel::CHARACTER_WRAP, "aaaa",
	     [&] { return 2.0f * a; }, u"aa", u"aa", u"aa"},
	    {"ellipsis keeps room for three dots", TextLabel::ELLIPSIS, "aaaa", [&] { return 2.0f * a + 3.0f * dot; },
	     u"aa...", u"aa...", u"aa"},
	    {"ellipsis even when the text alone would fit", TextLabel::ELLIPSIS, "aaa",
	     [&] { return 3.0f * a + 3.0f * dot - 1.0f / 64.0f; }, u"aa...", u"aa...", u"a"},
	    {"word wrap shows the first word and its space", TextLabel::WORD_WRAP, "hello world",
	     [&] { return advance(u"hello "); }, u"hello \n", u"hello ", u"world"},
	    {"word wrap shows nothing when the first word does not fit", TextLabel::WORD_WRAP, "hello world",
	     [&] { return advance(u"hello"); }, u"\n", u"", u"hello world"},
	    {"word wrap keeps empty words between spaces", TextLabel::WORD_WRAP, "ab  cd ef",
	     [&] { return advance(u"ab  cd ") + advance(u' '); }, u"ab  cd \n", u"ab  cd ", u"ef"},
	    {"word wrap lays out everything that fits", TextLabel::WORD_WRAP, "ab cd ", [] { return 1000.0f; }, u"ab cd",
	     u"ab cd", u""},
	    {"no wrap lays out past the width and past newlines", TextLabel::NO_WRAP, "a\nb", [] { return 1.0f; }, u"a\nb",
	     u"ab", u""},
	    {"character wrap ends at a newline", TextLabel::CHARACTER_WRAP, "ab\ncd", [] { return 1000.0f; }, u"ab\n",
	     u"ab", u"cd"},
	    {"ellipsis ends at a newline", TextLabel::ELLIPSIS, "ab\ncd", [] { return 1000.0f; }, u"ab\n", u"ab", u"cd"},
	    {"word wrap ends at a newline inside a word", TextLabel::WORD_WRAP, "xy ab\ncd ef", [] { return 1000.0f; },
	     u"xy ab\n", u"xy ab", u"cd ef"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto l = label();
		l->wrapMode = c.mode;
		// The width is set before the text because setText lays out at once, with no update in
		// between.
		l->setPixelWidth(c.width());
		l->setText(c.text);
		EXPECT_EQ(l->renderedText, c.rendered);
		EXPECT_EQ(shown(*l), c.glyphs);
		EXPECT_EQ(l->textOverflow, c.overflow);
		// textWidth is the sum of the glyphs laid out, so it counts the dots of an ellipsis but
		// not a newline.
		EXPECT_FLOAT_EQ(l->textWidth, advance(c.glyphs));
		// setText clears updateRequired and leaves the layout dirty for the next update to pick
		// up.
		EXPECT_FALSE(l->updateRequired);
		EXPECT_TRUE(l->layoutDirty);
	}
}

// With an automatic width there is no limit to wrap at, so every mode shows the whole line.
TEST_F(TextLabelTest, ALabelSizedToItsTextNeverWraps) {
	for (int mode : {TextLabel::CHARACTER_WRAP, TextLabel::WORD_WRAP, TextLabel::NO_WRAP, TextLabel::ELLIPSIS}) {
		SCOPED_TRACE(mode);
		auto l = label();
		l->wrapMode = mode;
		l->setText("a long line of several words");
		EXPECT_EQ(shown(*l), u"a long line of several words");
		EXPECT_TRUE(l->textOverflow.empty());
		l->update(&step);
		EXPECT_FLOAT_EQ(l->getWidth(), advance(u"a long line of several words"));
	}
}

TEST_F(TextLabelTest, GlyphNodesAreReusedFromThePoolAndHoldTheirMeshes) {
	auto l = label();
	l->setText("aaa");
	const std::vector<UIGlyph*> first = l->usedGlyphs;
	GlyphMesh* aMesh = font->getGlyph(u'a')->mesh;
	// Three a give a count of 4: the glyph's own reference plus one for each node using it.
	EXPECT_EQ(aMesh->referenceCount, 4) << "the glyph's reference and one per node";

	l->setText("xyz");
	// A new text of the same length reuses the same nodes in order, and the a mesh drops back to
	// its one reference.
	EXPECT_EQ(l->usedGlyphs, first) << "the same nodes, in the same order";
	EXPECT_TRUE(l->glyphPool.empty());
	EXPECT_EQ(shown(*l), u"xyz");
	EXPECT_EQ(aMesh->referenceCount, 1);
	EXPECT_EQ(l->usedGlyphs[1]->glyphMesh, font->getGlyph(u'y')->mesh);
	EXPECT_EQ(l->usedGlyphs[1]->getWidth(), static_cast<float>(font->getGlyph(u'y')->advance.x / 64));

	l->setText("q");
	EXPECT_EQ(l->usedGlyphs.size(), 1u);
	// The two nodes left over go back to the pool; after the update, only the node in use is a
	// child.
	EXPECT_EQ(l->glyphPool.size(), 2u);
	l->update(&step);
	EXPECT_EQ(l->childNodes(), (std::vector<NodeUI*>{l->usedGlyphs[0]}));
	EXPECT_FLOAT_EQ(l->getWidth(), advance(u'q'));
}

TEST_F(TextLabelTest, LayingOutAgainAfterAFontResizeReplacesTheLine) {
	auto l = label();
	l->setText("ab");
	const float before = l->textWidth;
	font->resize(40.0f);
	// updateText lays the text out again with the 40-pixel advances, so the width roughly doubles.
	l->updateText();
	EXPECT_EQ(shown(*l), u"ab");
	EXPECT_FLOAT_EQ(l->textWidth, advance(u"ab"));
	EXPECT_GT(l->textWidth, before * 1.5f);

	l->updateRequired = true;
	l->update(&step);
	EXPECT_EQ(l->renderedText, u"ab");
	// The layout after the resize replaces the old glyph children rather than adding to them.
	EXPECT_EQ(l->childNodes().size(), 2u);
}

TEST_F(TextLabelTest, TextIsReadAsUtf8AndEachBrokenSequenceBecomesOneReplacementCharacter) {
	constexpr char16_t bad = 0xFFFD;
	struct Case {
		const char* name;
		std::string bytes;
		std::u16string characters;
	};
	// Each broken sequence or stray byte becomes one replacement character; a code point past
	// U+FFFF also becomes one, because text holds 16-bit characters.
	const Case cases[] = {
	    {"ASCII as it is", "Score: 10 / 20!", u"Score: 10 / 20!"},
	    {"two, three bytes", "Caf\xC3\xA9 \xC3\x80 \xE2\x82\xAC", u"Caf\u00E9 \u00C0 \u20AC"},
	    {"the last 16-bit character", "\xEF\xBF\xBF", u"\uFFFF"},
	    {"past U+FFFF",
	     "a\xF0\x9F\x98\x80"
	     "b",
	     std::u16string{u'a', bad, u'b'}},
	    {"stray continuation bytes", "\x80\xBFx", std::u16string{bad, bad, u'x'}},
	    {"a sequence cut by the next character", "\xC3x\xE2\x82y", std::u16string{bad, u'x', bad, u'y'}},
	    {"cut by the end", "ab\xE2\x82", std::u16string{u'a', u'b', bad}},
	    {"overlong", "\xC0\xAF\xE0\x80\xAF", std::u16string{bad, bad, bad, bad, bad}},
	    {"a surrogate", "\xED\xA0\x80", std::u16string{bad, bad, bad}},
	    {"past U+10FFFF, and bytes never used", "\xF4\x90\x80\x80\xFE\xFF",
	     std::u16string{bad, bad, bad, bad, bad, bad}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto l = label();
		l->setText(c.bytes);
		EXPECT_EQ(l->text, c.characters);
		EXPECT_EQ(shown(*l), c.characters);
	}
}

TEST_F(TextLabelTest, SplittingKeepsEmptyPiecesButNotAnEmptyLastOne) {
	using Pieces = std::vector<std::u16string>;
	// Empty pieces between separators and at the start are kept; only an empty last piece is
	// dropped, and empty input gives no pieces at all.
	EXPECT_EQ(TextLabel::splitText(u"ab cd", u' '), (Pieces{u"ab", u"cd"}));
	EXPECT_EQ(TextLabel::splitText(u" ab  cd ", u' '), (Pieces{u"", u"ab", u"", u"cd"}));
	EXPECT_EQ(TextLabel::splitText(u"", u' '), Pieces{});
}

TEST_F(TextLabelTest, AControlledLabelShowsTheClampedValueAndRebuildsOnlyWhenItMoves) {
	float target = 3.7f;
	TextLabelControlled l(&target, 0.0f, 10.0f, uiWorld, font.get(), shader);
	l.prefix = "x";
	// The text stays empty until the first update reads the target.
	EXPECT_TRUE(l.text.empty()) << "built in the first update";
	l.update(&step);
	// With no decimals, 3.7 is rounded to 4 and shown after the prefix.
	EXPECT_EQ(l.renderedText, u"x4");
	EXPECT_FLOAT_EQ(l.value, 3.7f);

	// Not rebuilt while the value stays: the new prefix does not show.
	l.prefix = "y";
	l.update(&step);
	EXPECT_EQ(l.renderedText, u"x4");

	struct Case {
		float target;
		int decimals;
		std::u16string shown;
	};
	// The target is clamped to 0 to 10 before formatting, so 12 shows as 10 and -3 as 0; 2.26 with
	// one decimal is 2.3.
	const Case cases[] = {{12.0f, 0, u"y10"}, {-3.0f, 0, u"y0"}, {2.26f, 1, u"y2.3%"}, {0.5f, 3, u"y0.500%"}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.target);
		// Decimals and suffix change before the target does, and the new target is what makes the
		// update rebuild.
		l.decimals = c.decimals;
		l.suffix = c.decimals > 0 ? "%" : "";
		target = c.target;
		l.update(&step);
		EXPECT_EQ(l.renderedText, c.shown);
	}
}

TEST_F(TextLabelTest, AControlledLabelBuildsItsFirstTextForLargeValuesToo) {
	// One more than the target rounds back to the target itself here.
	float target = 1.0e8f;
	// At 1e8, adding 1 to the float leaves it unchanged; the first update still has to build a
	// text for it.
	ASSERT_EQ(target + 1.0f, target);
	TextLabelControlled l(&target, 0.0f, 1.0e9f, uiWorld, font.get(), shader);
	l.update(&step);
	EXPECT_EQ(l.renderedText, u"100000000");
}

namespace {

/// A label of the pixel font at 288 pixels, where one font pixel is exactly 25 screen
/// pixels, drawn through a UI layer over the whole window into a frame buffer.
class TextLabelRenderTest : public TextLabelTest {
protected:
	static constexpr int size = 256;
	using Rgba = std::array<int, 4>;

	void SetUp() override {
		TextLabelTest::SetUp();
		// The pixel font at 288 pixels makes each font pixel 25 screen pixels, so edges in the
		// picture fall on known whole pixels.
		pixelFont = std::make_unique<Font>(posePixel, false, PIXELS, 288.0f);
		// The colour is set on the shared shader, so every label drawn with it uses this ink.
		shader->textComponent->textColor = glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
		target = std::make_unique<StandardFrameBuffer>(false);
		target->bindFrameBuffer();
		glViewport(0, 0, size, size);
		glEnable(GL_BLEND);
		// Blending mixes glyph alpha over the cleared picture, so pixels outside the glyphs keep
		// the clear colour.
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		options.viewPortDimensions = {0, 0, size, size};
		options.depthTest = false;
		layer = std::make_unique<UILayer>(0, 0, 0, 0);
		layer->resize(0, size, 0, size);
		layer->background->setVisible(false);
	}
	// Resources go in the reverse order of SetUp; the base TearDown runs last, so the shader is
	// released only after the layer and its labels are gone.
	void TearDown() override {
		layer.reset();
		pixelFont.reset();
		glDisable(GL_BLEND);
		target.reset();
		FrameBufferInterface::popFrameBuffer();
		TextLabelTest::TearDown();
	}

	void draw() {
		layer->update(&step);
		// The picture is cleared to fully transparent black, so any pixel not drawn reads as 0, 0,
		// 0, 0.
		glClearColor(0, 0, 0, 0);
		glClear(GL_COLOR_BUFFER_BIT);
		MatrixStack stack;
		layer->render(&stack, &options);
		picture.resize(size * size * 4);
		// The whole picture is read at once, row by row from the bottom, as four bytes per pixel.
		glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
	}

	Rgba at(int x, int y) const {
		// The offset is (y x 256 + x) x 4, with y counted from the bottom of the picture.
		const unsigned char* p = &picture[static_cast<std::size_t>((y * size + x) * 4)];
		return {p[0], p[1], p[2], p[3]};
	}

	std::unique_ptr<Font> pixelFont;
	std::unique_ptr<StandardFrameBuffer> target;
	std::unique_ptr<UILayer> layer;
	RenderOptions options;
	std::vector<unsigned char> picture;
};

} // namespace

TEST_F(TextLabelRenderTest, TextIsDrawnInTheTextColourStandingOnTheContentBoxBottom) {
	auto* l = new TextLabel(layer->world, pixelFont.get(), shader);
	layer->addChild(l);
	// The margins put the pen at 20, 30, which is where the baseline starts.
	l->setMarginLeft(20);
	l->setMarginBottom(30);
	l->setText("LL");
	draw();

	const Rgba ink{255, 0, 255, 255};
	const Rgba clear{0, 0, 0, 0};
	// The first L: a stem 25 pixels wide from the pen up, and its foot along the baseline.
	EXPECT_EQ(at(20, 30), ink);
	// The stem goes up five font pixels: 125 screen pixels, from 30 to 154.
	EXPECT_EQ(at(44, 154), ink);
	// The foot runs three font pixels to the right of the pen, from 20 to 94, and one font pixel
	// up, from 30 to 54.
	EXPECT_EQ(at(94, 54), ink);
	EXPECT_EQ(at(20, 29), clear) << "nothing below the baseline";
	EXPECT_EQ(at(19, 30), clear);
	EXPECT_EQ(at(20, 155), clear);
	EXPECT_EQ(at(45, 55), clear) << "inside the L";
	EXPECT_EQ(at(95, 30), clear) << "the air after the L";
	// The second L starts one advance (four font pixels) later.
	EXPECT_EQ(at(119, 30), clear);
	// One advance of four font pixels, or 100 screen pixels, moves the second L from 20 to 120.
	EXPECT_EQ(at(120, 30), ink);
	EXPECT_EQ(at(144, 154), ink);

	// Unloaded and loaded again, as for a new context: the glyphs still draw.
	layer->unload();
	layer->load();
	draw();
	EXPECT_EQ(at(20, 30), ink);
	EXPECT_EQ(at(144, 154), ink);
	EXPECT_TRUE(noGlError());
}

// A word with accents, given as UTF-8 (as source files and JSON hold it), shows the font's own
// letters, exactly as the same characters given one by one.
TEST_F(TextLabelRenderTest, AnAccentedWordInUtf8ShowsTheFontsLetters) {
	// Each call adds a new label at the same place, draws it and returns a copy of the picture.
	const auto drawn = [&](const std::function<void(TextLabel&)>& setText) {
		auto* l = new TextLabel(layer->world, font.get(), shader);
		layer->addChild(l);
		l->setMarginLeft(10);
		l->setMarginBottom(100);
		setText(*l);
		draw();
		// The layer keeps it, out of the next picture.
		l->setVisible(false);
		return picture;
	};
	const std::u16string word = u"Caf\u00E9 \u00C0 \u20AC";
	const std::vector<unsigned char> fromUtf8 =
	    drawn([](TextLabel& l) { l.setText("Caf\xC3\xA9 \xC3\x80 \xE2\x82\xAC"); });
	const std::vector<unsigned char> fromCharacters = drawn([&](TextLabel& l) {
		// Setting the characters directly and laying out again skips UTF-8 decoding, giving a
		// reference to compare the decoded text with.
		l.text = word;
		l.updateText();
	});
	// Plain letters in place of the accented ones must draw differently, or the comparison above
	// would prove nothing.
	const std::vector<unsigned char> ascii = drawn([](TextLabel& l) { l.setText("Cafe A E"); });
	EXPECT_TRUE(fromUtf8 == fromCharacters) << "the same pixels as the letters themselves";
	EXPECT_FALSE(fromUtf8 == ascii) << "the accents are drawn";
	EXPECT_TRUE(noGlError());
}
