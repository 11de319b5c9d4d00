// The example program, started in a scratch folder on an X server of its own (an unfocused
// game holds its scene still, and on the shared display other tests' windows take the focus):
// it plays the engine's splashes, reaches its own scene and shuts down in order when asked to.
#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path showcase = fs::path(NIMBREL_DIST_DIR) / "showcase";
}

TEST(ExampleProcess, PlaysTheSplashesReachesItsSceneAndExitsCleanlyOnTermination) {
	VirtualDisplay display;
	ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
	TempWorkDir dir;
	dir.linkAssets();
	dir.write("data/config.json", R"({"fps": 30, "resolution": {"x": 320, "y": 240}})");

	ChildProcess example(showcase, dir.path(), {"DISPLAY=" + display.name()});
	ASSERT_TRUE(example.waitForOutput("*** Vesk Initialization ***", 60s)) << example.output();
	// The example's own scene logs each time its three-second timeout turns the logo round;
	// only the last splash's departure can get it there.
	ASSERT_TRUE(example.waitForOutput("The logo turns the other way", 120s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	EXPECT_NE(example.output().find("*** Vesk Destruction ***"), std::string::npos) << example.output();
	EXPECT_EQ(example.output().find("WARN"), std::string::npos) << example.output();
}

// Started from a folder without assets (a file manager, a terminal elsewhere), the example works
// in its own folder, as the game does, and leaves the folder it was started from as it was.
TEST(ExampleProcess, StartedWhereThereAreNoAssetsItWorksInItsOwnFolder) {
	VirtualDisplay display;
	ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
	TempWorkDir program;
	program.linkAssets();
	program.write("data/config.json", R"({"fps": 30, "resolution": {"x": 320, "y": 240}})");
	fs::copy_file(showcase, program.path() / "showcase");
	TempWorkDir elsewhere;

	ChildProcess example(program.path() / "showcase", elsewhere.path(), {"DISPLAY=" + display.name()});
	ASSERT_TRUE(example.waitForOutput("Working in \"" + program.path().string() + "\"", 60s)) << example.output();
	ASSERT_TRUE(example.waitForOutput("The logo turns the other way", 120s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "left behind where it was started";
	EXPECT_TRUE(fs::is_directory(program.path() / "data/screenshots"));
}
