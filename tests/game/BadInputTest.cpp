// Every kind of bad input a user can hand the real game, one table per input: what the game
// says, whether it goes on (exit status 0 after an orderly shutdown) or stops (exit status 1),
// that no signal ends it, and that a start never changes a file the user had.
// docs/bad-input.md lists these rows.
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"
#include "core/Engine.h"
#include "render/Shader.h"
#include "support/ChildProcess.h"
#include "support/FlacHeader.h"
#include "support/JpegStreams.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"
#include "support/VirtualDisplay.h"
#include "support/WindowKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path pose = fs::path(NIMBREL_DIST_DIR) / "pose";
// A small window keeps each run cheap on the software renderer.
const std::string goodConfig = R"({"resolution": {"x": 128, "y": 128}, "title": "Pose"})";

using Files = std::map<std::string, std::string>;

/// Every file below the folder with its bytes.
Files snapshot(const fs::path& root) {
	Files files;
	for (const auto& entry : fs::recursive_directory_iterator(root)) {
		if (entry.is_regular_file()) {
			std::ifstream in(entry.path(), std::ios::binary);
			std::stringstream bytes;
			bytes << in.rdbuf();
			files[fs::relative(entry.path(), root).generic_string()] = bytes.str();
		}
	}
	return files;
}

std::string bytesOf(const fs::path& file) {
	std::ifstream in(file, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

/// The first `count` bytes of a project asset: a file cut off in the middle.
std::string truncatedAsset(const std::string& relativePath, std::size_t count) {
	return bytesOf(fs::path(NIMBREL_SOURCE_DIR) / "assets" / relativePath).substr(0, count);
}

/// A PNG signature and header chunk declaring a picture of the given size, and nothing after.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
	std::string png = "\x89PNG\r\n\x1a\n";
	const auto put32 = [&png](std::uint32_t value) {
		for (int shift = 24; shift >= 0; shift -= 8) {
			png += static_cast<char>((value >> shift) & 0xff);
		}
	};
	put32(13);
	png += "IHDR";
	put32(width);
	put32(height);
	png += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
	put32(0);                                      // the checksum is not checked
	return png;
}

/// JSON arrays nested deeper than any reader should follow.
std::string deeplyNested(int depth) {
	return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

/// The game's own scenario with one more entry.
std::string scenarioWith(const std::string& entry) {
	std::string text = bytesOf(fs::path(NIMBREL_SOURCE_DIR) / "assets/scenario.json");
	const std::size_t start = text.find('[') + 1;
	return text.insert(start, "\n\t\t" + entry + ",");
}

/// A pipe in place of a file: opening it for reading waits until something writes into it.
void putPipe(const TempWorkDir& d, const std::string& relativePath) {
	fs::remove(d.path() / relativePath);
	ASSERT_EQ(mkfifo((d.path() / relativePath).c_str(), 0644), 0);
}

/// A file where the game makes a folder, so nothing can be written below it.
void putFileInsteadOfFolder(const TempWorkDir& d, const std::string& relativePath) {
	fs::remove_all(d.path() / relativePath);
	d.write(relativePath, "not a folder");
}

/// A screenshot's name for a moment: local date, then the seconds since 1970.
std::string shotName(std::time_t when) {
	const std::tm local = *std::localtime(&when);
	return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
	       std::to_string(local.tm_mday) + "_" + std::to_string(static_cast<long long>(when));
}

/// The last line the game wrote.
std::string lastLine(const std::string& output) {
	const std::size_t end = output.find_last_not_of('\n');
	if (end == std::string::npos) {
		return "";
	}
	const std::size_t newline = output.rfind('\n', end);
	const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
	return output.substr(start, end + 1 - start);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
	std::size_t count = 0;
	for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
		++count;
	}
	return count;
}

/// The player's 128 x 128 window as a screenshot: the TGA header and four bytes a pixel.
constexpr std::uintmax_t shotSize = 18 + 128 * 128 * 4;

enum class End {
	/// Starts, draws frames and ends with status 0 soon after SIGTERM.
	Runs,
	/// Ends by itself with status 1, its message once and as the last line.
	Stops,
	/// Gets Ctrl+C and SIGTERM while it loads: ends at once with status 1.
	InterruptedWhileLoading,
};

struct Case {
	const char* name;
	/// Puts the bad input in place in the scratch folder (which has a copy of the assets).
	std::function<void(const TempWorkDir&)> breakInput;
	/// Each must appear in what the game writes to standard error.
	std::vector<std::string> messages;
	End end;
	/// What the player does once frames are drawn, on a display of the case's own.
	std::function<void(WindowKeys&)> play = {};
	/// Further checks of what the run left behind, given what the game wrote.
	std::function<void(const TempWorkDir&, const std::string&)> check = {};
	/// The most bytes the game may write into one file: a disk that is full.
	std::optional<unsigned long> fileSizeLimit = {};
	/// The game's peak memory stays near that of the game with its own files: the bad input
	/// takes no memory for what it only claims to hold.
	bool keepsPeakMemory = false;
	/// Files the game moves aside rather than change: their bytes must be found under the new
	/// name.
	std::map<std::string, std::string> movedTo = {};
};

class BadInput : public ::testing::Test {
protected:
	TempWorkDir dir;

	void SetUp() override {
		// A copy, not a link: the cases change files that must stay intact in the project.
		fs::copy(fs::path(NIMBREL_SOURCE_DIR) / "assets", dir.path() / "assets", fs::copy_options::recursive);
		dir.write("data/config.json", goodConfig);
	}

	/// Runs the game once per case, each in a fresh copy of the assets.
	void runCases(const std::vector<Case>& cases) {
		long untouchedPeak = 0;
		for (const Case& c : cases) {
			if (c.keepsPeakMemory && untouchedPeak == 0) {
				SCOPED_TRACE("the game with its own files");
				runCase({"untouched", [](auto&) {}, {}, End::Runs}, untouchedPeak);
			}
			SCOPED_TRACE(c.name);
			long peak = 0;
			runCase(c, peak);
			if (c.keepsPeakMemory) {
				// The sanitizer's quarantine of freed memory alone moves the peak by up to 256 MiB
				// from run to run; what the input only claims to hold would add gigabytes.
				EXPECT_LT(peak, untouchedPeak + (512 << 10)) << "KiB at the peak, against " << untouchedPeak;
			}
		}
	}

	/// One run of the game; a failed assertion ends only this case. `peak` is its peak resident
	/// memory in KiB.
	void runCase(const Case& c, long& peak) {
		fs::remove_all(dir.path() / "assets");
		fs::remove_all(dir.path() / "data");
		SetUp();
		c.breakInput(dir);
		const Files before = snapshot(dir.path());
		// Keys reach the game only while it has the focus, which windows of other tests on a
		// shared display would take.
		std::optional<VirtualDisplay> display;
		std::vector<std::string> environment;
		if (c.play) {
			display.emplace();
			ASSERT_FALSE(display->name().empty()) << "no display of its own";
			environment.push_back("DISPLAY=" + display->name());
		}
		ChildProcess game(pose, dir.path(), environment, c.fileSizeLimit);
		int status = -1;
		switch (c.end) {
		case End::Runs:
			ASSERT_TRUE(game.waitForOutput("*** Vesk Initialization ***", 60s)) << game.output();
			// The first count of frames: loading is over and the frame loop runs.
			ASSERT_TRUE(game.waitForOutput("FPS\n", 60s)) << game.output();
			if (c.play) {
				WindowKeys keys(display->name());
				ASSERT_TRUE(keys.findWindow("Pose", 30s)) << game.output();
				c.play(keys);
			}
			for (const std::string& message : c.messages) {
				EXPECT_TRUE(game.waitForOutput(message, 60s)) << "missing: " << message;
			}
			game.signal(SIGTERM);
			// One more frame and the shutdown are all that is left.
			status = game.wait(5s);
			EXPECT_EQ(status, 0) << game.output();
			EXPECT_NE(game.output().find("*** Vesk Destruction ***"), std::string::npos) << game.output();
			break;
		case End::Stops:
			status = game.wait(60s);
			expectStop(status, game.output(), c.messages);
			break;
		case End::InterruptedWhileLoading:
			ASSERT_TRUE(game.waitForOutput("*** Vesk Initialization ***", 60s)) << game.output();
			game.signal(SIGINT);
			game.signal(SIGTERM);
			status = game.wait(5s);
			expectStop(status, game.output(), c.messages);
			break;
		}
		peak = game.peakMemoryKiB();
		EXPECT_LT(status, 128) << "ended by a signal";
		EXPECT_EQ(game.output().find("ERROR: AddressSanitizer"), std::string::npos) << game.output();
		EXPECT_EQ(game.output().find("runtime error:"), std::string::npos) << game.output();
		EXPECT_EQ(game.output().find("device not closed"), std::string::npos) << game.output();
		const Files after = snapshot(dir.path());
		for (const auto& [file, bytes] : before) {
			const auto moved = c.movedTo.find(file);
			const auto found = after.find(moved != c.movedTo.end() ? moved->second : file);
			ASSERT_NE(found, after.end()) << file << " was removed";
			EXPECT_TRUE(found->second == bytes) << file << " was changed";
		}
		if (c.check) {
			c.check(dir, game.output());
		}
	}

	/// Status 1, and the reason said once and last: nothing printed after it buries it.
	static void expectStop(int status, const std::string& output, const std::vector<std::string>& messages) {
		EXPECT_EQ(status, 1) << output;
		for (const std::string& message : messages) {
			EXPECT_NE(output.find(message), std::string::npos) << "missing: " << message;
		}
		const std::string last = lastLine(output);
		EXPECT_EQ(last.rfind("ERROR: ", 0), 0u) << output;
		EXPECT_EQ(occurrences(output, last.substr(last.find(' ') + 1)), 1u) << output;
	}
};

void writeConfig(const TempWorkDir& d, const std::string& text) {
	d.write("data/config.json", text);
}
} // namespace

