#include "textures/EngineArt.h"

#include "common/NimbrelLogo.h"
#include "common/PixelFont.h"

namespace engineart {

namespace {

// The splash pictures are drawn at 128 x 64 and enlarged by this factor, so their pixels
// stay square and sharp when the engine draws them smoothly filtered.
constexpr int splashScale = 6;

/// The cloud emblem at one pixel per cell, lit from above.
Canvas emblem() {
	const auto& rows = nimbrelLogo();
	Canvas c(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
	for (int y = 0; y < c.height(); ++y) {
		for (int x = 0; x < c.width(); ++x) {
			if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
				c.set(x, y, y < 3 ? pal::white : (y < 7 ? pal::skyLight : pal::sky));
			}
		}
	}
	return c;
}

} // namespace

Canvas placeholder() {
	Canvas c(32, 32);
	for (int y = 0; y < 32; ++y) {
		for (int x = 0; x < 32; ++x) {
			c.set(x, y, (x / 4 + y / 4) % 2 ? pal::blush : pal::shell);
		}
	}
	Canvas logo(32, 32);
	logo.blit(emblem(), 8, 11);
	logo.outline(pal::ink);
	c.blit(logo, 0, 0);
	return c.scaled(8);
}

Canvas engineSplash() {
	Canvas c(128, 64);
	Canvas art(128, 64);
	art.blit(emblem().scaled(3), 6, 18);
	pixelfont::drawText(art, "NIMBREL", 58, 22, pal::cream, 2);
	pixelfont::drawText(art, "ENGINE", 58, 37, pal::sky, 1);
	art.outline(pal::skyDeep);
	c.blit(art, 0, 0);
	return c.scaled(splashScale);
}

Canvas makersSplash() {
	// A round little quail with a head plume.
	const Sprite quail = {{
	    ".....kk.........",
	    "......kk........",
	    "....yyyyy.......",
	    "...yyyyyyy......",
	    "..yyykyyyyy.....",
	    ".YYyyyyyyyyy....",
	    "...yyyyyyyyyy...",
	    "...yyyyyyyyyyyy.",
	    "...ynnyyyyyyyYYY",
	    "...yyyyyyyyyYYY.",
	    "....yyyyyyyYYY..",
	    ".....yyyyyyy....",
	    "......Y...Y.....",
	    ".....YY..YY.....",
	}};
	Canvas bird(quail.width(), quail.height());
	bird.sprite(quail, 0, 0);
	Canvas art(128, 64);
	art.blit(bird.scaled(3), 8, 11);
	pixelfont::drawText(art, "QUORRIN", 62, 22, pal::gold, 2);
	pixelfont::drawText(art, "GAMES", 62, 37, pal::pink, 1);
	art.outline(pal::wine);
	Canvas c(128, 64);
	c.blit(art, 0, 0);
	return c.scaled(splashScale);
}

} // namespace engineart
