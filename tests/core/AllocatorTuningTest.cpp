// What start-up asks of the C library's allocator is seen where it goes: this test program has
// its own `mallopt`, which notes each setting. The engine, linked into the program, reaches
// it instead of the C library's, as a program's own definitions come first.
#include "core/Engine.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <malloc.h>

namespace {
std::vector<std::pair<int, int>> settings;

std::vector<std::pair<int, int>> settingsOfAStartUp(bool tune) {
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	settings.clear();
	vesk::tuneAllocator = tune;
	vesk::initialize();
	std::vector<std::pair<int, int>> made = settings;
	vesk::destruct();
	return made;
}
} // namespace

extern "C" int mallopt(int param, int value) noexcept {
	settings.emplace_back(param, value);
	return 1;
}

TEST(AllocatorTuning, StartUpKeepsFreedMemoryWithTheProcess) {
	const std::vector<std::pair<int, int>> expected = {{M_MMAP_THRESHOLD, 32 * 1024 * 1024},
	                                                   {M_TRIM_THRESHOLD, 64 * 1024 * 1024}};
	EXPECT_EQ(settingsOfAStartUp(true), expected);
}

TEST(AllocatorTuning, AGameCanKeepTheCLibrarysDefaults) {
	EXPECT_TRUE(settingsOfAStartUp(false).empty());
}