TEST_F(BadInput, Configuration) {
	const std::string fps = "\"fps\" in \"data/config.json\" must be a number of at least 1";
	runCases({
	    {"nested too deep",
	     [](auto& d) { writeConfig(d, deeplyNested(100000)); },
	     {"JSON parse failed: \"data/config.json\": Exceeded stackLimit"},
	     End::Stops},
	    {"not JSON",
	     [](auto& d) { writeConfig(d, "fullscreen = yes"); },
	     {"JSON parse failed: \"data/config.json\": Line 1, Column 1: Syntax error"},
	     End::Stops},
	    {"a folder in its place",
	     [](auto& d) {
		     fs::remove(d.path() / "data/config.json");
		     fs::create_directories(d.path() / "data/config.json");
	     },
	     {"File \"data/config.json\" could not be opened for reading: it is a folder."},
	     End::Stops},
	    // Opening a pipe waits for a writer that never comes, deaf to Ctrl+C and SIGTERM.
	    {"a pipe in its place",
	     [](auto& d) { putPipe(d, "data/config.json"); },
	     {"File \"data/config.json\" could not be opened for reading: it is a pipe (FIFO), not a file."},
	     End::Stops},
	    // Endless: read to the end, it would take all memory.
	    {"a link to /dev/zero",
	     [](auto& d) {
		     fs::remove(d.path() / "data/config.json");
		     fs::create_symlink("/dev/zero", d.path() / "data/config.json");
	     },
	     {"File \"data/config.json\" could not be opened for reading: it is a device, not a file."},
	     End::Stops},
	    {"more than 16 MB",
	     [](auto& d) {
		     writeConfig(d, R"({"resolution": {"x": 128, "y": 128}, "notes": ")" + std::string(16 << 20, 'x') + "\"}");
	     },
	     {"File \"data/config.json\" is larger than 16 MB and is not read."},
	     End::Stops},
	    {"text for a number",
	     [](auto& d) { writeConfig(d, R"({"rngSeed": "seven"})"); },
	     {"Value is not convertible to Int."},
	     End::Stops},
	    {"fps of 0", [](auto& d) { writeConfig(d, R"({"fps": 0})"); }, {fps}, End::Stops},
	    // A frame every 1000 s: the first frame would be the last one for a long time, and the
	    // window's close flag is only looked at after a frame.
	    {"fps below 1", [](auto& d) { writeConfig(d, R"({"fps": 0.001})"); }, {fps}, End::Stops},
	    {"negative resolution",
	     [](auto& d) { writeConfig(d, R"({"resolution": {"x": -640, "y": -480}})"); },
	     {"some sort of window error?"},
	     End::Stops},
	    {"resolution not an object",
	     [](auto& d) { writeConfig(d, R"({"resolution": 5})"); },
	     {"\"resolution\" in \"data/config.json\" must be an object of two numbers, {\"x\": width, \"y\": height}"},
	     End::Stops},
	    {"resolution with text for a number",
	     [](auto& d) { writeConfig(d, R"({"resolution": {"x": "wide", "y": 128}})"); },
	     {"\"x\" of \"resolution\" in \"data/config.json\" must be a number of pixels"},
	     End::Stops},
	    {"resolution larger than the screen",
	     [](auto& d) { writeConfig(d, R"({"resolution": {"x": 100000, "y": 100000}, "title": "Pose"})"); },
	     {"\"resolution\" 100000 x 100000 is larger than the screen; the window is "},
	     End::Runs},
	    // The one file people edit by hand: comments anywhere, and the frame rate they ask for.
	    {"comments",
	     [](auto& d) {
		     writeConfig(d, R"(// my settings
{"resolution": {"x": 128, "y": 128}, // small, so it runs fast
	"fps": /* slower */ 5, "title": "Pose"})");
	     },
	     {"INFO: 5FPS"},
	     End::Runs},
	    {"gain negative and of an unknown category",
	     [](auto& d) {
		     writeConfig(d, R"({"resolution": {"x": 128, "y": 128}, "gain": {"music": -0.5, "musik": 0.5}})");
	     },
	     {"\"music\" of \"gain\" in \"data/config.json\" is negative; it is taken as 0",
	      "\"musik\" of \"gain\" in \"data/config.json\" is no sound category the engine knows"},
	     End::Runs},
	});
}

