#include "core/Random.h"

#include "core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vesk {
namespace knuth {
// Knuth's published code, kept line for line so it can be compared with the original.
// clang-format off
long ran_x[KK];
namespace {
constexpr int TT = 70;

long mod_diff(long x, long y) {
	return (x - y) & (MM - 1);
}
bool is_odd(long x) {
	return (x & 1) != 0;
}
}

void ran_array(long aa[], int n) {
	int i, j;
	for (j = 0; j < KK; j++) aa[j] = ran_x[j];
	for (; j < n; j++) aa[j] = mod_diff(aa[j - KK], aa[j - LL]);
	for (i = 0; i < LL; i++, j++) ran_x[i] = mod_diff(aa[j - KK], aa[j - LL]);
	for (; i < KK; i++, j++) ran_x[i] = mod_diff(aa[j - KK], ran_x[i - LL]);
}

void ran_start(long seed) {
	int t, j;
	long x[KK + KK - 1];
	long ss = (seed + 2) & (MM - 2);
	for (j = 0; j < KK; j++) {
		x[j] = ss;
		ss <<= 1;
		if (ss >= MM) ss -= MM - 2;
	}
	x[1]++;
	for (ss = seed & (MM - 1), t = TT - 1; t;) {
		for (j = KK - 1; j > 0; j--) x[j + j] = x[j], x[j + j - 1] = 0;
		for (j = KK + KK - 2; j >= KK; j--) {
			x[j - (KK - LL)] = mod_diff(x[j - (KK - LL)], x[j]);
			x[j - KK] = mod_diff(x[j - KK], x[j]);
		}
		if (is_odd(ss)) {
			for (j = KK; j > 0; j--) x[j] = x[j - 1];
			x[0] = x[KK];
			x[LL] = mod_diff(x[LL], x[KK]);
		}
		if (ss) ss >>= 1;
		else t--;
	}
	for (j = 0; j < LL; j++) ran_x[j + KK - LL] = x[j];
	for (; j < KK; j++) ran_x[j - LL] = x[j];
	for (j = 0; j < 10; j++) ran_array(x, KK + KK - 1);
}
// clang-format on
} // namespace knuth

namespace {
constexpr int warmUpSize = 256;
constexpr int drawSize = 1009;
constexpr int builtInSeed = 314159;
bool seeded = false;
int callCount = 0;
int lastSeed = builtInSeed;

long draw() {
	++callCount;
	if (!seeded) {
		seedRandom(builtInSeed);
	}
	static std::array<long, drawSize> buffer;
	knuth::ran_array(buffer.data(), drawSize);
	return buffer[0];
}
} // namespace

void seedRandom(int seed) {
	callCount = 0;
	lastSeed = seed;
	Log::info("Seeded RNG with: " + std::to_string(seed));
	knuth::ran_start(seed);
	std::array<long, warmUpSize> buffer;
	for (int i = 0; i < warmUpSize; ++i) {
		knuth::ran_array(buffer.data(), warmUpSize);
	}
	seeded = true;
}

float randomFloat(float min, float max) {
	const double unit = static_cast<double>(draw()) / static_cast<double>(knuth::MM);
	const float value = min + (max - min) * static_cast<float>(unit);
	// Rounding to float can land a draw just below 1 on max itself; keep the range half-open.
	return (max > min && value >= max) ? std::nextafter(max, min) : value;
}

int randomInt(int min, int max) {
	// The ends may come in either order; the span is counted in 64 bits, so neither an empty
	// nor the whole int range divides by zero or overflows.
	const long long low = std::min(min, max);
	const long long span = static_cast<long long>(std::max(min, max)) - low + 1;
	return static_cast<int>(low + draw() % span);
}

int randomCallCount() {
	return callCount;
}

int randomSeed() {
	return lastSeed;
}

RandomState randomState() {
	if (!seeded) {
		seedRandom(builtInSeed);
	}
	RandomState state;
	std::copy(std::begin(knuth::ran_x), std::end(knuth::ran_x), state.begin());
	return state;
}

void restoreRandom(int seed, int draws, const RandomState& state) {
	seeded = true;
	lastSeed = seed;
	callCount = draws;
	std::copy(state.begin(), state.end(), std::begin(knuth::ran_x));
}

void restoreRandom(int seed, int draws) {
	seedRandom(seed);
	for (int i = 0; i < draws; ++i) {
		draw();
	}
}
} // namespace vesk
