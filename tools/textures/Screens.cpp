#include "textures/Screens.h"

#include "common/PixelFont.h"
#include "textures/Figures.h"
#include "textures/Room.h"

#include <cmath>
#include <string>

namespace screens {

namespace {

using figures::Shot;

/// Lettering with a dark outline and a drop shadow, readable over any picture.
void outlinedText(Canvas& c, const std::string& text, int cx, int y, Rgba fill, int scale = 1,
                  Rgba shadow = pal::wine) {
	Canvas t(c.width(), c.height());
	pixelfont::drawTextCentred(t, text, cx, y, fill, scale);
	t.outline(pal::ink);
	Canvas s = t;
	for (int j = 0; j < s.height(); ++j) {
		for (int i = 0; i < s.width(); ++i) {
			if (!s.get(i, j).transparent()) {
				s.set(i, j, shadow);
			}
		}
	}
	c.blit(s, 0, 1);
	c.blit(t, 0, 0);
}

enum class Backdrop { Stripes, Dots, Rays, Sky, Studio };

void paintBackdrop(Canvas& c, Backdrop kind, Rgba base, Rgba detail) {
	c.fill(base);
	const int w = c.width(), h = c.height();
	switch (kind) {
	case Backdrop::Stripes:
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				if ((x + y) % 8 < 3) {
					c.set(x, y, detail);
				}
			}
		}
		break;
	case Backdrop::Dots:
		for (int y = 1; y < h; y += 4) {
			for (int x = 1 + (y / 4 % 2) * 2; x < w; x += 4) {
				c.set(x, y, detail);
			}
		}
		break;
	case Backdrop::Rays: {
		const float cx = w / 2.0f, cy = h * 0.4f;
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				const float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
				if (static_cast<int>(std::floor(a / 3.14159265f * 8.0f + 16.0f)) % 2 == 0) {
					c.set(x, y, detail);
				}
			}
		}
		break;
	}
	case Backdrop::Sky:
		for (int y = h / 2; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				if (y > h * 2 / 3 || (x + y) % 2 == 0) {
					c.set(x, y, detail);
				}
			}
		}
		c.fillCircle(6, h - 9, 4, pal::white);
		c.fillCircle(10, h - 11, 4, pal::white);
		c.fillCircle(w - 7, 8, 3, pal::white);
		c.fillCircle(w - 3, 7, 3, pal::white);
		break;
	case Backdrop::Studio:
		for (int y = h / 3; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				if (y > h / 2 || (x + y) % 2 == 0) {
					c.set(x, y, detail);
				}
			}
		}
		break;
	}
}

struct SnapshotLook {
	int pose;
	Backdrop backdrop;
	Rgba base, detail;
	const char* caption;
	int dx, dy; // the card is dropped a little off centre, a different way each time
};

const SnapshotLook snapshots[snapshotCount] = {
    {1, Backdrop::Stripes, pal::blush, pal::shell, "WOW!", -2, 0},
    {2, Backdrop::Sky, pal::sky, pal::skyLight, "YES!", 1, -1},
    {3, Backdrop::Rays, pal::gold, pal::goldDark, "COOL", 2, 1},
    {1, Backdrop::Dots, pal::teal, pal::tealLight, "CHIC", -1, 1},
    {2, Backdrop::Stripes, pal::pink, pal::blush, "FAB!", 2, 0},
    {3, Backdrop::Dots, pal::plum, pal::gold, "STAR", -2, -1},
    {1, Backdrop::Sky, pal::sky, pal::skyLight, "ICON", 0, 1},
    {2, Backdrop::Rays, pal::blush, pal::pink, "SUPER", -1, 0},
    {3, Backdrop::Stripes, pal::tealLight, pal::teal, "SLAY", 1, 1},
    {1, Backdrop::Rays, pal::wine, pal::rose, "HOT!", 2, -1},
    {2, Backdrop::Dots, pal::skyLight, pal::white, "10/10", -2, 1},
    {3, Backdrop::Studio, pal::cream, pal::shell, "LOVE", 0, -1},
    {2, Backdrop::Studio, pal::greyLight, pal::grey, "VOGUE", 1, 0},
};

/// A printed photo of the poser: the head and shoulders of the play-scene figure over a backdrop.
Canvas portrait(int pose, Backdrop kind, Rgba base, Rgba detail, int w, int h, const figures::Outfit& outfit,
                bool crown = false) {
	Canvas photo(w, h);
	paintBackdrop(photo, kind, base, detail);
	const Canvas figure = figures::poser(figures::posing(pose), outfit, 0, 0, crown);
	// Centre the figure's x = 32 in the photo; its head sits near the top.
	photo.blit(figure.cropped(32 - w / 2, 8, w, h), 0, 0);
	return photo;
}

/// Separate wall photographers for the busy endings: a few flashing from the crowd.
void crowdFlashes(Canvas& c, const int (*places)[2], int count) {
	for (int i = 0; i < count; ++i) {
		figures::flashBurst(c, places[i][0], places[i][1], 5 + i % 2 * 2);
	}
}

