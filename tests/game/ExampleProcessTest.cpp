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

/// Starts `program` from `startFolder` on a display of its own, with a small window set in
/// `workFolder`, and waits until it plays the splashes and reaches its own scene; then asks it
/// to end, which it must do in order and without a warning. Returns what it said.
std::string playToItsSceneAndEnd(const fs::path& program, const fs::path& startFolder, const TempWorkDir& workFolder) {
	VirtualDisplay display;
	EXPECT_FALSE(display.name().empty()) << "Xvfb did not start";
	workFolder.write("data/config.json", R"({"fps": 30, "resolution": {"x": 320, "y": 240}})");

	ChildProcess example(program, startFolder, {"DISPLAY=" + display.name()});
	EXPECT_TRUE(example.waitForOutput("*** Vesk Initialization ***", 60s)) << example.output();
	// The example's own scene logs each time its three-second timeout turns the logo round;
	// only the last splash's departure can get it there.
	EXPECT_TRUE(example.waitForOutput("The logo turns the other way", 120s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	EXPECT_NE(example.output().find("*** Vesk Destruction ***"), std::string::npos) << example.output();
	EXPECT_EQ(example.output().find("WARN"), std::string::npos) << example.output();
	return example.output();
}
} // namespace

TEST(ExampleProcess, PlaysTheSplashesReachesItsSceneAndExitsCleanlyOnTermination) {
	TempWorkDir dir;
	dir.linkAssets();
	playToItsSceneAndEnd(showcase, dir.path(), dir);
}

// Started from a folder without assets (a file manager, a terminal elsewhere), the example works
// in its own folder, as the game does, and leaves the folder it was started from as it was.
TEST(ExampleProcess, StartedWhereThereAreNoAssetsItWorksInItsOwnFolder) {
	TempWorkDir program;
	program.linkAssets();
	fs::copy_file(showcase, program.path() / "showcase");
	TempWorkDir elsewhere;

	const std::string said = playToItsSceneAndEnd(program.path() / "showcase", elsewhere.path(), program);
	EXPECT_NE(said.find("Working in \"" + program.path().string() + "\""), std::string::npos) << said;
	EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "left behind where it was started";
	EXPECT_TRUE(fs::is_directory(program.path() / "data/screenshots"));
}

// A short run of the example as a user starts it, without any help the tests give programs:
// it ends with status 0 (also under the sanitizers, whose leak check runs at exit), and every
// texture it reports unloading is named.
TEST(ExampleProcess, AShortRunAsAUserStartsItEndsCleanly) {
	TempWorkDir dir;
	dir.linkAssets();
	VirtualDisplay display;
	ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
	dir.write("data/config.json", R"({"fps": 30, "resolution": {"x": 320, "y": 240}})");

	ChildProcess example(showcase, dir.path(), {"DISPLAY=" + display.name(), "LD_PRELOAD="});
	ASSERT_TRUE(example.waitForOutput("*** Vesk Initialization ***", 60s)) << example.output();
	EXPECT_TRUE(example.waitForOutput("FPS", 60s)) << example.output();
	example.signal(SIGTERM);
	EXPECT_EQ(example.wait(60s), 0) << example.output();
	const std::string said = example.output();
	EXPECT_NE(said.find("*** Vesk Destruction ***"), std::string::npos) << said;
	EXPECT_EQ(said.find("Unloading texture: \n"), std::string::npos) << said;
	EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
}
