#include "textures/Room.h"

#include <cmath>
#include <vector>

namespace room {

namespace {

// A cloud is a few round puffs over a flat base. Offsets are from the cloud's base centre.
struct Puff {
	int dx, dy;
	float r;
};
struct Cloud {
	int x, baseY;
	std::vector<Puff> puffs;
};

// Far to near: small flat wisps, middling heaps, one big towering cloud.
const std::vector<Cloud> layerClouds[3] = {
    {
        {4, 12, {{0, -1, 2.5f}, {3, -2, 3.0f}, {7, -1, 2.0f}}},
        {30, 22, {{0, -1, 2.0f}, {3, -2, 2.5f}, {6, -1, 2.0f}, {9, -1, 1.5f}}},
        {48, 9, {{0, -1, 2.0f}, {3, -1, 2.5f}}},
    },
    {
        {12, 24, {{0, -2, 3.0f}, {4, -4, 4.0f}, {9, -3, 3.5f}, {13, -2, 2.5f}}},
        {44, 15, {{0, -2, 2.5f}, {4, -3, 3.5f}, {8, -2, 3.0f}}},
    },
    {
        {28, 19, {{0, -3, 4.0f}, {5, -6, 5.5f}, {11, -8, 5.0f}, {16, -4, 4.5f}, {20, -2, 3.0f}}},
    },
};

void setWrapped(Canvas& c, int x, int y, Rgba colour) {
	c.set(((x % c.width()) + c.width()) % c.width(), y, colour);
}

void drawCloud(Canvas& c, const Cloud& cloud, bool far) {
	// Light from above: white tops, a shaded band above the flat base, a darker base line.
	for (int y = cloud.baseY - 16; y < cloud.baseY; ++y) {
		for (int x = cloud.x - 8; x < cloud.x + 28; ++x) {
			bool inside = false;
			for (const Puff& p : cloud.puffs) {
				const float nx = x + 0.5f - (cloud.x + p.dx);
				const float ny = y + 0.5f - (cloud.baseY + p.dy);
				inside = inside || nx * nx + ny * ny <= p.r * p.r;
			}
			if (!inside) {
				continue;
			}
			const int fromBase = cloud.baseY - 1 - y;
			Rgba colour = far ? pal::cloudShade : pal::white;
			if (fromBase == 0) {
				colour = far ? pal::cloudShadow : pal::cloudShade;
			} else if (fromBase == 1 && !far) {
				colour = pal::cloudShade;
			}
			setWrapped(c, x, y, colour);
		}
	}
}

// Buildings on the horizon at the bottom of the window: x, width and height above y = 27.
struct Building {
	int x, w, h;
};
const Building skyline[] = {{21, 3, 4}, {24, 4, 6}, {28, 3, 3}, {31, 2, 5}, {33, 5, 7}, {38, 3, 4}, {41, 2, 6}};

void drawSkyline(Canvas& c, bool night) {
	for (const Building& b : skyline) {
		c.fillRect(b.x, 27 - b.h, b.w, b.h, night ? pal::plum : pal::cloudShadow);
		// Lit windows at night, one column of them per building.
		if (night) {
			for (int y = 27 - b.h + 1; y < 26; y += 2) {
				c.set(b.x + b.w / 2, y, pal::gold);
			}
		}
	}
}

void drawCurtain(Canvas& c, int x, bool tiedRight) {
	// Folds as vertical stripes; the tie pulls the cloth in at y = 22.
	for (int y = 3; y <= 33; ++y) {
		int w = 6;
		if (y >= 19 && y <= 25) {
			w = 4 + std::abs(y - 22) / 2;
		}
		const int x0 = tiedRight ? x + 6 - w : x;
		for (int i = 0; i < w; ++i) {
			const int col = tiedRight ? w - 1 - i : i;
			c.set(x0 + i, y, col % 3 == 1 ? pal::pink : (col % 3 == 2 ? pal::rose : pal::blush));
		}
		c.set(tiedRight ? x0 : x0 + w - 1, y, pal::wine);
	}
	c.fillRect(tiedRight ? x + 1 : x, 21, 5, 2, pal::gold);
	c.fillRect(tiedRight ? x + 1 : x, 22, 5, 1, pal::goldDark);
}

void drawPlant(Canvas& c) {
	const Sprite plant = {{
	    "...tT.tT...",
	    "..tTt.tTt..",
	    ".tTt..tTt..",
	    "tTt.tT.tTt.",
	    "tt.tTtt.tt.",
	    "t..tTtTt.t.",
	    "...tttTt...",
	    "..ttttttt..",
	    ".....t.....",
	    "..rrrrrrr..",
	    "..nnnnnnn..",
	    "...rrrrr...",
	    "...rrrrr...",
	    "...wwwww...",
	}};
	Canvas layer(64, 64);
	layer.sprite(plant, 4, 28);
	layer.outline(pal::ink);
	c.blit(layer, 0, 0);
}

void drawStudioLight(Canvas& c) {
	// An umbrella light on a tripod, leaning in towards the middle of the room.
	const Sprite lamp = {{
	    "....cccccc..", "..ccWWWWWcc.", ".cWWWWWWWWc.", "cWWWWWWWWWWc", "ahahahahahah", ".....yy.....",
	    ".....GG.....", "......G.....", "......G.....", "......G.....", "......G.....", "......G.....",
	    "......G.....", "......G.....", "......G.....", "......G.....", "......G.....", "......G.....",
	    "......G.....", ".....GGG....", "....G.G.G...", "...G..G..G..", "..G...G...G.",
	}};
	Canvas layer(64, 64);
	layer.sprite(lamp, 51, 18);
	layer.outline(pal::ink);
	c.blit(layer, 0, 0);
}

void drawFloor(Canvas& c) {
	for (int y = 42; y < 64; ++y) {
		const int plank = (y - 42) / 3;
		const Rgba base = plank % 2 ? pal::wood : pal::woodLight;
		c.hline(0, 63, y, (y - 42) % 3 == 2 ? pal::woodDark : base);
		// Staggered joints between plank ends.
		for (int x = (plank * 23) % 29; x < 64; x += 29) {
			if ((y - 42) % 3 != 2) {
				c.set(x, y, pal::woodDark);
			}
		}
	}
	// The rug the poser stands on.
	c.fillEllipse(32, 50.5f, 16, 5, pal::rose);
	c.fillEllipse(32, 50.5f, 15, 4, pal::pink);
	c.fillEllipse(32, 50.5f, 11, 2.5f, pal::blush);
}

Rgba nightShade(Rgba c) {
	// Night keeps the palette: each colour steps to a darker one of its family.
	struct Step {
		Rgba from, to;
	};
	static const Step steps[] = {
	    {pal::shell, pal::greyDark},  {pal::blush, pal::plum},     {pal::cream, pal::grey},
	    {pal::white, pal::greyLight}, {pal::pink, pal::wine},      {pal::rose, pal::wine},
	    {pal::woodLight, pal::wood},  {pal::wood, pal::woodDark},  {pal::woodDark, pal::plum},
	    {pal::teal, pal::greyDark},   {pal::tealLight, pal::grey}, {pal::wine, pal::plum},
	    {pal::gold, pal::goldDark},   {pal::greyLight, pal::grey}, {pal::grey, pal::greyDark},
	    {pal::greyDark, pal::plum},
	};
	for (const Step& s : steps) {
		if (s.from == c) {
			return s.to;
		}
	}
	return c;
}

} // namespace

Canvas room(bool night) {
	Canvas c(64, 64, pal::shell);

	// Wallpaper: a sparse diamond pattern, kept off the top-left corner where the score sits.
	for (int y = 3; y < 31; y += 6) {
		for (int x = 2 + (y / 6 % 2) * 3; x < 64; x += 6) {
			if (!(x < 18 && y < 15)) {
				c.set(x, y, pal::blush);
			}
		}
	}
	// Panelled lower wall with a rail and a skirting board.
	c.fillRect(0, 32, 64, 8, pal::blush);
	c.hline(0, 63, 32, pal::cream);
	c.hline(0, 63, 33, pal::pink);
	for (int x = 5; x < 64; x += 10) {
		c.vline(x, 35, 38, pal::pink);
		c.vline(x + 7, 35, 38, pal::pink);
		c.hline(x, x + 7, 35, pal::pink);
		c.hline(x, x + 7, 38, pal::pink);
	}
	c.fillRect(0, 40, 64, 2, pal::wine);

	// The window: frame, cross bars, sill; the glass is cut out last.
	c.fillRect(19, 4, 26, 25, pal::white);
	c.hline(19, 44, 28, pal::cloudShade);
	c.fillRect(17, 29, 30, 2, pal::cream);
	c.hline(17, 46, 31, pal::rose);
	for (const Pane& p : panes) {
		c.fillRect(p.x, p.y, p.w, p.h, pal::clear);
	}
	drawSkyline(c, night);

	// Curtain rod with gold ends, curtains tied back at each side.
	c.hline(11, 52, 2, pal::woodDark);
	c.fillRect(10, 1, 2, 3, pal::gold);
	c.fillRect(52, 1, 2, 3, pal::gold);
	drawCurtain(c, 13, false);
	drawCurtain(c, 45, true);

	drawFloor(c);
	drawPlant(c);
	drawStudioLight(c);

	if (night) {
		for (int y = 0; y < 64; ++y) {
			for (int x = 0; x < 64; ++x) {
				c.set(x, y, nightShade(c.get(x, y)));
			}
		}
	}
	return c;
}

Canvas playRoom() {
	Canvas c = room();
	// A cream card framed in ink, one pixel of air around the digits; its left edge meets the
	// energy bar, so the two read as one display.
	c.fillRect(3, 5, 15, 9, pal::ink);
	c.fillRect(4, 6, 13, 7, pal::cream);
	return c;
}

Canvas clouds(int layer) {
	if (layer == 1) {
		// The far layer is the sky itself: blue above, paler towards the horizon, a dithered
		// band between, so the frame behind never shows.
		Canvas c(64, 64, pal::sky);
		for (int y = 0; y < 64; ++y) {
			for (int x = 0; x < 64; ++x) {
				if (y >= 20 || (y >= 14 && (x + y) % 2 == 0) || (y >= 17 && (x + y) % 4 != 1)) {
					c.set(x, y, pal::skyLight);
				}
			}
		}
		for (const Cloud& cloud : layerClouds[0]) {
			drawCloud(c, cloud, true);
		}
		return c;
	}
	Canvas c(64, 64);
	for (const Cloud& cloud : layerClouds[layer - 1]) {
		drawCloud(c, cloud, false);
	}
	return c;
}

Canvas nightSky() {
	Canvas c(64, 64, pal::skyDeep);
	for (int y = 0; y < 64; ++y) {
		for (int x = 0; x < 64; ++x) {
			if (y < 14 || (y < 18 && (x + y) % 2 == 0)) {
				c.set(x, y, pal::plum);
			}
		}
	}
	const int stars[][2] = {{23, 8}, {29, 12}, {36, 7}, {41, 11}, {24, 18}, {39, 19}, {34, 15}};
	for (const auto& s : stars) {
		c.set(s[0], s[1], pal::cream);
	}
	c.fillCircle(38.5f, 9.5f, 3.0f, pal::cream);
	c.fillCircle(39.5f, 8.5f, 2.5f, pal::plum);
	return c;
}

Canvas roomWithSky(bool night) {
	Canvas c = night ? nightSky() : clouds(1);
	if (!night) {
		c.blit(clouds(2), 0, 0);
		c.blit(clouds(3), 0, 0);
	}
	c.blit(room(night), 0, 0);
	return c;
}

} // namespace room
