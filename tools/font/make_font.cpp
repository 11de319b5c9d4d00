// Builds the score font, a TrueType file whose outlines are the squares of the game's pixel
// typeface.
//
// The game draws the score with a font sized at 18 % of the window height, and the play
// scene shows the window's height as 64 frame pixels, so one em covers 0.18 x 64 = 11.52
// frame pixels. With 100 font units per font pixel and 1152 units per em, every font pixel
// lands on exactly one frame pixel, which keeps the digits crisp at any window size.
//
// Usage: make_font <output.ttf>

#include "common/PixelFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int unitsPerPixel = 100;
constexpr int unitsPerEm = 1152;
constexpr int ascender = 600;   // five rows of ink and one of air above the baseline
constexpr int descender = -200; // room for the comma's tail
constexpr int spaceAdvance = 3 * unitsPerPixel;

/// Big-endian byte writer for the font tables.
struct Bytes {
	std::vector<std::uint8_t> data;
	void u8(int v) { data.push_back(static_cast<std::uint8_t>(v)); }
	void u16(int v) {
		u8((v >> 8) & 0xff);
		u8(v & 0xff);
	}
	void u32(std::uint32_t v) {
		u16(static_cast<int>(v >> 16));
		u16(static_cast<int>(v & 0xffff));
	}
	void tag(const char* t) {
		for (int i = 0; i < 4; ++i) {
			u8(t[i]);
		}
	}
	void zeros(int n) { data.insert(data.end(), static_cast<size_t>(n), 0); }
	void pad4() {
		while (data.size() % 4) {
			u8(0);
		}
	}
	size_t size() const { return data.size(); }
};

struct Box {
	int x0, y0, x1, y1; // font units, y up
};

struct OutlineGlyph {
	std::vector<Box> boxes; // each filled box is one clockwise contour
	int advance = 0;
};

/// The ink of a pixel glyph as boxes, one per horizontal run of a row. Neighbouring boxes
/// share edges, which the non-zero fill rule renders as one solid shape.
OutlineGlyph outlineOf(const pixelfont::Glyph& g) {
	OutlineGlyph out;
	out.advance = (g.width() + 1) * unitsPerPixel;
	for (size_t row = 0; row < g.rows.size(); ++row) {
		const int top = (pixelfont::glyphHeight - static_cast<int>(row)) * unitsPerPixel;
		const std::string& r = g.rows[row];
		for (size_t col = 0; col < r.size();) {
			if (r[col] != '#') {
				++col;
				continue;
			}
			size_t end = col;
			while (end < r.size() && r[end] == '#') {
				++end;
			}
			out.boxes.push_back({static_cast<int>(col) * unitsPerPixel, top - unitsPerPixel,
			                     static_cast<int>(end) * unitsPerPixel, top});
			col = end;
		}
	}
	return out;
}

/// The glyph shown for characters the font lacks: a hollow box.
OutlineGlyph notdefGlyph() {
	const int u = unitsPerPixel;
	return {{{0, 0, u, 5 * u}, {2 * u, 0, 3 * u, 5 * u}, {u, 0, 2 * u, u}, {u, 4 * u, 2 * u, 5 * u}}, 4 * u};
}

Bytes glyphData(const OutlineGlyph& g) {
	Bytes b;
	if (g.boxes.empty()) {
		return b;
	}
	int xMin = 1 << 20, yMin = 1 << 20, xMax = -(1 << 20), yMax = -(1 << 20);
	for (const Box& box : g.boxes) {
		xMin = std::min(xMin, box.x0);
		yMin = std::min(yMin, box.y0);
		xMax = std::max(xMax, box.x1);
		yMax = std::max(yMax, box.y1);
	}
	b.u16(static_cast<int>(g.boxes.size()));
	b.u16(xMin);
	b.u16(yMin);
	b.u16(xMax);
	b.u16(yMax);
	for (size_t i = 0; i < g.boxes.size(); ++i) {
		b.u16(static_cast<int>(i * 4 + 3)); // end point of each four-point contour
	}
	b.u16(0); // no instructions: the outlines already sit on the pixel grid
	for (size_t i = 0; i < g.boxes.size() * 4; ++i) {
		b.u8(0x01); // on-curve point, coordinates as 16-bit deltas
	}
	std::vector<std::pair<int, int>> points;
	for (const Box& box : g.boxes) {
		// Clockwise with y up: filled.
		points.insert(points.end(), {{box.x0, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}, {box.x1, box.y0}});
	}
	int last = 0;
	for (const auto& p : points) {
		b.u16(p.first - last);
		last = p.first;
	}
	last = 0;
	for (const auto& p : points) {
		b.u16(p.second - last);
		last = p.second;
	}
	return b;
}

void utf16(Bytes& b, const std::string& s) {
	for (char c : s) {
		b.u16(static_cast<unsigned char>(c));
	}
}

