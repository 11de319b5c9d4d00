/*
 * Implements the palette lookup, the shared sprite key and the pixel operations of Canvas. Pixels
 * are stored row-major in one vector, with pixel (x, y) at index y * w + x. Every positional write
 * goes through set or blend, which drop coordinates outside the picture, and get answers
 * pal::clear there. Because of that, rectangles, lines, ellipses, sprites and blits need no
 * clipping of their own, and the picture's edges read as transparent. Soft blended colours are
 * pulled back onto the palette by snapToPalette before writePng or writeJpg hands the pixels to
 * stb_image_write.
 */
#include "common/Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

const std::vector<Rgba>& pal::all() {
	static const std::vector<Rgba> colours = {
	    ink,       plum, wine,     rose,       pink,        blush,     shell,     cream,    white,
	    skyDeep,   sky,  skyLight, cloudShade, cloudShadow, teal,      tealLight, gold,     goldDark,
	    woodLight, wood, woodDark, skin,       skinShade,   greyLight, grey,      greyDark,
	};
	return colours;
}

// Searches linearly by squared RGB distance, and the strict comparison keeps the earlier entry on
// a tie. For example, {250, 250, 250, 128} is 75 from white and 474 from cream, so the result is
// white with alpha 128.
Rgba pal::nearest(Rgba c) {
	Rgba best = c;
	int bestDistance = 1 << 30;
	for (const Rgba& p : all()) {
		const int dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
		const int distance = dr * dr + dg * dg + db * db;
		if (distance < bestDistance) {
			bestDistance = distance;
			best = p.withAlpha(c.a);
		}
	}
	return best;
}

const SpriteKey& defaultKey() {
	static const SpriteKey key = {
	    {'k', pal::ink},        {'p', pal::plum},        {'w', pal::wine},      {'r', pal::rose},
	    {'n', pal::pink},       {'b', pal::blush},       {'h', pal::shell},     {'c', pal::cream},
	    {'W', pal::white},      {'D', pal::skyDeep},     {'S', pal::sky},       {'L', pal::skyLight},
	    {'C', pal::cloudShade}, {'V', pal::cloudShadow}, {'t', pal::teal},      {'T', pal::tealLight},
	    {'y', pal::gold},       {'Y', pal::goldDark},    {'u', pal::woodLight}, {'d', pal::wood},
	    {'e', pal::woodDark},   {'s', pal::skin},        {'z', pal::skinShade}, {'a', pal::greyLight},
	    {'g', pal::grey},       {'G', pal::greyDark},
	};
	return key;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : w(width), h(height), data(static_cast<size_t>(width * height), fill) {
}

Rgba Canvas::get(int x, int y) const {
	if (x < 0 || y < 0 || x >= w || y >= h) {
		return pal::clear;
	}
	return data[static_cast<size_t>(y * w + x)];
}

void Canvas::set(int x, int y, Rgba c) {
	if (x < 0 || y < 0 || x >= w || y >= h) {
		return;
	}
	data[static_cast<size_t>(y * w + x)] = c;
}

// This is straight-alpha "over": the output alpha is sa + da(1 - sa), and each channel is weighted
// by its alpha and divided by that output alpha. Skipping c.a == 0 keeps oa at least sa, so the
// division never sees zero. Rose at a = 128 over opaque white gives oa = 1, with each channel
// about half rose and half white.
void Canvas::blend(int x, int y, Rgba c) {
	if (x < 0 || y < 0 || x >= w || y >= h || c.a == 0) {
		return;
	}
	Rgba& d = data[static_cast<size_t>(y * w + x)];
	const float sa = c.a / 255.0f;
	const float da = d.a / 255.0f;
	const float oa = sa + da * (1.0f - sa);
	auto mix = [&](std::uint8_t s, std::uint8_t t) {
		return static_cast<std::uint8_t>(std::lround((s * sa + t * da * (1.0f - sa)) / oa));
	};
	d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255.0f))};
}

void Canvas::fill(Rgba c) {
	std::fill(data.begin(), data.end(), c);
}

void Canvas::fillRect(int x, int y, int width, int height, Rgba c) {
	for (int j = y; j < y + height; ++j) {
		for (int i = x; i < x + width; ++i) {
			set(i, j, c);
		}
	}
}

void Canvas::hline(int x0, int x1, int y, Rgba c) {
	for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
		set(x, y, c);
	}
}

void Canvas::vline(int x, int y0, int y1, Rgba c) {
	for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
		set(x, y, c);
	}
}