// The settings file is the player's: it is written only where there is none, and then either
// whole or not at all.
TEST_F(BadInput, SettingsFileIsNeverEmptiedOrWrittenOver) {
	std::vector<Case> cases = {
	    {"a link that leads nowhere",
	     [](auto& d) {
		     fs::remove(d.path() / "data/config.json");
		     fs::create_symlink("elsewhere.json", d.path() / "data/config.json");
	     },
	     {"File \"data/config.json\" could not be opened for reading."},
	     End::Stops,
	     {},
	     [](auto& d, auto&) {
		     EXPECT_EQ(fs::read_symlink(d.path() / "data/config.json"), "elsewhere.json");
		     EXPECT_FALSE(fs::exists(d.path() / "data/elsewhere.json")) << "written through the link";
	     }},
	    {"a full disk at the first start",
	     [](auto& d) { fs::remove(d.path() / "data/config.json"); },
	     {"Settings could not be written to \"data/config.json\" (File too large); running with the defaults"},
	     End::Runs,
	     {},
	     [](auto& d, auto&) {
		     // Nothing cut short that every later start would stop at.
		     EXPECT_FALSE(fs::exists(fs::symlink_status(d.path() / "data/config.json")));
		     EXPECT_FALSE(fs::exists(fs::symlink_status(d.path() / "data/config.json.tmp")));
	     },
	     100},
	};
	// Permissions do not keep the superuser from reading.
	if (geteuid() != 0) {
		cases.push_back(
		    {"write-only",
		     [](auto& d) { fs::permissions(d.path() / "data/config.json", fs::perms::owner_write); },
		     {"File \"data/config.json\" could not be opened for reading."},
		     End::Stops,
		     {},
		     [](auto& d, auto&) { EXPECT_EQ(fs::file_size(d.path() / "data/config.json"), goodConfig.size()); }});
	}
	runCases(cases);
}