Bytes nameTable() {
	const std::vector<std::pair<int, std::string>> names = {
	    {0, "Generated for the game Pose"}, {1, "Pose Pixel"},  {2, "Regular"},           {3, "Pose Pixel Regular 1.0"},
	    {4, "Pose Pixel Regular"},          {5, "Version 1.0"}, {6, "PosePixel-Regular"},
	};
	Bytes b;
	b.u16(0);
	b.u16(static_cast<int>(names.size()));
	b.u16(6 + 12 * static_cast<int>(names.size()));
	int offset = 0;
	for (const auto& [id, text] : names) {
		b.u16(3);     // Windows
		b.u16(1);     // Unicode BMP
		b.u16(0x409); // English (US)
		b.u16(id);
		b.u16(static_cast<int>(text.size()) * 2);
		b.u16(offset);
		offset += static_cast<int>(text.size()) * 2;
	}
	for (const auto& name : names) {
		utf16(b, name.second);
	}
	return b;
}

/// Character map, format 4: one segment per character (the typeface is small), lower case
/// letters pointing at the capitals.
Bytes cmapTable(const std::map<int, int>& charToGlyph) {
	Bytes b;
	const int segments = static_cast<int>(charToGlyph.size()) + 1;
	int searchRange = 1, entrySelector = 0;
	while (searchRange * 2 <= segments) {
		searchRange *= 2;
		++entrySelector;
	}
	searchRange *= 2;
	b.u16(0); // version
	b.u16(1); // one subtable
	b.u16(3);
	b.u16(1);
	b.u32(12);
	b.u16(4); // format
	b.u16(16 + 8 * segments);
	b.u16(0); // language
	b.u16(segments * 2);
	b.u16(searchRange);
	b.u16(entrySelector);
	b.u16(segments * 2 - searchRange);
	for (const auto& entry : charToGlyph) {
		b.u16(entry.first);
	}
	b.u16(0xffff);
	b.u16(0); // reserved pad
	for (const auto& entry : charToGlyph) {
		b.u16(entry.first);
	}
	b.u16(0xffff);
	for (const auto& [c, glyph] : charToGlyph) {
		b.u16((glyph - c) & 0xffff);
	}
	b.u16(1);
	for (int i = 0; i < segments; ++i) {
		b.u16(0);
	}
	return b;
}