// Integer Bresenham for every direction: err holds dx + dy with dy stored negative, and one step
// may move in x, in y or in both.
void Canvas::line(int x0, int y0, int x1, int y1, Rgba c, int thickness) {
	const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
	const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
	int err = dx + dy;
	for (;;) {
		// Draws a square of side thickness around the point. For even sizes the extra pixel falls
		// right and below, since (2 - 1) / 2 is 0.
		fillRect(x0 - (thickness - 1) / 2, y0 - (thickness - 1) / 2, thickness, thickness, c);
		if (x0 == x1 && y0 == y1) {
			break;
		}
		const int e2 = 2 * err;
		if (e2 >= dy) {
			err += dy;
			x0 += sx;
		}
		if (e2 <= dx) {
			err += dx;
			y0 += sy;
		}
	}
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
	// A pixel belongs to the ellipse when its centre does, which keeps small circles round.
	for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
		for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
			const float nx = (x + 0.5f - cx) / rx;
			const float ny = (y + 0.5f - cy) / ry;
			if (nx * nx + ny * ny <= 1.0f) {
				set(x, y, c);
			}
		}
	}
}

void Canvas::replace(Rgba from, Rgba to) {
	for (Rgba& p : data) {
		if (p == from) {
			p = to;
		}
	}
}

void Canvas::snapToPalette() {
	for (Rgba& p : data) {
		if (!p.transparent()) {
			p = pal::nearest(p);
		}
	}
}

// Characters missing from the key, or mapped to a transparent colour, are skipped so the canvas
// shows through. Mirroring puts column i at x + width - 1 - i, using the first row's width.
void Canvas::sprite(const Sprite& s, int x, int y, const SpriteKey& key, bool mirrored) {
	for (int j = 0; j < s.height(); ++j) {
		const std::string& row = s.rows[static_cast<size_t>(j)];
		for (int i = 0; i < static_cast<int>(row.size()); ++i) {
			const auto found = key.find(row[static_cast<size_t>(i)]);
			if (found == key.end() || found->second.transparent()) {
				continue;
			}
			set(mirrored ? x + s.width() - 1 - i : x + i, y + j, found->second);
		}
	}
}

// Any pixel with nonzero alpha is copied as it is, without blending; only fully transparent ones
// are skipped.
void Canvas::blit(const Canvas& src, int x, int y, bool mirrored) {
	for (int j = 0; j < src.h; ++j) {
		for (int i = 0; i < src.w; ++i) {
			const Rgba p = src.get(i, j);
			if (!p.transparent()) {
				set(mirrored ? x + src.w - 1 - i : x + i, y + j, p);
			}
		}
	}
}

void Canvas::composite(const Canvas& src, int x, int y) {
	for (int j = 0; j < src.h; ++j) {
		for (int i = 0; i < src.w; ++i) {
			blend(x + i, y + j, src.get(i, j));
		}
	}
}

void Canvas::outline(Rgba c) {
	// Reads from a snapshot so that border pixels set in this pass are not taken as opaque
	// neighbours. Reading the live picture would let the border creep right and down across the
	// whole empty area.
	const Canvas before = *this;
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			if (!before.get(x, y).transparent()) {
				continue;
			}
			if (!before.get(x - 1, y).transparent() || !before.get(x + 1, y).transparent() ||
			    !before.get(x, y - 1).transparent() || !before.get(x, y + 1).transparent()) {
				set(x, y, c);
			}
		}
	}
}

// Nearest-neighbour enlargement: with factor 3, output pixel (5, 7) copies source pixel (1, 2).
Canvas Canvas::scaled(int factor) const {
	Canvas out(w * factor, h * factor);
	for (int y = 0; y < out.h; ++y) {
		for (int x = 0; x < out.w; ++x) {
			out.set(x, y, get(x / factor, y / factor));
		}
	}
	return out;
}

// Any part of the requested rectangle that lies outside the picture comes out transparent, because
// get returns pal::clear there.
Canvas Canvas::cropped(int x, int y, int width, int height) const {
	Canvas out(width, height);
	for (int j = 0; j < height; ++j) {
		for (int i = 0; i < width; ++i) {
			out.set(i, j, get(x + i, y + j));
		}
	}
	return out;
}

bool Canvas::writePng(const std::string& path) const {
	// The pixel vector is handed over as packed r, g, b, a bytes, w * 4 bytes per row.
	return stbi_write_png(path.c_str(), w, h, 4, data.data(), w * 4) != 0;
}

bool Canvas::writeJpg(const std::string& path, int quality) const {
	// JPEG holds no alpha, so only r, g and b are copied; a transparent pixel keeps whatever
	// colour it stores, black for pal::clear.
	std::vector<std::uint8_t> rgb;
	rgb.reserve(data.size() * 3);
	for (const Rgba& p : data) {
		rgb.insert(rgb.end(), {p.r, p.g, p.b});
	}
	return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), quality) != 0;
}
