// The real game executable, started in a scratch folder or where it has no assets: what it
// says, what it shows and how it ends.
#include "Pictures.h"
#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"
#include "support/VirtualDisplay.h"
#include "support/WindowKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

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

namespace {
/// The names in a folder, not looking inside its folders.
std::set<std::string> namesIn(const fs::path& folder) {
	std::set<std::string> names;
	for (const auto& entry : fs::directory_iterator(folder)) {
		names.insert(entry.path().filename().string());
	}
	return names;
}

/// The window the settings below give, and its screenshot: the TGA header and four bytes a pixel.
constexpr int windowSide = 128;
constexpr std::uintmax_t shotSize = 18 + windowSide * windowSide * 4;

/// The 64 x 64 frame in a square window's picture: the pixel at the middle of each frame pixel.
Picture frameIn(const Picture& window, int side) {
	Picture frame;
	for (int y = 0; y < 64; ++y) {
		for (int x = 0; x < 64; ++x) {
			const auto at = window.begin() + ((2 * y + 1) * side / 128 * side + (2 * x + 1) * side / 128) * 4;
			frame.insert(frame.end(), at, at + 4);
		}
	}
	return frame;
}

/// Presses F12 in the game's window until a screenshot in `shots` shows the title screen as its
/// reference picture has it, or the time runs out; the fewest pixels off of any shot.
int pixelsOffTheTitleScreen(WindowKeys& keys, const fs::path& shots, std::chrono::seconds timeout) {
	const Picture title = loadPicture(fs::path(NIMBREL_SOURCE_DIR) / "tests/game/reference/menu.png", 64, 64);
	std::set<fs::path> seen;
	int fewest = 64 * 64;
	const auto end = std::chrono::steady_clock::now() + timeout;
	while (fewest * 100 > 64 * 64 && std::chrono::steady_clock::now() < end) {
		keys.tap(XK_F12);
		std::error_code error;
		for (const auto& entry : fs::directory_iterator(shots, error)) {
			if (seen.count(entry.path()) == 0 && entry.file_size(error) == shotSize) {
				seen.insert(entry.path());
				const Picture shot = loadPicture(entry.path(), windowSide, windowSide);
				if (!shot.empty()) {
					fewest = std::min(fewest, pixelsOff(frameIn(shot, windowSide), title));
				}
			}
		}
	}
	return fewest;
}

/// Starts the game from `startFolder` on a display of its own, with a small window set in
/// `programFolder`, the folder it is meant to work in. The title screen must show there (seen
/// through the game's own screenshots, F12), and asked to end, the game must end with 0 and
/// leave the start folder as it found it. Returns what the game said.
std::string runFromElsewhere(const fs::path& game, const fs::path& startFolder) {
	const fs::path programFolder = game.parent_path();
	fs::remove_all(programFolder / "data");
	fs::create_directories(programFolder / "data");
	std::ofstream(programFolder / "data/config.json")
	    << R"({"resolution": {"x": )" << windowSide << R"(, "y": )" << windowSide << R"(}, "title": "Pose"})";

	VirtualDisplay display;
	EXPECT_FALSE(display.name().empty()) << "no display of its own";
	const std::set<std::string> before = namesIn(startFolder);
	ChildProcess run(game, startFolder, {"DISPLAY=" + display.name()});
	WindowKeys keys(display.name());
	if (keys.findWindow("Pose", 60s)) {
		const int off = pixelsOffTheTitleScreen(keys, programFolder / "data/screenshots", 60s);
		EXPECT_LE(off * 100, 64 * 64) << off << " of 4096 pixels differ from the title screen\n" << run.output();
	} else {
		ADD_FAILURE() << "no window\n" << run.output();
	}

	run.signal(SIGTERM);
	EXPECT_EQ(run.wait(60s), 0) << run.output();
	EXPECT_NE(run.output().find("*** Vesk Destruction ***"), std::string::npos) << run.output();
	EXPECT_EQ(namesIn(startFolder), before) << "left behind in " << startFolder;
	fs::remove_all(programFolder / "data");
	return run.output();
}
} // namespace

// A double-click in a file manager, or a terminal elsewhere: the game works in its own folder.
TEST(PoseStartedElsewhere, FromAFolderWithoutAssetsItWorksInItsOwnFolder) {
	TempWorkDir elsewhere;
	const std::string said = runFromElsewhere(pose, elsewhere.path());
	EXPECT_NE(said.find("Working in \"" + pose.parent_path().string() + "\""), std::string::npos) << said;
}

// `cmake --install` gives a folder that runs the same way, wherever it is started from.
TEST(PoseStartedElsewhere, AnInstalledCopyStartedFromTheRootWorksInItsOwnFolder) {
	TempWorkDir dir;
	const fs::path prefix = dir.path() / "installed";
	const std::string install = std::string("\"") + NIMBREL_CMAKE + "\" --install \"" + NIMBREL_BUILD_DIR +
	                            "\" --prefix \"" + prefix.string() + "\" > /dev/null";
	ASSERT_EQ(std::system(install.c_str()), 0) << install;

	const std::string said = runFromElsewhere(prefix / "pose", "/");
	EXPECT_NE(said.find("Working in \"" + prefix.string() + "\""), std::string::npos) << said;
}

// The game's window carries its name on a first run, and the name is written into the settings
// the run creates; a settings file that names the window otherwise keeps its name.
TEST_F(PoseProcess, TheWindowIsCalledPoseUnlessTheSettingsSayOtherwise) {
	struct Case {
		const char* name;
		std::optional<std::string> config;
		std::string title;
	};
	const Case cases[] = {
	    {"a first run", std::nullopt, "Pose"},
	    {"settings without a title", R"({"resolution": {"x": 128, "y": 128}})", "Pose"},
	    {"settings naming it", R"({"resolution": {"x": 128, "y": 128}, "title": "Mine"})", "Mine"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		fs::remove_all(dir.path() / "data");
		if (c.config) {
			dir.write("data/config.json", *c.config);
		}
		VirtualDisplay display;
		ASSERT_FALSE(display.name().empty()) << "no display of its own";
		ChildProcess game(pose, dir.path(), {"DISPLAY=" + display.name()});
		WindowKeys keys(display.name());
		EXPECT_TRUE(keys.findWindow(c.title, 60s)) << game.output();
		game.signal(SIGTERM);
		EXPECT_EQ(game.wait(60s), 0) << game.output();
		if (c.config) {
			EXPECT_EQ(dir.read("data/config.json"), *c.config) << "the player's settings are kept";
		} else {
			EXPECT_NE(dir.read("data/config.json").find("\"title\" : \"Pose\""), std::string::npos)
			    << dir.read("data/config.json");
		}
	}
}
