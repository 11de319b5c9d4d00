#include "textures/Figures.h"

#include "common/PixelFont.h"

namespace figures {

namespace {

// The poser's head and body, drawn centred on x = 32 (the head's top-left at (27, 12)).
// The hair is a side-swept bob, long on the left.
const Sprite head = {{
    "..ppppppp..",
    ".pprrppppp.",
    "pprpppppppp",
    "ppppppsssp.",
    "ppsssssssp.",
    "ppsssssssp.",
    "ppsssssssp.",
    "ppsssssssp.",
    "pp.sssssp..",
    "pp..sss....",
}};
constexpr Point headAt{27, 12};

// Jacket (J, j) and skirt (K, f) are keyed per outfit; the rest comes from the palette.
const Sprite body = {{
    "....sss....",
    "..JJsssJJ..",
    ".JJjJsJjJJ.",
    ".JJjJJJjJJ.",
    ".JJJJyJJJJ.",
    ".JJJJJJJJJ.",
    ".JJJJyJJJJ.",
    ".wwwwwwwww.",
    "..KKKKKKK..",
    "..KKfKKKK..",
    "..KKfKKfK..",
    ".KKKfKKfKK.",
    ".KKfKKKfKK.",
    ".KKfKKKKfK.",
    "KKKfKKKKfKK",
}};
constexpr Point bodyAt{27, 22};
constexpr Point leftShoulder{27, 24}, rightShoulder{36, 24};
constexpr Point leftHip{30, 36}, rightHip{33, 36};

const Sprite crownSprite = {{
    "y.y.y",
    "yyyyy",
    "yYyYy",
}};

struct FacePixel {
	int col, row;
	Rgba colour;
};

std::vector<FacePixel> facePixels(Face face) {
	const Rgba k = pal::ink, r = pal::rose, n = pal::pink, w = pal::white;
	switch (face) {
	case Face::Calm:
		return {{3, 5, k}, {7, 5, k}, {5, 7, r}};
	case Face::Wink:
		return {{2, 5, k}, {3, 5, k}, {7, 4, k}, {7, 5, k}, {4, 7, r}, {5, 7, r}, {6, 7, r}, {2, 6, n}, {8, 6, n}};
	case Face::Grin:
		return {{3, 4, k}, {3, 5, k}, {7, 4, k}, {7, 5, k}, {4, 7, k},
		        {5, 7, k}, {6, 7, k}, {5, 8, n}, {2, 6, n}, {8, 6, n}};
	case Face::Shades:
		return {{2, 4, k}, {3, 4, w}, {4, 4, k}, {5, 4, k}, {6, 4, k}, {7, 4, w}, {8, 4, k}, {2, 5, k},
		        {3, 5, k}, {4, 5, k}, {6, 5, k}, {7, 5, k}, {8, 5, k}, {5, 7, r}, {6, 7, r}};
	case Face::Asleep:
		return {{2, 5, k}, {3, 5, k}, {7, 5, k}, {8, 5, k}, {5, 7, r}};
	case Face::Oh:
		return {{3, 5, k}, {7, 5, k}, {5, 7, k}, {5, 8, k}};
	}
	return {};
}

void limb(Canvas& c, Point from, Point via, Point to, Rgba upper, Rgba lower) {
	c.line(from.x, from.y, via.x, via.y, upper, 2);
	c.line(via.x, via.y, to.x, to.y, lower, 2);
}

// Photographers: W walking (seen from the side, camera on its strap), R ready (seen from
// behind, camera raised towards the poser). 13 wide, 20 high, feet on the last row.
const Sprite walking = {{
    ".............", "....rrrr.....", "...rrrrrwww..", "...pssss.....", "...psssks....",
    "....sssss....", ".....ss......", "...gggkggg...", "..gggggkggg..", "..ggaaaaag...",
    "..ggkkkkkkk..", "..ggkkkkWak..", "..ggkkkkkkk..", "..gggsssggg..", "..GGGGGGGGG..",
    "...GGG.GGG...", "..GGG...GGG..", ".GG.......GG.", ".GG.......GG.", "kkk.......kkk",
}};

const Sprite ready = {{
    "....aaaaa....", "..kkkkkkkkk..", ".skkLLLLLkks.", ".skkLLLLLkks.", ".gkkkkkkkkkg.",
    ".gg.rrrrr.gg.", ".gg.rrrrr.gg.", ".gg.ppppp.gg.", "..gg.ppp.gg..", "..ggggggggg..",
    "..ggggggggg..", "..ggggGgggg..", "..ggggGgggg..", "..GGGGGGGGG..", "...GGG.GGG...",
    "...GGG.GGG...", "...GG...GG...", "...GG...GG...", "...GG...GG...", "..kkk...kkk..",
}};

} // namespace

const Pose& relaxed() {
	static const Pose p{{25, 30}, {25, 35}, {38, 30}, {38, 35}, {30, 44}, {30, 49}, {33, 44}, {33, 49}, Face::Calm, {}};
	return p;
}

const Pose& posing(int number) {
	static const Pose poses[] = {
	    // 1: a hand on the hip, the other thrown up behind the head, a wink.
	    {{22, 29},
	     {27, 33},
	     {40, 18},
	     {38, 10},
	     {29, 43},
	     {28, 49},
	     {35, 43},
	     {36, 49},
	     Face::Wink,
	     {{13, 14}, {48, 27}, {17, 40}}},
	    // 2: both arms up in a V, legs apart, a grin.
	    {{22, 19},
	     {20, 11},
	     {41, 19},
	     {43, 11},
	     {28, 43},
	     {26, 49},
	     {35, 43},
	     {37, 49},
	     Face::Grin,
	     {{13, 24}, {50, 24}, {32, 5}}},
	    // 3: pointing at the camera, one leg kicked out, sunglasses.
	    {{22, 29},
	     {27, 33},
	     {42, 21},
	     {47, 17},
	     {30, 43},
	     {30, 49},
	     {36, 42},
	     {40, 45},
	     Face::Shades,
	     {{15, 18}, {52, 11}, {47, 34}}},
	};
	return poses[number - 1];
}

const Pose& shrugging() {
	static const Pose p{{22, 30}, {21, 24}, {41, 30}, {42, 24}, {30, 44}, {30, 49}, {33, 44}, {33, 49}, Face::Oh, {}};
	return p;
}

const Pose& sittingAsleep() {
	// Used with the figure lowered: the legs stretch out sideways along the floor.
	static const Pose p{{26, 31}, {25, 36}, {37, 31}, {38, 36},     {25, 38},
	                    {20, 39}, {38, 38}, {43, 39}, Face::Asleep, {}};
	return p;
}

const Outfit& everydayOutfit() {
	static const Outfit o{pal::teal, pal::tealLight, pal::pink, pal::rose, pal::wine};
	return o;
}

const Outfit& goldOutfit() {
	static const Outfit o{pal::goldDark, pal::gold, pal::cream, pal::shell, pal::plum};
	return o;
}

Canvas poser(const Pose& pose, const Outfit& outfit, int dx, int dy, bool crown) {
	Canvas figure(64, 64);
	// Legs first, so the skirt hangs over their tops; shoes are small blocks at the feet.
	limb(figure, leftHip, pose.leftKnee, pose.leftFoot, pal::skin, pal::skin);
	limb(figure, rightHip, pose.rightKnee, pose.rightFoot, pal::skin, pal::skin);
	figure.fillRect(pose.leftFoot.x - 1, pose.leftFoot.y + 1, 3, 2, outfit.shoes);
	figure.fillRect(pose.rightFoot.x, pose.rightFoot.y + 1, 3, 2, outfit.shoes);

	SpriteKey key = defaultKey();
	key['J'] = outfit.jacket;
	key['j'] = outfit.jacketLight;
	key['K'] = outfit.skirt;
	key['f'] = outfit.skirtFold;
	figure.sprite(body, bodyAt.x, bodyAt.y, key);

	// Sleeves to the elbows, bare forearms, a two-pixel hand.
	limb(figure, leftShoulder, pose.leftElbow, pose.leftHand, outfit.jacket, pal::skin);
	limb(figure, rightShoulder, pose.rightElbow, pose.rightHand, outfit.jacket, pal::skin);

	figure.sprite(head, headAt.x, headAt.y);
	for (const FacePixel& p : facePixels(pose.face)) {
		figure.set(headAt.x + p.col, headAt.y + p.row, p.colour);
	}
	if (crown) {
		figure.sprite(crownSprite, 30, 9);
	}
	figure.outline(pal::ink);

	Canvas moved(64, 64);
	moved.blit(figure, dx, dy);
	for (const Point& s : pose.sparkles) {
		sparkle(moved, s.x + dx, s.y + dy, 2, pal::gold);
	}
	return moved;
}

Canvas photographer(Shot shot, int cx, int floor) {
	Canvas figure(64, 64);
	const Sprite& sprite = shot == Shot::Walking ? walking : ready;
	const int left = cx - sprite.width() / 2;
	const int top = floor - sprite.height() + 1;
	figure.sprite(sprite, left, top);
	figure.outline(pal::ink);
	if (shot == Shot::Ready) {
		// The tell: a speech bubble with a bold "!" over the raised camera. Its shape and its
		// colours are used nowhere else, least of all by the gold sparkles and the "+10".
		const Sprite bubble = {{
		    ".WWWWWW.",
		    "WWWrrWWW",
		    "WWWrrWWW",
		    "WWWrrWWW",
		    "WWWWWWWW",
		    "WWWrrWWW",
		    ".WWWWWW.",
		    "...WW...",
		}};
		Canvas mark(64, 64);
		mark.sprite(bubble, cx - bubble.width() / 2, top - bubble.height() - 1);
		mark.outline(pal::ink);
		figure.blit(mark, 0, 0);
	} else if (shot == Shot::Flash) {
		flashBurst(figure, cx, top + 2, 10);
	}
	return figure;
}

void sparkle(Canvas& canvas, int x, int y, int radius, Rgba colour) {
	for (int i = 1; i <= radius; ++i) {
		canvas.set(x - i, y, colour);
		canvas.set(x + i, y, colour);
		canvas.set(x, y - i, colour);
		canvas.set(x, y + i, colour);
	}
	canvas.set(x, y, pal::white);
}

void flashBurst(Canvas& canvas, int x, int y, int radius) {
	Canvas burst(canvas.width(), canvas.height());
	const int diagonal = radius * 3 / 5;
	burst.line(x - radius, y, x + radius, y, pal::white);
	burst.line(x, y - radius, x, y + radius, pal::white);
	burst.line(x - diagonal, y - diagonal, x + diagonal, y + diagonal, pal::white);
	burst.line(x - diagonal, y + diagonal, x + diagonal, y - diagonal, pal::white);
	burst.fillCircle(x + 0.5f, y + 0.5f, 3.5f, pal::white);
	burst.outline(pal::gold);
	burst.fillCircle(x + 0.5f, y + 0.5f, 2.0f, pal::cream);
	canvas.blit(burst, 0, 0);
}

} // namespace figures