// The player's record keeps the best score between runs. The game never writes over one it
// cannot read: it moves it aside and says so once, and a record it cannot write costs the
// player only the record.
TEST_F(BadInput, PlayerRecord) {
	const std::string unreadable = "The player's record \"data/player.json\" could not be read (";
	const std::string keptAside = "; it is kept as \"data/player-unreadable.json\" and a new record begins";
	const auto record = [](const std::string& text) {
		return [text](const TempWorkDir& d) { d.write("data/player.json", text); };
	};
	const auto setAside = [unreadable](const TempWorkDir& d, const std::string& output) {
		EXPECT_EQ(occurrences(output, unreadable), 1u) << output;
		EXPECT_FALSE(fs::exists(fs::symlink_status(d.path() / "data/player.json"))) << "nothing was written";
	};
	const std::map<std::string, std::string> aside = {{"data/player.json", "data/player-unreadable.json"}};
	std::vector<Case> cases = {
	    {"missing",
	     [](auto&) {},
	     {},
	     End::Runs,
	     {},
	     [](const TempWorkDir& d, const std::string& output) {
		     EXPECT_EQ(output.find("player's record"), std::string::npos) << output;
		     EXPECT_FALSE(fs::exists(d.path() / "data/player.json")) << "written before any round began";
	     }},
	    {"empty", record(""), {unreadable + "it is empty)" + keptAside}, End::Runs, {}, setAside, {}, false, aside},
	    {"not JSON",
	     record("best: 120"),
	     {unreadable + "Line 1, Column 1: Syntax error: value, object or array expected.)" + keptAside},
	     End::Runs,
	     {},
	     setAside,
	     {},
	     false,
	     aside},
	    {"a best that is no whole number",
	     record(R"({"best": "lots", "rounds": 2})"),
	     {unreadable + "it is not a record of"},
	     End::Runs,
	     {},
	     setAside,
	     {},
	     false,
	     aside},
	    {"the name it is set aside under taken",
	     [](auto& d) {
		     d.write("data/player.json", "{");
		     d.write("data/player-unreadable.json", "an older one");
	     },
	     {"it is kept as \"data/player-unreadable_2.json\""},
	     End::Runs,
	     {},
	     {},
	     {},
	     false,
	     {{"data/player.json", "data/player-unreadable_2.json"}}},
	    {"a folder in its place",
	     [](auto& d) { fs::create_directories(d.path() / "data/player.json"); },
	     {"The player's record \"data/player.json\" is not read (it is a folder); nothing is kept until it is moved "
	      "away"},
	     End::Runs,
	     [](WindowKeys& keys) { keys.tap(XK_space); },
	     [](const TempWorkDir& d, const std::string&) {
		     EXPECT_TRUE(fs::is_directory(d.path() / "data/player.json"));
	     }},
	};
	// Permissions do not keep the superuser from reading.
	if (geteuid() != 0) {
		cases.push_back({"write-only",
		                 [](auto& d) {
			                 d.write("data/player.json", R"({"best": 120})");
			                 fs::permissions(d.path() / "data/player.json", fs::perms::owner_write);
		                 },
		                 {unreadable + "File \"data/player.json\" could not be opened for reading." + keptAside},
		                 End::Runs,
		                 {},
		                 setAside,
		                 {},
		                 false,
		                 aside});
	}
	runCases(cases);
}

