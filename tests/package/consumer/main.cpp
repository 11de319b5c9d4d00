// Needs C++20 (std::span, designated initialisers) from the engine's target alone, and links the
// engine's start-up code with every library it calls.
#include "core/Engine.h"

#include <cstdio>
#include <span>

int main() {
	const int sizes[] = {1000, 500};
	const std::span<const int> screen(sizes);
	const Configuration::Resolution window = vesk::ninetyPercentOf(screen[0], screen[1]);
	const Configuration::Resolution expected{.x = 900, .y = 450};
	std::printf("%d x %d\n", window.x, window.y);
	return window.x == expected.x && window.y == expected.y ? 0 : 1;
}
