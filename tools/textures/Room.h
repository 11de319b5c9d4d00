#pragma once

#include "common/Canvas.h"

/// The play scene's backdrop: a photo studio room with a big window, and the three cloud
/// layers seen through it.
namespace room {

/// The window's glass, where the room picture is transparent: x, y, width and height of
/// each of the four panes.
struct Pane {
	int x, y, w, h;
};
constexpr Pane panes[] = {{21, 6, 10, 8}, {33, 6, 10, 8}, {21, 16, 10, 11}, {33, 16, 10, 11}};

/// The room, opaque except for the window panes. `night` dims it for the endings.
Canvas room(bool night = false);
/// The room of the play scene ("bg"): with a board at the top left that the score is drawn on
/// (three digits at x = 5 to 15, rows 7 to 11), so no digit ever stands on the curtain.
Canvas playRoom();
/// Cloud layers 1 (the far sky, opaque) to 3 (the nearest clouds); each wraps horizontally.
Canvas clouds(int layer);
/// A night sky with a moon and stars, for the window at night.
Canvas nightSky();
/// The room with its sky behind the window, as one opaque picture.
Canvas roomWithSky(bool night = false);

} // namespace room
