// The elastic ease-out behind the makers' splash.
#include "core/Easing.h"

#include <gtest/gtest.h>

TEST(EaseOutElastic, HitsItsEndsExactlyAndRingsWithTheGivenShape) {
	struct Case {
		const char* name;
		float t, start, change, duration, period, amplitude, phase;
		float expected;
	};
	const Case cases[] = {
	    // The makers' splash: -1 at the start, in place exactly at the end, ringing between.
	    {"splash start", 0.0f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f, -1.0f},
	    {"splash end", 0.75f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f, 0.0f},
	    {"splash early swing", 0.1f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f, 0.39467633f},
	    {"splash half way", 0.375f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f, 0.0072951317f},
	    {"splash past its end", 1.0f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f, -1.0132790e-05f},
	    {"default period, amplitude and phase", 0.5f, 0.0f, 10.0f, 1.0f, -1.0f, -1.0f, -1.0f, 10.15625f},
	    {"an amplitude below the change takes the change", 0.25f, 2.0f, -4.0f, 1.0f, 0.4f, 1.0f, -1.0f, -2.5f},
	    {"a larger amplitude is kept", 0.25f, 2.0f, -4.0f, 1.0f, 0.4f, 8.0f, -1.0f, -0.99999952f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_NEAR(vesk::easeOutElastic(c.t, c.start, c.change, c.duration, c.period, c.amplitude, c.phase),
		            c.expected, 1e-6f);
	}
	// The ends are returned as they are, not computed.
	EXPECT_EQ(vesk::easeOutElastic(0.0f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f), -1.0f);
	EXPECT_EQ(vesk::easeOutElastic(0.75f, -1.0f, 1.0f, 0.75f, 1.2f, -1.0f, 1.02f), 0.0f);
}
