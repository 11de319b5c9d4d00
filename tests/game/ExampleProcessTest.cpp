// The example program, started in a scratch folder: it starts with the engine's splashes and
// shuts down in order when asked to. (That the splashes lead to the first scene is checked
// in-process: here another test's window on the shared display may take the focus, and an
// unfocused game holds its scene still.)
#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path showcase = fs::path(NIMBREL_DIST_DIR) / "showcase";
}

TEST(ExampleProcess, StartsAndExitsCleanlyOnTermination) {
	TempWorkDir dir;
	dir.linkAssets();
	dir.write("data/config.json", R"({"fps": 10, "resolution": {"x": 320, "y": 240}})");

	ChildProcess example(showcase, dir.path());
	ASSERT_TRUE(example.waitForOutput("*** Vesk Initialization ***", 60s)) << example.output();
	// A few frames of the first splash.
	ASSERT_TRUE(example.waitForOutput("FPS", 60s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	EXPECT_NE(example.output().find("*** Vesk Destruction ***"), std::string::npos) << example.output();
	EXPECT_EQ(example.output().find("WARN"), std::string::npos) << example.output();
}