TEST_F(BadInput, ScenarioThatStops) {
	runCases({
	    {"missing",
	     [](auto& d) { fs::remove(d.path() / "assets/scenario.json"); },
	     {"File \"assets/scenario.json\" could not be opened for reading."},
	     End::Stops},
	    {"nested too deep",
	     [](auto& d) { d.write("assets/scenario.json", R"({"assets": )" + deeplyNested(5000) + "}"); },
	     {"JSON parse failed: \"assets/scenario.json\": Exceeded stackLimit"},
	     End::Stops},
	    {"not JSON",
	     [](auto& d) { d.write("assets/scenario.json", "{\"assets\": ["); },
	     {"JSON parse failed: \"assets/scenario.json\": Line 1, Column "},
	     End::Stops},
	    {"a pipe in its place",
	     [](auto& d) { putPipe(d, "assets/scenario.json"); },
	     {"File \"assets/scenario.json\" could not be opened for reading: it is a pipe (FIFO), not a file."},
	     End::Stops},
	    {"more than 16 MB",
	     [](auto& d) {
		     d.write("assets/scenario.json",
		             scenarioWith(R"({"id": "big", "type": "conversation", "dialogue": [{"text": [")" +
		                          std::string(16 << 20, 'a') + "\"]}]}"));
	     },
	     {"File \"assets/scenario.json\" is larger than 16 MB and is not read."},
	     End::Stops},
	    {"unknown asset type",
	     [](auto& d) { d.write("assets/scenario.json", scenarioWith(R"({"id": "s", "type": "shader"})")); },
	     {"Asset type \"shader\" is unregistered; asset not allocated."},
	     End::Stops},
	    {"number as a file name",
	     [](auto& d) { d.write("assets/scenario.json", scenarioWith(R"({"id": "n", "type": "texture", "src": 5})")); },
	     {"Texture \"assets/textures/5\" could not be decoded: "},
	     End::Stops},
	});
}

TEST_F(BadInput, ScenarioThatRuns) {
	runCases({
	    {"no asset list",
	     [](auto& d) { d.write("assets/scenario.json", "{}"); },
	     {"No asset of type \"font\" found.", "Font \"DEFAULT\" not found.", "No asset of type \"audio\" found.",
	      "Audio \"BGM1\" not found."},
	     End::Runs},
	    {"entries without a src and with odd members",
	     [](auto& d) {
		     d.write("assets/scenario.json",
		             scenarioWith(
		                 R"({"id": "t", "type": "texture", "src": [1]}, {"id": "a", "type": "audio", "stream": "yes"},
		{"id": "m", "type": "mesh"}, {"id": "s", "type": "textureSampler", "src": null},
		{"id": "c", "type": "conversation", "dialogue": 3, "options": [{"label": 7}]})"));
	     },
	     {"Loaded texture without a src: Tindle substitution in effect.",
	      "Loaded audio without a src: SCENE substitution in effect.",
	      "Loaded mesh without a src: Cube substitution in effect.",
	      "Could not parse texture sampler definition, using tindle default"},
	     End::Runs},
	    {"8 MB scenario",
	     [](auto& d) {
		     d.write("assets/scenario.json",
		             scenarioWith(R"({"id": "big", "type": "conversation", "dialogue": [{"text": [")" +
		                          std::string(8 << 20, 'a') + "\"]}]}"));
	     },
	     {},
	     End::Runs},
	});
}

TEST_F(BadInput, Pictures) {
	const std::string bg = "Texture \"assets/textures/bg.png\" could not be decoded: ";
	runCases({
	    {"not a picture", [](auto& d) { d.write("assets/textures/bg.png", "just some text"); }, {bg}, End::Stops},
	    // Past the decoder's own limit, so its header check already refuses it.
	    {"huge declared size",
	     [](auto& d) { d.write("assets/textures/bg.png", pngHeader(100000, 100000)); },
	     {bg + "too large"},
	     End::Stops},
	    {"wider than the engine takes",
	     [](auto& d) { d.write("assets/textures/bg.png", pngHeader(8193, 1)); },
	     {bg + "the image is larger than 8192 pixels on a side"},
	     End::Stops},
	    {"JPEG scan using a table it never defines",
	     [](auto& d) { d.write("assets/textures/bg.png", withScanTables(encodeJpeg(16, 16), 0, 2)); },
	     {bg + "a JPEG scan uses a Huffman table the stream never defines"},
	     End::Stops},
	    {"a pipe in its place",
	     [](auto& d) { putPipe(d, "assets/textures/bg.png"); },
	     {bg + "it is a pipe (FIFO), not a file"},
	     End::Stops},
	    {"src naming a folder",
	     [](auto& d) {
		     d.write("assets/scenario.json", scenarioWith(R"({"id": "f", "type": "texture", "src": "../audio"})"));
	     },
	     {"Texture \"assets/audio\" could not be decoded: it is a folder"},
	     End::Stops},
	    {"src empty",
	     [](auto& d) { d.write("assets/scenario.json", scenarioWith(R"({"id": "e", "type": "texture", "src": ""})")); },
	     {"Texture \"assets/textures/\" could not be decoded: its file name is empty"},
	     End::Stops},
	    {"nine-sliced, not a picture",
	     [](auto& d) {
		     d.write("assets/textures/panel.png", "not a picture");
		     d.write("assets/scenario.json",
		             scenarioWith(R"({"id": "panel", "type": "texture", "src": "panel.png", "nineSliced": true})"));
	     },
	     {"Texture \"assets/textures/panel.png\" could not be decoded: "},
	     End::Stops},
	});
}

