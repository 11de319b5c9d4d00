#pragma once

#include "common/Canvas.h"

#include <vector>

/// The game's two kinds of people: the poser (the player's character) and the
/// photographers. Both are drawn into full 64 x 64 pictures at the places the play scene
/// expects them: the poser standing in the middle of the room with its feet on the rug,
/// a photographer centred horizontally with its feet on the front floor line.
namespace figures {

struct Point {
	int x, y;
};

enum class Face { Calm, Wink, Grin, Shades, Asleep, Oh };

/// Where the limbs of the poser go. Points are the top-left pixel of the two-pixel brush
/// the limbs are drawn with, in picture coordinates of a figure standing at the centre.
struct Pose {
	Point leftElbow, leftHand, rightElbow, rightHand;
	Point leftKnee, leftFoot, rightKnee, rightFoot;
	Face face;
	/// Little stars around a figure that is striking a pose.
	std::vector<Point> sparkles;
};

struct Outfit {
	Rgba jacket, jacketLight, skirt, skirtFold, shoes;
};

const Pose& relaxed();
/// The three poses the player strikes, numbered as the game numbers them (1 to 3).
const Pose& posing(int number);
const Pose& shrugging();
const Pose& sittingAsleep();

const Outfit& everydayOutfit();
const Outfit& goldOutfit();

/// The poser on a transparent 64 x 64 picture, moved by (dx, dy) from its place in the room.
Canvas poser(const Pose& pose, const Outfit& outfit = everydayOutfit(), int dx = 0, int dy = 0, bool crown = false);

/// The line the photographers' feet stand on (their lowest row of pixels).
constexpr int photographerFloor = 59;

enum class Shot { Walking, Ready, Flash };
/// A photographer on a transparent 64 x 64 picture, centred horizontally at cx (32 is the
/// place the game expects) with its feet on `floor`.
Canvas photographer(Shot shot, int cx = 32, int floor = photographerFloor);

/// A four-pointed twinkle of the given radius.
void sparkle(Canvas& canvas, int x, int y, int radius, Rgba colour);
/// The burst of a camera flash: rays and a hot centre.
void flashBurst(Canvas& canvas, int x, int y, int radius);

} // namespace figures
