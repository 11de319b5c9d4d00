/*
 * Tests the random source: the underlying generator against a fixed check value, repeat draws
 * under one seed, the bounds of randomInt and randomFloat, reversed and extreme int ranges, the
 * draw counter, and seeding on first use. LogCapture catches the seeding message the source logs.
 */
#include "core/Random.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace vesk;

TEST(Random, GeneratorMatchesKnuthsCheckValue) {
	// Filling the array in batches of 1009 or in batches of 2009 from the same seed must leave the
	// same first value after the loops.
	std::vector<long> a(2009);
	knuth::ran_start(310952);
	for (int m = 0; m < 2010; ++m) {
		knuth::ran_array(a.data(), 1009);
	}
	EXPECT_EQ(a[0], 995235265);

	knuth::ran_start(310952);
	for (int m = 0; m < 1010; ++m) {
		knuth::ran_array(a.data(), 2009);
	}
	EXPECT_EQ(a[0], 995235265);
}

TEST(Random, SameSeedGivesTheSameDraws) {
	LogCapture log;
	auto draws = [] {
		std::vector<float> values;
		for (int i = 0; i < 20; ++i) {
			// Even positions draw ints and odd positions draw floats, so both kinds must follow
			// the seed.
			values.push_back(i % 2 ? randomFloat(-5.0f, 5.0f) : static_cast<float>(randomInt(0, 1000)));
		}
		return values;
	};
	seedRandom(1234);
	const auto first = draws();
	seedRandom(1234);
	EXPECT_EQ(draws(), first);
	seedRandom(1235);
	// A neighbouring seed must change at least one of the 20 draws.
	EXPECT_NE(draws(), first);
	EXPECT_TRUE(log.contains("Seeded RNG with: 1234"));
}

TEST(Random, RangesHoldBothEndsForIntsAndAreHalfOpenForFloats) {
	LogCapture log;
	seedRandom(7);
	bool sawLow = false;
	bool sawHigh = false;
	for (int i = 0; i < 3000; ++i) {
		const int value = randomInt(1, 13);
		ASSERT_GE(value, 1);
		ASSERT_LE(value, 13);
		sawLow |= value == 1;
		sawHigh |= value == 13;
		const float f = randomFloat(2.0f, 3.0f);
		ASSERT_GE(f, 2.0f);
		ASSERT_LT(f, 3.0f);
	}
	EXPECT_TRUE(sawLow);
	EXPECT_TRUE(sawHigh);
	// A range holding a single value returns that value.
	EXPECT_EQ(randomInt(4, 4), 4);
}

TEST(Random, ReversedAndExtremeIntRangesStayInsideTheirEnds) {
	LogCapture log;
	struct Case {
		int min, max, low, high;
	};
	// Reversed pairs must stay between their two ends, and the full int range must not overflow.
	const Case cases[] = {
	    {5, 4, 4, 5},
	    {5, 2, 2, 5},
	    {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
	    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
		seedRandom(7);
		for (int i = 0; i < 50; ++i) {
			const int value = randomInt(c.min, c.max);
			ASSERT_GE(value, c.low);
			ASSERT_LE(value, c.high);
		}
		// Each call counts exactly one draw, even for a range of a single value.
		EXPECT_EQ(randomCallCount(), 50) << "one draw per call, as for any range";
	}
	// A reversed pair draws what the ordered pair draws.
	seedRandom(11);
	const int reversed = randomInt(9, 3);
	seedRandom(11);
	EXPECT_EQ(reversed, randomInt(3, 9));
}

TEST(Random, SeedingResetsTheDrawCount) {
	LogCapture log;
	seedRandom(1);
	randomInt(0, 9);
	randomFloat(0.0f, 1.0f);
	EXPECT_EQ(randomCallCount(), 2);
	seedRandom(1);
	// Reseeding sets the counter back to zero.
	EXPECT_EQ(randomCallCount(), 0);
}

TEST(Random, AnUnseededSourceSeedsItselfWith314159) {
	LogCapture log;
	// With no seed yet, the first draw seeds with 314159 and logs it. Seeding by hand with that
	// value then reproduces the same draw.
	const int unseeded = randomInt(0, 1 << 29);
	EXPECT_TRUE(log.contains("Seeded RNG with: 314159"));
	seedRandom(314159);
	EXPECT_EQ(randomInt(0, 1 << 29), unseeded);
}