TEST_F(BadInput, SamplersAndMeshes) {
	const std::string mesh = "OBJ file \"assets/engine basics/Nimbrel_logo.obj\" could not be read: ";
	runCases({
	    {"sampler definition missing",
	     [](auto& d) { fs::remove(d.path() / "assets/engine basics/img_tindle.jpg.def"); },
	     {"File \"assets/engine basics/img_tindle.jpg.def\" could not be opened for reading."},
	     End::Stops},
	    {"sampler definition not JSON",
	     [](auto& d) { d.write("assets/engine basics/img_tindle.jpg.def", "{\"u\": 0,"); },
	     {},
	     End::Runs},
	    // The stop comes from inside the sampler's construction; nothing of it may leak.
	    {"sampler naming a picture cut short",
	     [](auto& d) {
		     d.write("assets/engine basics/cut.png", truncatedAsset("textures/bg.png", 100));
		     d.write("assets/engine basics/img_tindle.jpg.def", R"({"t": "cut.png"})");
	     },
	     {"ERROR: Texture \"assets/engine basics/cut.png\" could not be decoded: the file is cut short"},
	     End::Stops},
	    {"sampler definition a pipe",
	     [](auto& d) { putPipe(d, "assets/engine basics/img_tindle.jpg.def"); },
	     {"File \"assets/engine basics/img_tindle.jpg.def\" could not be opened for reading: it is a pipe (FIFO), not "
	      "a file."},
	     End::Stops},
	    {"mesh missing",
	     [](auto& d) { fs::remove(d.path() / "assets/engine basics/Nimbrel_logo.obj"); },
	     {"ERROR: " + mesh + "Cannot open file [assets/engine basics/Nimbrel_logo.obj]"},
	     End::Stops},
	    {"mesh a pipe",
	     [](auto& d) { putPipe(d, "assets/engine basics/Nimbrel_logo.obj"); },
	     {"ERROR: " + mesh + "it is a pipe (FIFO), not a file"},
	     End::Stops},
	    {"mesh empty", [](auto& d) { d.write("assets/engine basics/Nimbrel_logo.obj", ""); }, {}, End::Runs},
	    {"mesh not OBJ",
	     [](auto& d) { d.write("assets/engine basics/Nimbrel_logo.obj", "just some text\n"); },
	     {},
	     End::Runs},
	    {"mesh truncated",
	     [](auto& d) {
		     d.write("assets/engine basics/Nimbrel_logo.obj", truncatedAsset("engine basics/Nimbrel_logo.obj", 3000));
	     },
	     {},
	     End::Runs},
	    {"mesh faces past its vertices",
	     [](auto& d) {
		     d.write("assets/engine basics/Nimbrel_logo.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\nf 1 2 3\n");
	     },
	     {"ERROR: " + mesh + "line 5 refers to vertex 9, but there are only 3"},
	     End::Stops},
	});
}

