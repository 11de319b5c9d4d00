#pragma once

#include "common/Canvas.h"

/// The pictures around the play: the rising "+10", the snapshots that flash up when a pose
/// is caught, the title picture, the click prompt and the five endings.
namespace screens {

/// The marker that rises over a photographer who caught a pose.
Canvas plus();

/// How many different snapshots there are.
constexpr int snapshotCount = 13;
/// Snapshot 1 to snapshotCount: a polaroid of the poser, different backdrop and caption each.
Canvas snapshot(int number);

Canvas menu();
/// "CLICK!" in a pill at the bottom, transparent elsewhere.
Canvas clickPrompt();
/// The best score's board in the bottom right corner, "BEST" lettered over the place the
/// game writes the number; transparent elsewhere.
Canvas bestBoard();
/// "NEW!" over the best score's board, for a best the round just set.
Canvas bestNewMark();
/// The sign that teaches the button: "HOLD" over the mouse and the space bar, in the top
/// right corner; transparent elsewhere.
Canvas holdHint();
/// Ending 1 (the worst) to 5 (the best).
Canvas ending(int number);

} // namespace screens
