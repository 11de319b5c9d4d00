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

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

enum class End { Runs, Stops };

struct Case {
	const char* name;
	/// Puts the bad input in place in the scratch folder (which has a copy of the assets).
	std::function<void(const TempWorkDir&)> breakInput;
	/// Each must appear in what the game writes to standard error.
	std::vector<std::string> messages;
	End end;
	/// The game's peak memory stays near that of the game with its own files: the bad input
	/// takes no memory for what it only claims to hold.
	bool keepsPeakMemory = false;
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

	/// One run of the game; `peak` is its peak resident memory in KiB.
	void runCase(const Case& c, long& peak) {
		fs::remove_all(dir.path() / "assets");
		fs::remove_all(dir.path() / "data");
		SetUp();
		c.breakInput(dir);
		const Files before = snapshot(dir.path());
		ChildProcess game(pose, dir.path());
		int status = -1;
		if (c.end == End::Runs) {
			for (const std::string& message : c.messages) {
				EXPECT_TRUE(game.waitForOutput(message, 60s)) << "missing: " << message;
			}
			ASSERT_TRUE(game.waitForOutput("*** Vesk Initialization ***", 60s)) << game.output();
			game.signal(SIGTERM);
			status = game.wait(60s);
			EXPECT_EQ(status, 0) << game.output();
			EXPECT_NE(game.output().find("*** Vesk Destruction ***"), std::string::npos) << game.output();
		} else {
			status = game.wait(60s);
			EXPECT_EQ(status, 1) << game.output();
			for (const std::string& message : c.messages) {
				EXPECT_NE(game.output().find(message), std::string::npos) << "missing: " << message;
			}
		}
		peak = game.peakMemoryKiB();
		EXPECT_LT(status, 128) << "ended by a signal";
		EXPECT_EQ(game.output().find("ERROR: AddressSanitizer"), std::string::npos) << game.output();
		EXPECT_EQ(game.output().find("runtime error:"), std::string::npos) << game.output();
		const Files after = snapshot(dir.path());
		for (const auto& [file, bytes] : before) {
			const auto found = after.find(file);
			ASSERT_NE(found, after.end()) << file << " was removed";
			EXPECT_TRUE(found->second == bytes) << file << " was changed";
		}
	}
};

void writeConfig(const TempWorkDir& d, const std::string& text) {
	d.write("data/config.json", text);
}
} // namespace

TEST_F(BadInput, Configuration) {
	const std::string fps = "\"fps\" in \"data/config.json\" must be a number above 0";
	runCases({
	    {"nested too deep",
	     [](auto& d) { writeConfig(d, deeplyNested(100000)); },
	     {"JSON parse failed: ", "Exceeded stackLimit"},
	     End::Stops},
	    {"a folder in its place",
	     [](auto& d) {
		     fs::remove(d.path() / "data/config.json");
		     fs::create_directories(d.path() / "data/config.json");
	     },
	     {"JSON parse failed: "},
	     End::Stops},
	    {"text for a number",
	     [](auto& d) { writeConfig(d, R"({"rngSeed": "seven"})"); },
	     {"Value is not convertible to Int."},
	     End::Stops},
	    {"fps of 0", [](auto& d) { writeConfig(d, R"({"fps": 0})"); }, {fps}, End::Stops},
	    {"negative resolution",
	     [](auto& d) { writeConfig(d, R"({"resolution": {"x": -640, "y": -480}})"); },
	     {"some sort of window error?"},
	     End::Stops},
	    // The one file people edit by hand: comments anywhere, and the frame rate they ask for.
	    {"comments",
	     [](auto& d) {
		     writeConfig(d, R"(// my settings
{"resolution": {"x": 128, "y": 128}, // small, so it runs fast
	"fps": /* slower */ 5, "title": "Pose"})");
	     },
	     {"INFO: 5FPS"},
	     End::Runs},
	    {"16 MB of settings",
	     [](auto& d) {
		     writeConfig(d, R"({"resolution": {"x": 128, "y": 128}, "notes": ")" + std::string(16 << 20, 'x') + "\"}");
	     },
	     {},
	     End::Runs},
	});
}

TEST_F(BadInput, ScenarioThatStops) {
	runCases({
	    {"missing",
	     [](auto& d) { fs::remove(d.path() / "assets/scenario.json"); },
	     {"File \"assets/scenario.json\" could not be opened for reading."},
	     End::Stops},
	    {"nested too deep",
	     [](auto& d) { d.write("assets/scenario.json", R"({"assets": )" + deeplyNested(5000) + "}"); },
	     {"JSON parse failed: ", "Exceeded stackLimit"},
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
	runCases({
	    {"sampler definition missing",
	     [](auto& d) { fs::remove(d.path() / "assets/engine basics/img_tindle.jpg.def"); },
	     {"File \"assets/engine basics/img_tindle.jpg.def\" could not be opened for reading."},
	     End::Stops},
	    {"sampler definition not JSON",
	     [](auto& d) { d.write("assets/engine basics/img_tindle.jpg.def", "{\"u\": 0,"); },
	     {},
	     End::Runs},
	    {"mesh missing",
	     [](auto& d) { fs::remove(d.path() / "assets/engine basics/Nimbrel_logo.obj"); },
	     {"assets/engine basics/Nimbrel_logo.obj"},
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
	     [](auto& d) { d.write("assets/engine basics/Nimbrel_logo.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n"); },
	     {"Vertex indices out of bounds"},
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