TEST_F(BadInput, SoundsAndFonts) {
	runCases({
	    {"sounds missing, empty, not audio",
	     [](auto& d) {
		     fs::remove(d.path() / "assets/audio/in.ogg");
		     d.write("assets/audio/out.ogg", "");
		     d.write("assets/audio/flash.ogg", "just some text");
		     d.write("assets/audio/BGM1.ogg", "OggS and nothing more");
	     },
	     {"Audio file \"assets/audio/in.ogg\" could not be decoded (",
	      "Audio file \"assets/audio/out.ogg\" could not be decoded (",
	      "Audio file \"assets/audio/flash.ogg\" could not be decoded (",
	      "Audio file \"assets/audio/BGM1.ogg\" could not be decoded ("},
	     End::Runs},
	    {"sound a pipe",
	     [](auto& d) { putPipe(d, "assets/audio/flash.ogg"); },
	     {"Audio file \"assets/audio/flash.ogg\" could not be decoded (it is a pipe (FIFO), not a file); it plays as "
	      "silence"},
	     End::Runs},
	    {"font a pipe",
	     [](auto& d) { putPipe(d, "assets/fonts/PosePixel.ttf"); },
	     {"Couldn't load font: assets/fonts/PosePixel.ttf (it is a pipe (FIFO), not a file)"},
	     End::Stops},
	    // Its header claims the largest length there is; the part that is there plays.
	    {"music truncated",
	     [](auto& d) { d.write("assets/audio/BGM2.ogg", truncatedAsset("audio/BGM2.ogg", 20000)); },
	     {},
	     End::Runs},
	    // 42 bytes claiming a billion frames: 2 GB of samples that are not there.
	    {"an effect that is all header",
	     [](auto& d) { d.write("assets/audio/flash.ogg", flacHeaderOnly(1000000000)); },
	     {"Audio file \"assets/audio/flash.ogg\" could not be decoded (no audio data); it plays as silence"},
	     End::Runs,
	     {},
	     {},
	     {},
	     true},
	    {"font missing",
	     [](auto& d) { fs::remove(d.path() / "assets/fonts/PosePixel.ttf"); },
	     {"Couldn't load font: assets/fonts/PosePixel.ttf"},
	     End::Stops},
	    {"font truncated",
	     [](auto& d) { d.write("assets/fonts/PosePixel.ttf", truncatedAsset("fonts/PosePixel.ttf", 300)); },
	     {"Couldn't load font: assets/fonts/PosePixel.ttf"},
	     End::Stops},
	});
}

TEST_F(BadInput, Surroundings) {
	runCases({
	    {"no audio device",
	     [](auto&) { setenv("ALSOFT_DRIVERS", "no-such-driver", 1); },
	     {"No audio device could be opened; running without sound"},
	     End::Runs},
	    {"no display named",
	     [](auto&) { unsetenv("DISPLAY"); },
	     {"The DISPLAY environment variable is missing", "GLFW could not be initialised"},
	     End::Stops},
	    {"a display that is not there",
	     [](auto&) { setenv("DISPLAY", ":9999", 1); },
	     {"Failed to open display", "GLFW could not be initialised"},
	     End::Stops},
	});
}

namespace {
/// Settings that play the replay at "data/replays/x.jsonl", written by `write` when given.
std::function<void(const TempWorkDir&)> replayOf(std::function<void(const TempWorkDir&)> write) {
	return [write](const TempWorkDir& d) {
		writeConfig(d, R"({"resolution": {"x": 128, "y": 128}, "title": "Pose", "recordReplays": true, )"
		               R"("replay": "data/replays/x.jsonl"})");
		fs::create_directories(d.path() / "data/replays");
		if (write) {
			write(d);
		}
	};
}

std::function<void(const TempWorkDir&)> replayText(const std::string& text) {
	return replayOf([text](const TempWorkDir& d) { d.write("data/replays/x.jsonl", text); });
}

const std::string replayHeader =
    R"({"format":"Nimbrel replay","version":1,"seed":5,"draws":0,"fps":60,"window":[128,128],"title":"Pose",)"
    R"("cycles":0,"lastStepTime":0})"
    "\n";

std::string refused(const std::string& why) {
	return "Replay \"data/replays/x.jsonl\" cannot be played, " + why + "; the game starts without it";
}
} // namespace

// A replay that cannot be played is named with its line, and the game starts as it would
// without one; the file is left as it was.
TEST_F(BadInput, Replays) {
	runCases({
	    {"missing", replayOf(nullptr), {refused("there is no such file")}, End::Runs},
	    {"empty", replayText(""), {refused("the file is empty")}, End::Runs},
	    {"a pipe in its place",
	     replayOf([](const TempWorkDir& d) { putPipe(d, "data/replays/x.jsonl"); }),
	     {refused("it could not be read (File \"data/replays/x.jsonl\" could not be opened for reading: it is a "
	              "pipe (FIFO), not a file.)")},
	     End::Runs},
	    {"cut short inside a line",
	     replayText(replayHeader + "{\"t\":[0.5,0.51"),
	     {refused("line 2: the file ends inside it (the replay is cut short)")},
	     End::Runs},
	    {"a line that is not JSON",
	     replayText(replayHeader + "{\"t\":[0.5]}\n<<<\n"),
	     {refused("line 3: it is not a JSON object (Column 1: Syntax error: value, object or array expected.)")},
	     End::Runs},
	    {"an unknown format version",
	     replayText(R"({"format":"Nimbrel replay","version":2,"seed":5})"
	                "\n"),
	     {refused("line 1: \"version\" 2 is not a version this game plays (it plays version 1)")},
	     End::Runs},
	    {"a step with values of the wrong kind",
	     replayText(replayHeader + "{\"t\":[0.5],\"buttons\":[\"left\"]}\n"),
	     {refused("line 2: \"buttons\" must be an array of whole numbers from 0 to 7")},
	     End::Runs},
	    {"a controller the machine lacks",
	     replayText(replayHeader + R"({"t":[0.5],"joysticks":{"0":{"buttons":[1],"axes":[0.5]}}})"
	                               "\n"),
	     {refused("line 2: it uses controller 0, which this machine lacks")},
	     End::Runs},
	});
}