Canvas endingFlop() {
	Canvas c = room::roomWithSky(true);
	c.blit(figures::poser(figures::sittingAsleep(), figures::everydayOutfit(), 0, 8), 0, 0);
	// Two small snores rising from the sleeper, clear of the window bars and the lamp.
	Canvas z(64, 64);
	pixelfont::drawText(z, "Z", 39, 26, pal::cream);
	pixelfont::drawText(z, "Z", 43, 21, pal::cream);
	z.outline(pal::ink);
	c.blit(z, 0, 0);
	// The words sit on a dark banner, so the window's bars do not run between the letters.
	c.fillRect(0, 0, 64, 17, pal::plum);
	c.hline(0, 63, 17, pal::ink);
	outlinedText(c, "FLOP", 32, 0, pal::greyLight, 2, pal::ink);
	outlinedText(c, "OUT OF ENERGY", 32, 11, pal::blush, 1, pal::ink);
	return c;
}

Canvas endingNewbie() {
	Canvas c = room::roomWithSky();
	c.blit(figures::poser(figures::shrugging(), figures::everydayOutfit(), 0, 9), 0, 0);
	c.blit(figures::photographer(Shot::Flash, 10), 0, 0);
	outlinedText(c, "NEWBIE", 32, 1, pal::cream, 2);
	outlinedText(c, "A FEW SNAPS", 32, 13, pal::gold);
	return c;
}

Canvas endingModel() {
	// A magazine page: a photo, a headline and columns of text.
	Canvas c(64, 64, pal::plum);
	c.fillRect(6, 2, 52, 60, pal::cream);
	c.vline(58, 3, 62, pal::ink);
	c.hline(7, 58, 62, pal::ink);
	const Canvas photo = portrait(1, Backdrop::Stripes, pal::blush, pal::shell, 24, 28, figures::everydayOutfit());
	c.fillRect(9, 18, 26, 30, pal::ink);
	c.blit(photo, 10, 19);
	for (int y = 20; y < 48; y += 3) {
		c.hline(38, y % 9 == 2 ? 50 : 54, y, pal::greyLight);
	}
	for (int y = 51; y < 60; y += 3) {
		c.hline(10, 54, y, pal::greyLight);
	}
	pixelfont::drawText(c, "P.42", 39, 54, pal::grey);
	outlinedText(c, "MODEL", 32, 1, pal::gold, 2);
	pixelfont::drawTextCentred(c, "IN A MAGAZINE", 32, 13, pal::rose);
	return c;
}

Canvas endingStar() {
	// A magazine cover with the poser on it.
	Canvas c(64, 64);
	paintBackdrop(c, Backdrop::Rays, pal::sky, pal::skyLight);
	c.blit(figures::poser(figures::posing(2), figures::everydayOutfit(), 0, 10), 0, 0);
	outlinedText(c, "POSE", 32, 2, pal::white, 3, pal::rose);
	// Cover lines and a badge.
	for (int y = 24; y < 36; y += 3) {
		c.hline(2, 9, y, pal::white);
		c.hline(55, 61, y + 2, pal::white);
	}
	c.fillCircle(53.5f, 44.5f, 7, pal::gold);
	c.fillCircle(53.5f, 44.5f, 6, pal::goldDark);
	pixelfont::drawTextCentred(c, "NO.1", 54, 42, pal::white);
	outlinedText(c, "COVER STAR", 32, 19, pal::gold);
	return c;
}

Canvas endingIcon() {
	// The red carpet: a wall of sponsors, velvet ropes, a storm of flashes.
	Canvas c(64, 64, pal::plum);
	for (int y = 2; y < 44; y += 6) {
		for (int x = (y / 6 % 2) * 4; x < 64; x += 8) {
			figures::sparkle(c, x, y, 1, pal::wine);
		}
	}
	for (int y = 44; y < 64; ++y) {
		const int half = 8 + (y - 44) * 3 / 4;
		c.hline(0, 63, y, pal::greyDark);
		c.hline(32 - half, 31 + half, y, (y % 4 == 0) ? pal::rose : pal::wine);
	}
	for (int x : {6, 14, 49, 57}) {
		c.fillRect(x, 40, 2, 12, pal::gold);
		c.fillRect(x - 1, 39, 4, 2, pal::goldDark);
	}
	c.line(8, 43, 13, 45, pal::rose, 2);
	c.line(51, 45, 56, 43, pal::rose, 2);
	const int flashes[][2] = {{6, 26}, {58, 22}, {12, 50}, {52, 52}, {3, 40}, {60, 38}};
	crowdFlashes(c, flashes, 6);
	c.blit(figures::poser(figures::posing(2), figures::goldOutfit(), 0, 3, true), 0, 0);
	const int confetti[][2] = {{20, 20}, {44, 17}, {24, 30}, {40, 33}, {17, 37}, {47, 27}, {30, 4}, {37, 8}};
	const Rgba colours[] = {pal::gold, pal::tealLight, pal::pink, pal::white};
	for (int i = 0; i < 8; ++i) {
		c.fillRect(confetti[i][0], confetti[i][1], 1 + i % 2, 2 - i % 2, colours[i % 4]);
	}
	outlinedText(c, "ICON", 32, 1, pal::gold, 2);
	outlinedText(c, "A LEGEND!", 32, 13, pal::white);
	return c;
}

} // namespace

