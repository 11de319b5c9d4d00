// The example program, started in a scratch folder: it shows both splashes, reaches its own
// scene and shuts down in order when asked to.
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

TEST(ExampleProcess, ShowsBothSplashesThenItsSceneAndExitsCleanlyOnTermination) {
	TempWorkDir dir;
	dir.linkAssets();
	// At 10 fps every frame counts up to a tenth of a second, so the 14 s of splashes pass in
	// about 140 frames even where software rendering is slow.
	dir.write("data/config.json", R"({"fps": 10, "resolution": {"x": 320, "y": 240}})");

	ChildProcess example(showcase, dir.path());
	ASSERT_TRUE(example.waitForOutput("*** Vesk Initialization ***", 60s)) << example.output();
	ASSERT_TRUE(example.waitForOutput("newSceneKey: SCENE_SPLASH2", 120s)) << example.output();
	ASSERT_TRUE(example.waitForOutput("newSceneKey: showcase", 120s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	EXPECT_NE(example.output().find("*** Vesk Destruction ***"), std::string::npos) << example.output();
	EXPECT_EQ(example.output().find("WARN"), std::string::npos) << example.output();
}
