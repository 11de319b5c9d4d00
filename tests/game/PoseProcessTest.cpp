// The real game executable, started in a scratch folder: what it says and how it ends.
#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path pose = fs::path(NIMBREL_DIST_DIR) / "pose";

class PoseProcess : public ::testing::Test {
protected:
	TempWorkDir dir;
	void SetUp() override { dir.linkAssets(); }
};
} // namespace

TEST_F(PoseProcess, StartsAndShutsDownInOrderOnTerminationRequest) {
	ChildProcess game(pose, dir.path());
	ASSERT_TRUE(game.waitForOutput("*** Vesk Initialization ***", 60s)) << game.output();
	game.signal(SIGTERM);
	EXPECT_EQ(game.wait(60s), 0) << game.output();
	EXPECT_NE(game.output().find("*** Vesk Destruction ***"), std::string::npos) << game.output();
	EXPECT_TRUE(fs::is_directory(dir.path() / "data/screenshots"));
	EXPECT_TRUE(fs::is_directory(dir.path() / "data/images"));
	EXPECT_TRUE(fs::exists(dir.path() / "data/config.json"));
}

TEST_F(PoseProcess, BadConfigurationStopsWithStatusOneAndKeepsTheFile) {
	struct Case {
		const char* name;
		std::string config;
		std::string message;
	};
	const Case cases[] = {
	    {"not JSON", "this is not json", "JSON parse failed: "},
	    {"empty", "", "JSON parse failed: "},
	    {"array", "[{\"fps\": 60}]", "JSON parse failed: "},
	    {"half a resolution", R"({"resolution": {"x": 800}})", "some sort of window error?"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		dir.write("data/config.json", c.config);
		ChildProcess game(pose, dir.path());
		EXPECT_EQ(game.wait(60s), 1) << game.output();
		EXPECT_NE(game.output().find(c.message), std::string::npos) << game.output();
		EXPECT_EQ(dir.read("data/config.json"), c.config);
	}
}

TEST_F(PoseProcess, UnwritableDataFolderStopsWithAMessage) {
	// A plain file where the data folder belongs cannot be written into, even by root.
	dir.write("data", "not a folder");
	ChildProcess game(pose, dir.path());
	EXPECT_EQ(game.wait(60s), 1) << game.output();
	EXPECT_NE(game.output().find("File \"data/config.json\" could not be created."), std::string::npos)
	    << game.output();
	EXPECT_EQ(dir.read("data"), "not a folder");
}