Canvas plus() {
	Canvas c(64, 64);
	pixelfont::drawTextCentred(c, "+10", 32, 25, pal::gold);
	c.outline(pal::ink);
	return c;
}

Canvas snapshot(int number) {
	const SnapshotLook& look = snapshots[number - 1];
	Canvas c(64, 64);
	const int x = 12 + look.dx, y = 7 + look.dy;
	// The card: a soft shadow, an outline, a cream border, the photo, a caption.
	c.fillRect(x + 2, y + 2, 40, 47, pal::wine.withAlpha(140));
	c.fillRect(x, y, 40, 47, pal::ink);
	c.fillRect(x + 1, y + 1, 38, 45, pal::cream);
	Canvas photo = portrait(look.pose, look.backdrop, look.base, look.detail, 34, 30, figures::everydayOutfit());
	// A glint across the glossy print.
	for (int i = 0; i < 6; ++i) {
		photo.blend(27 + i, 1 + i, pal::white.withAlpha(170));
		photo.blend(28 + i, 1 + i, pal::white.withAlpha(170));
	}
	photo.snapToPalette();
	c.blit(photo, x + 3, y + 3);
	pixelfont::drawTextCentred(c, look.caption, x + 20, y + 37, pal::rose);
	return c;
}

Canvas menu() {
	Canvas c = room::roomWithSky();
	c.blit(figures::poser(figures::posing(3), figures::everydayOutfit(), 0, 6), 0, 0);
	c.blit(figures::photographer(Shot::Flash, 8), 0, 0);
	c.blit(figures::photographer(Shot::Ready, 56), 0, 0);
	outlinedText(c, "POSE", 32, 1, pal::gold, 3);
	return c;
}

Canvas clickPrompt() {
	Canvas c(64, 64);
	const int w = pixelfont::textWidth("CLICK!") + 8;
	const int x = 32 - w / 2, y = 55;
	c.fillRect(x + 1, y, w - 2, 9, pal::ink);
	c.fillRect(x, y + 1, w, 7, pal::ink);
	c.fillRect(x + 1, y + 1, w - 2, 7, pal::rose);
	c.hline(x + 2, x + w - 3, y + 1, pal::pink);
	pixelfont::drawTextCentred(c, "CLICK!", 32, y + 2, pal::cream);
	return c;
}

Canvas bestBoard() {
	Canvas c(64, 64);
	// A tag in the corner: its outline runs along the two sides inside the frame.
	const int x = 47, y = 48;
	c.fillRect(x, y, 64 - x, 64 - y, pal::ink);
	c.fillRect(x + 1, y + 1, 63 - x, 63 - y, pal::cream);
	pixelfont::drawText(c, "BEST", x + 1, y + 2, pal::rose);
	return c;
}

Canvas bestNewMark() {
	Canvas c(64, 64);
	outlinedText(c, "NEW!", 55, 41, pal::gold);
	return c;
}

Canvas holdHint() {
	Canvas c(64, 64);
	// A sign in the top right corner, clear of the score, the energy bar and the poser: HOLD,
	// over the two controls that pose, the left mouse button and the space bar, held down (the
	// part to press in rose).
	const int x = 41, y = 2, w = 22, h = 17;
	c.fillRect(x + 1, y, w - 2, h, pal::ink);
	c.fillRect(x, y + 1, w, h - 2, pal::ink);
	c.fillRect(x + 1, y + 1, w - 2, h - 2, pal::cream);
	pixelfont::drawTextCentred(c, "HOLD", x + w / 2, y + 2, pal::rose);
	const Sprite mouse{{
	    ".kkk.",
	    "krkak",
	    "krkak",
	    "kkkkk",
	    "kaaak",
	    "kaaak",
	    ".kkk.",
	}};
	c.sprite(mouse, x + 3, y + 8);
	const Sprite spaceBar{{
	    ".kkkkkkkkk.",
	    "krrrrrrrrrk",
	    "krrrrrrrrrk",
	    "kgggggggggk",
	    ".kkkkkkkkk.",
	}};
	c.sprite(spaceBar, x + 9, y + 10);
	return c;
}

Canvas ending(int number) {
	switch (number) {
	case 1:
		return endingFlop();
	case 2:
		return endingNewbie();
	case 3:
		return endingModel();
	case 4:
		return endingStar();
	default:
		return endingIcon();
	}
}

} // namespace screens