// F12 saves what the window shows into data/screenshots. A shot that cannot be saved costs the
// player nothing but the shot, and no shot is reported saved unless it is whole.
TEST_F(BadInput, Screenshots) {
	const auto twoShots = [](WindowKeys& keys) {
		keys.tap(XK_F12);
		keys.tap(XK_F12);
	};
	const auto nothingSaved = [](const TempWorkDir&, const std::string& output) {
		EXPECT_EQ(output.find("\" saved"), std::string::npos) << output;
	};
	const std::string notSaved = "Screenshot \"data/images/../screenshots/";
	runCases({
	    {"the screenshots folder a file",
	     [](auto& d) { putFileInsteadOfFolder(d, "data/screenshots"); },
	     {notSaved, "\" not saved: Not a directory"},
	     End::Runs,
	     twoShots,
	     nothingSaved},
	    // Shots are saved through data/images/../screenshots.
	    {"the images folder a file",
	     [](auto& d) { putFileInsteadOfFolder(d, "data/images"); },
	     {notSaved, "\" not saved: Not a directory"},
	     End::Runs,
	     twoShots,
	     nothingSaved},
	    {"a full disk",
	     [](auto&) {},
	     {notSaved, "\" not saved: File too large"},
	     End::Runs,
	     twoShots,
	     [nothingSaved](const TempWorkDir& d, const std::string& output) {
		     nothingSaved(d, output);
		     EXPECT_TRUE(fs::is_empty(d.path() / "data/screenshots")) << "a shot cut short was left";
	     },
	     1000},
	    // The player's shots of the coming minutes are there already, so every new shot meets a
	    // name that is taken, as a second shot within the same second does.
	    {"names taken",
	     [](auto& d) {
		     const std::time_t now = std::time(nullptr);
		     for (std::time_t t = now - 2; t < now + 180; ++t) {
			     d.write("data/screenshots/" + shotName(t) + ".tga", "the player's shot");
		     }
	     },
	     {"_2.tga\" saved"},
	     End::Runs,
	     twoShots,
	     [](const TempWorkDir& d, const std::string& output) {
		     int newShots = 0;
		     for (const auto& entry : fs::directory_iterator(d.path() / "data/screenshots")) {
			     if (entry.file_size() != std::string("the player's shot").size()) {
				     ++newShots;
				     EXPECT_EQ(entry.file_size(), shotSize) << entry.path();
				     // Date_seconds_number.
				     const std::string stem = entry.path().stem().string();
				     EXPECT_EQ(std::count(stem.begin(), stem.end(), '_'), 2) << stem;
			     }
		     }
		     EXPECT_EQ(newShots, 2) << output;
	     }},
	});
}

// Ctrl+C closes the window, and the frame loop then ends the game in order. Before there is a
// frame loop a second request must not have to wait for one.
TEST_F(BadInput, Interrupts) {
	runCases({
	    {"twice while loading",
	     [](auto&) {},
	     {"ERROR: Interrupted again while loading; ending at once"},
	     End::InterruptedWhileLoading},
	});
}

// The play scene reads its surface shader when the first game starts, so these run in-process.
class BadSurfaceShader : public ::testing::Test {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;

	void SetUp() override {
		fs::copy(fs::path(NIMBREL_SOURCE_DIR) / "assets", dir.path() / "assets", fs::copy_options::recursive);
		dir.write("data/config.json", goodConfig);
	}
};

TEST_F(BadSurfaceShader, StopsNamingTheFileOrTheCompileError) {
	struct ShaderCase {
		const char* name;
		std::function<void()> breakInput;
		std::string messageStart;
	};
	const ShaderCase cases[] = {
	    {"fragment file missing", [] { fs::remove("assets/RenderSurface_1.frag"); },
	     "File \"assets/RenderSurface_1.frag\" could not be opened for reading."},
	    {"vertex file empty", [this] { dir.write("assets/RenderSurface_1.vert", ""); },
	     "Shader could not be compiled."},
	    {"fragment file not GLSL", [this] { dir.write("assets/RenderSurface_1.frag", "just some text"); },
	     "Shader could not be compiled."},
	};
	vesk::initialize();
	auto* resources = new MY_ResourceManager();
	auto* game = new MY_Game();
	for (const ShaderCase& c : cases) {
		SCOPED_TRACE(c.name);
		const Files pristine = snapshot("assets");
		c.breakInput();
		const Files before = snapshot("assets");
		try {
			delete new MY_Scene_Main(game);
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
		}
		EXPECT_TRUE(snapshot("assets") == before);
		// Put the file back for the next case.
		for (const auto& [file, bytes] : pristine) {
			dir.write("assets/" + file, bytes);
		}
	}
	delete game;
	delete resources;
	vesk::destruct();
}
