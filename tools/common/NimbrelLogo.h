#pragma once

#include <string>
#include <vector>

/// The engine's emblem, a pixel cloud (a nimbus, for Nimbrel) with an N cut through it.
/// The splash picture draws it and the logo mesh extrudes it, so both show the same shape.
/// '#' is solid, '.' empty.
inline const std::vector<std::string>& nimbrelLogo() {
	static const std::vector<std::string> rows = {
	    "....######.....", "..##########...", ".#############.", "####.###.######", "####..##.######",
	    "####.#.#.######", "####.##..######", ".###.###.#####.", "..###########..",
	};
	return rows;
}
