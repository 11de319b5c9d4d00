#pragma once

#include <array>

/// The engine's random source: Knuth's lagged-Fibonacci generator `ran_array` (TAOCP vol. 2,
/// section 3.6), used so that a seed from the configuration reproduces a whole game.
/// Every draw runs a full 1009-entry buffer and keeps its first entry r, 0 <= r < 2^30.
namespace vesk {

void seedRandom(int seed);
/// min + (max - min) * r / 2^30, in [min, max).
float randomFloat(float min, float max);
/// min + r mod (max - min + 1); both ends inclusive. Ends given the wrong way round are
/// taken in order, so randomInt(5, 2) lies in [2, 5].
int randomInt(int min, int max);
/// Draws since the last seeding.
int randomCallCount();
/// The last seed given (the built-in one when a draw came before any seeding).
int randomSeed();
/// The state after seeding with `seed` and making `draws` draws, as a replay starts from.
void restoreRandom(int seed, int draws);

namespace knuth {
constexpr int KK = 100;
constexpr int LL = 37;
constexpr long MM = 1L << 30;
} // namespace knuth

/// The generator's whole state: what the next draws depend on, each entry below 2^30.
using RandomState = std::array<long, knuth::KK>;
RandomState randomState();
/// Puts back a state `randomState` gave, with the seed and the count of draws it came from,
/// at once however many draws that was.
void restoreRandom(int seed, int draws, const RandomState& state);

namespace knuth {
/// The generator itself, exposed for its published self-check.
void ran_start(long seed);
void ran_array(long aa[], int n);
} // namespace knuth

} // namespace vesk