std::uint32_t checksum(const std::vector<std::uint8_t>& data) {
	std::uint32_t sum = 0;
	for (size_t i = 0; i < data.size(); i += 4) {
		std::uint32_t word = 0;
		for (size_t k = 0; k < 4; ++k) {
			word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
		}
		sum += word;
	}
	return sum;
}

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: make_font <output.ttf>\n");
		return 2;
	}

	// Glyph 0 is .notdef, glyph 1 the space, then the typeface in its own order.
	std::vector<OutlineGlyph> glyphs = {notdefGlyph(), OutlineGlyph{{}, spaceAdvance}};
	std::map<int, int> charToGlyph = {{' ', 1}};
	for (const pixelfont::Glyph& g : pixelfont::glyphs()) {
		const int id = static_cast<int>(glyphs.size());
		glyphs.push_back(outlineOf(g));
		charToGlyph[static_cast<unsigned char>(g.character)] = id;
		if (g.character >= 'A' && g.character <= 'Z') {
			charToGlyph[g.character - 'A' + 'a'] = id;
		}
	}
	const int glyphCount = static_cast<int>(glyphs.size());

	Bytes glyf, loca;
	int maxPoints = 0, maxContours = 0, advanceMax = 0;
	int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
	for (const OutlineGlyph& g : glyphs) {
		loca.u32(static_cast<std::uint32_t>(glyf.size()));
		const Bytes data = glyphData(g);
		glyf.data.insert(glyf.data.end(), data.data.begin(), data.data.end());
		glyf.pad4();
		maxContours = std::max(maxContours, static_cast<int>(g.boxes.size()));
		maxPoints = std::max(maxPoints, static_cast<int>(g.boxes.size()) * 4);
		advanceMax = std::max(advanceMax, g.advance);
		for (const Box& box : g.boxes) {
			xMin = std::min(xMin, box.x0);
			yMin = std::min(yMin, box.y0);
			xMax = std::max(xMax, box.x1);
			yMax = std::max(yMax, box.y1);
		}
	}
	loca.u32(static_cast<std::uint32_t>(glyf.size()));

	Bytes head;
	head.u32(0x00010000);
	head.u32(0x00010000); // font revision 1.0
	head.u32(0);          // checksum adjustment, filled in at the end
	head.u32(0x5F0F3CF5);
	head.u16(0x000B); // baseline at y = 0, left side bearing at x = 0, integer scaling
	head.u16(unitsPerEm);
	head.zeros(16); // created and modified dates: none, so the file is the same on every run
	head.u16(xMin);
	head.u16(yMin);
	head.u16(xMax);
	head.u16(yMax);
	head.u16(0); // regular style
	head.u16(6); // smallest readable size in pixels
	head.u16(2);
	head.u16(1); // long loca offsets
	head.u16(0);

	Bytes hhea;
	hhea.u32(0x00010000);
	hhea.u16(ascender);
	hhea.u16(descender);
	hhea.u16(0);
	hhea.u16(advanceMax);
	hhea.u16(0);    // min left side bearing
	hhea.u16(0);    // min right side bearing
	hhea.u16(xMax); // max extent
	hhea.u16(1);    // upright caret
	hhea.u16(0);
	hhea.u16(0);
	hhea.zeros(8);
	hhea.u16(0);
	hhea.u16(glyphCount);

	Bytes hmtx;
	for (const OutlineGlyph& g : glyphs) {
		hmtx.u16(g.advance);
		int lsb = 0;
		if (!g.boxes.empty()) {
			lsb = std::min_element(g.boxes.begin(), g.boxes.end(), [](const Box& a, const Box& b) {
				      return a.x0 < b.x0;
			      })->x0;
		}
		hmtx.u16(lsb);
	}

	Bytes maxp;
	maxp.u32(0x00010000);
	maxp.u16(glyphCount);
	maxp.u16(maxPoints);
	maxp.u16(maxContours);
	maxp.u16(0);
	maxp.u16(0);
	maxp.u16(2); // zones
	maxp.zeros(16);

	Bytes os2;
	os2.u16(4);
	os2.u16(4 * unitsPerPixel); // average advance
	os2.u16(400);               // regular weight
	os2.u16(5);                 // normal width
	os2.u16(0);                 // installable embedding
	os2.u16(300);
	os2.u16(300);
	os2.u16(0);
	os2.u16(100); // subscript size and offset
	os2.u16(300);
	os2.u16(300);
	os2.u16(0);
	os2.u16(300); // superscript size and offset
	os2.u16(100);
	os2.u16(200);  // strikeout size and position
	os2.u16(0);    // family class
	os2.zeros(10); // panose
	os2.u32(1);    // Basic Latin
	os2.zeros(12);
	os2.tag("NONE");
	os2.u16(0x40); // regular
	os2.u16(' ');
	os2.u16('z');
	os2.u16(ascender);
	os2.u16(descender);
	os2.u16(0);
	os2.u16(ascender);
	os2.u16(-descender);
	os2.u32(1); // Latin 1 code page
	os2.u32(0);
	os2.u16(3 * unitsPerPixel); // x height
	os2.u16(5 * unitsPerPixel); // cap height
	os2.u16(0);
	os2.u16(' ');
	os2.u16(1);

	Bytes post;
	post.u32(0x00030000); // no glyph names
	post.u32(0);
	post.u16(-unitsPerPixel);
	post.u16(unitsPerPixel);
	post.zeros(20);

	const std::vector<std::pair<const char*, Bytes>> tables = {
	    {"OS/2", os2},         {"cmap", cmapTable(charToGlyph)},
	    {"glyf", glyf},        {"head", head},
	    {"hhea", hhea},        {"hmtx", hmtx},
	    {"loca", loca},        {"maxp", maxp},
	    {"name", nameTable()}, {"post", post},
	};

	Bytes font;
	const int tableCount = static_cast<int>(tables.size());
	int searchRange = 1, entrySelector = 0;
	while (searchRange * 2 <= tableCount) {
		searchRange *= 2;
		++entrySelector;
	}
	font.u32(0x00010000);
	font.u16(tableCount);
	font.u16(searchRange * 16);
	font.u16(entrySelector);
	font.u16(tableCount * 16 - searchRange * 16);
	std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tableCount);
	size_t headOffset = 0;
	for (const auto& [tag, table] : tables) {
		font.tag(tag);
		font.u32(checksum(table.data));
		font.u32(offset);
		font.u32(static_cast<std::uint32_t>(table.size()));
		if (std::string(tag) == "head") {
			headOffset = offset;
		}
		offset += static_cast<std::uint32_t>((table.size() + 3) & ~size_t{3});
	}
	for (const auto& entry : tables) {
		font.data.insert(font.data.end(), entry.second.data.begin(), entry.second.data.end());
		font.pad4();
	}
	const std::uint32_t adjustment = 0xB1B0AFBAu - checksum(font.data);
	for (int i = 0; i < 4; ++i) {
		font.data[headOffset + 8 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(adjustment >> (24 - 8 * i));
	}

	std::ofstream out(argv[1], std::ios::binary);
	out.write(reinterpret_cast<const char*>(font.data.data()), static_cast<std::streamsize>(font.data.size()));
	if (!out) {
		std::fprintf(stderr, "make_font: could not write %s\n", argv[1]);
		return 1;
	}
	return 0;
}
