#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One RGBA colour, 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba {
	std::uint8_t r = 0, g = 0, b = 0, a = 0;

	constexpr bool operator==(const Rgba&) const = default;
	constexpr bool transparent() const { return a == 0; }
	/// The same colour with another alpha.
	constexpr Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

/// The fixed palette every picture of the game is drawn from. The three rose tones are the
/// ones the game itself uses for the score text and the energy bar, so the pictures around
/// them belong to the same family.
namespace pal {
constexpr Rgba clear{0, 0, 0, 0};
constexpr Rgba ink{36, 20, 43, 255};    // outlines, darkest shade
constexpr Rgba plum{74, 40, 72, 255};   // hair, dark clothes
constexpr Rgba wine{120, 54, 69, 255};  // energy bar background
constexpr Rgba rose{160, 72, 92, 255};  // score text
constexpr Rgba pink{200, 90, 115, 255}; // energy bar fill
constexpr Rgba blush{238, 154, 164, 255};
constexpr Rgba shell{247, 207, 198, 255}; // wall
constexpr Rgba cream{255, 243, 230, 255};
constexpr Rgba white{255, 255, 255, 255};
constexpr Rgba skyDeep{63, 111, 192, 255};
constexpr Rgba sky{95, 168, 232, 255};
constexpr Rgba skyLight{168, 220, 245, 255};
constexpr Rgba cloudShade{214, 230, 245, 255};
constexpr Rgba cloudShadow{179, 200, 230, 255};
constexpr Rgba teal{42, 157, 143, 255};
constexpr Rgba tealLight{111, 214, 195, 255};
constexpr Rgba gold{255, 204, 77, 255};
constexpr Rgba goldDark{224, 143, 42, 255};
constexpr Rgba woodLight{224, 170, 116, 255};
constexpr Rgba wood{201, 139, 90, 255};
constexpr Rgba woodDark{156, 100, 64, 255};
constexpr Rgba skin{242, 184, 143, 255};
constexpr Rgba skinShade{211, 139, 106, 255};
constexpr Rgba greyLight{195, 186, 198, 255};
constexpr Rgba grey{138, 127, 142, 255};
constexpr Rgba greyDark{91, 81, 102, 255};
/// Every colour above, for snapping blended pixels back onto the palette.
const std::vector<Rgba>& all();
/// The palette colour closest to c (its alpha kept).
Rgba nearest(Rgba c);
} // namespace pal

/// A small picture drawn as text: one string per row, one character per pixel, each
/// character looked up in a key (a character missing from the key is transparent).
struct Sprite {
	std::vector<std::string> rows;
	int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
	int height() const { return static_cast<int>(rows.size()); }
};
using SpriteKey = std::map<char, Rgba>;

/// The key most sprites share, so that the same letter means the same colour everywhere.
const SpriteKey& defaultKey();

/// An RGBA picture in memory with the few drawing operations pixel art needs. Every
/// operation clips to the picture, so shapes may hang over its edges.
class Canvas {
public:
	Canvas(int width, int height, Rgba fill = pal::clear);

	int width() const { return w; }
	int height() const { return h; }
	Rgba get(int x, int y) const;
	void set(int x, int y, Rgba c);
	/// Draws c over the pixel with alpha blending (for glows and fades).
	void blend(int x, int y, Rgba c);

	void fill(Rgba c);
	void fillRect(int x, int y, int width, int height, Rgba c);
	void hline(int x0, int x1, int y, Rgba c);
	void vline(int x, int y0, int y1, Rgba c);
	/// A line of square dots of the given size (Bresenham), the way pixel limbs are drawn.
	void line(int x0, int y0, int x1, int y1, Rgba c, int thickness = 1);
	void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
	void fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }
	/// Pixels of colour `from` become `to`.
	void replace(Rgba from, Rgba to);
	/// Moves every pixel onto the nearest palette colour (after blending).
	void snapToPalette();

	void sprite(const Sprite& s, int x, int y, const SpriteKey& key = defaultKey(), bool mirrored = false);
	/// Copies the opaque pixels of src with their top-left corner at (x, y).
	void blit(const Canvas& src, int x, int y, bool mirrored = false);
	/// Draws src over this picture with alpha blending.
	void composite(const Canvas& src, int x, int y);

	/// Surrounds every opaque area with a one-pixel border (4-neighbourhood) in c.
	void outline(Rgba c);
	Canvas scaled(int factor) const;
	Canvas cropped(int x, int y, int width, int height) const;

	/// Writes an 8-bit RGBA PNG; false on failure.
	bool writePng(const std::string& path) const;
	/// Writes an RGB JPEG (alpha dropped); false on failure.
	bool writeJpg(const std::string& path, int quality) const;

	const std::vector<Rgba>& pixels() const { return data; }

private:
	int w, h;
	std::vector<Rgba> data;
};
