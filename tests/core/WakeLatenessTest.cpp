#include "core/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using vesk::WakeLateness;

namespace {
struct Machine {
	std::string name;
	/// How late the i-th sleep wakes up, in seconds.
	std::function<double(int)> lateness;
	double mostMissedShare;
	double lowestMargin;
	double highestMeanMargin;
};
} // namespace

// The margin is the time the wait polls before each frame: it must cover the usual wake-up
// lateness (a frame starts late whenever a sleep wakes later than the margin) without staying
// at the top because of the odd stall, which polling could not have beaten anyway.
TEST(WakeLateness, SettlesAboveTheUsualLatenessAndIsNotHeldUpByRareStalls) {
	// clang-format off
	const Machine machines[] = {
		{"sleeps always on time", [](int) { return 0.0; }, 0.0, WakeLateness::least, WakeLateness::least},
		{"100 to 200 us late, every 200th sleep 10 ms late",
		 [](int i) { return i % 200 == 199 ? 0.010 : 0.0001 + 0.0001 * (i % 7) / 6.0; }, 0.03, 0.0001, 0.0004},
		{"always 5 ms late", [](int) { return 0.005; }, 1.0, WakeLateness::most, WakeLateness::most},
	};
	// clang-format on
	for (const Machine& machine : machines) {
		SCOPED_TRACE(machine.name);
		WakeLateness wake;
		EXPECT_EQ(wake.seconds(), WakeLateness::most) << "a machine not yet measured polls the longest";
		// Ten seconds at 60 fps to settle, then a minute observed.
		constexpr int settling = 600;
		constexpr int observed = 3600;
		int missed = 0;
		double lowest = WakeLateness::most;
		double sum = 0.0;
		for (int i = 0; i < settling + observed; ++i) {
			const double late = machine.lateness(i);
			if (i >= settling) {
				missed += late > wake.seconds() ? 1 : 0;
				lowest = std::min(lowest, wake.seconds());
				sum += wake.seconds();
			}
			wake.observe(late);
		}
		EXPECT_LE(static_cast<double>(missed) / observed, machine.mostMissedShare);
		EXPECT_GE(lowest, machine.lowestMargin);
		EXPECT_LE(sum / observed, machine.highestMeanMargin) << "the mean time polled";
	}
}
