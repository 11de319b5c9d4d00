// The engine as a game of one's own gets it: installed into a prefix, with the template game
// built against the installed package and run; and added to another build from the checkout.
// Both build with the same compiler (and compiler cache) as the suite, into fixed folders of
// the test build, so a second run rebuilds only what changed.
#include "../game/Pictures.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WindowKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const fs::path source = NIMBREL_SOURCE_DIR;
const fs::path scratch = fs::path(NIMBREL_BUILD_DIR) / "package-test";

std::string inQuotes(const fs::path& path) {
	return "\"" + path.string() + "\"";
}

/// Runs a shell command, its output appended to `log`; whether it succeeded.
bool run(const std::string& command, const fs::path& log) {
	const std::string line = command + " >> " + inQuotes(log) + " 2>&1";
	return std::system(line.c_str()) == 0;
}

/// The arguments that build another project the way the suite's own code is built.
std::string sameCompiler() {
	std::string arguments = " -DCMAKE_CXX_COMPILER=" + inQuotes(NIMBREL_CXX_COMPILER);
	const std::string launcher = NIMBREL_CXX_LAUNCHER;
	if (!launcher.empty()) {
		arguments += " -DCMAKE_CXX_COMPILER_LAUNCHER=" + inQuotes(launcher);
	}
	return arguments;
}

std::string cmake() {
	return inQuotes(NIMBREL_CMAKE);
}

std::string logOf(const fs::path& log) {
	std::ifstream in(log);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The template's window as the game presets it, and its screenshot: the TGA header and four
/// bytes a pixel.
constexpr int windowWidth = 320;
constexpr int windowHeight = 240;
constexpr std::uintmax_t shotSize = 18 + windowWidth * windowHeight * 4;

/// Presses F12 until a screenshot in `shots` is the reference picture (within a few pixels) or
/// the time runs out; the fewest pixels off of any shot, the shot kept in `closest`.
int pixelsOffTheReference(WindowKeys& keys, const fs::path& shots, const Picture& reference, Picture& closest) {
	std::set<fs::path> seen;
	int fewest = windowWidth * windowHeight;
	const auto end = std::chrono::steady_clock::now() + 60s;
	while (fewest > 20 && std::chrono::steady_clock::now() < end) {
		keys.tap(XK_F12);
		std::error_code error;
		for (const auto& entry : fs::directory_iterator(shots, error)) {
			if (seen.count(entry.path()) == 0 && entry.file_size(error) == shotSize) {
				seen.insert(entry.path());
				const Picture shot = loadPicture(entry.path(), windowWidth, windowHeight);
				const int off = reference.empty() ? windowWidth * windowHeight : pixelsOff(shot, reference);
				if (!shot.empty() && (closest.empty() || off < fewest)) {
					fewest = off;
					closest = shot;
				}
			}
		}
	}
	return fewest;
}
} // namespace

// `cmake --install` of the suite's build, then the template game configured with a few lines
// against the installed package (which must carry C++20, the include folder, the definitions,
// every dependency and this build's sanitizers), staged with the package's function and run:
// its first screen, with the window size and title the game presets, is the reference picture,
// and it ends in order, silently, when asked to.
TEST(Package, TheTemplateGameBuildsAgainstTheInstalledEngineAndShowsItsTitle) {
	const fs::path prefix = scratch / "prefix";
	const fs::path build = scratch / "template";
	const fs::path log = scratch / "template.log";
	fs::remove_all(prefix);
	fs::create_directories(scratch);
	fs::remove(log);

	ASSERT_TRUE(run(cmake() + " --install " + inQuotes(NIMBREL_BUILD_DIR) + " --prefix " + inQuotes(prefix), log))
	    << logOf(log);
	for (const char* installed : {"lib/libnimbrel.a", "include/nimbrel/core/Game.h", "include/nimbrel/core/RunGame.h",
	                              "lib/cmake/Nimbrel/NimbrelConfig.cmake", "lib/pkgconfig/nimbrel.pc",
	                              "share/nimbrel/engine basics/OpenSans-Regular.ttf"}) {
		EXPECT_TRUE(fs::exists(prefix / installed)) << installed;
	}
	// pkg-config gives what a build without CMake needs to compile and link a program.
	const std::string pkgConfig = "PKG_CONFIG_PATH=" + inQuotes(prefix / "lib/pkgconfig") + " pkg-config";
	const std::string launcher = NIMBREL_CXX_LAUNCHER;
	EXPECT_TRUE(run(launcher + " " + inQuotes(NIMBREL_CXX_COMPILER) + " " +
	                    inQuotes(source / "tests/package/consumer/main.cpp") + " -o " +
	                    inQuotes(scratch / "pkg-config-consumer") + " $(" + pkgConfig +
	                    " --cflags --libs nimbrel) && " + inQuotes(scratch / "pkg-config-consumer"),
	                log))
	    << logOf(log);

	ASSERT_TRUE(run(cmake() + " -S " + inQuotes(source / "templates/game") + " -B " + inQuotes(build) +
	                    " -DCMAKE_PREFIX_PATH=" + inQuotes(prefix) + " -DCMAKE_BUILD_TYPE=" + sameCompiler(),
	                log))
	    << logOf(log);
	ASSERT_TRUE(run(cmake() + " --build " + inQuotes(build) + " -j2", log)) << logOf(log);

	const fs::path dist = build / "dist";
	ASSERT_TRUE(fs::exists(dist / "assets/engine basics/OpenSans-Regular.ttf"));
	ASSERT_TRUE(fs::exists(dist / "assets/scenario.json"));
	// A first run: the settings are written from the game's presets.
	fs::remove_all(dist / "data");

	VirtualDisplay display;
	ASSERT_FALSE(display.name().empty()) << "no display of its own";
	ChildProcess game(dist / "mygame", dist, {"DISPLAY=" + display.name()});
	WindowKeys keys(display.name());
	const fs::path referencePath = source / "tests/package/reference/template-title.png";
	if (keys.findWindow("My Nimbrel Game", 60s)) {
		const Picture reference = loadPicture(referencePath, windowWidth, windowHeight);
		Picture closest;
		const int off = pixelsOffTheReference(keys, dist / "data/screenshots", reference, closest);
		if (std::getenv("NIMBREL_WRITE_REFERENCES") != nullptr && !closest.empty()) {
			savePicture(referencePath, windowWidth, windowHeight, closest);
		}
		EXPECT_FALSE(closest.empty()) << "no " << windowWidth << " x " << windowHeight << " screenshot\n"
		                              << game.output();
		EXPECT_LE(off, 20) << off << " pixels differ from " << referencePath << "\n" << game.output();
	} else {
		ADD_FAILURE() << "no window titled as the game presets\n" << game.output();
	}
	game.signal(SIGTERM);
	EXPECT_EQ(game.wait(60s), 0) << game.output();
	EXPECT_NE(game.output().find("*** Vesk Destruction ***"), std::string::npos) << game.output();
	EXPECT_EQ(game.output().find("WARN"), std::string::npos) << game.output();
}

// A checkout added with add_subdirectory gives Nimbrel::nimbrel and nimbrel_stage_game(), and
// nothing of Pose: no game, no example, no tests, no Pose assets staged. The engine is configured
// with the suite's own build type and sanitizers; its objects, once generated, are the suite's
// own (copied, newer than their sources), so only the library and the consumer are made here.
TEST(Package, AddedAsASubdirectoryTheCheckoutGivesOnlyTheEngine) {
	const fs::path build = scratch / "subdirectory";
	const fs::path engine = scratch / "subdirectory-engine";
	const fs::path log = scratch / "subdirectory.log";
	fs::create_directories(scratch);
	fs::remove(log);
	ASSERT_TRUE(run(cmake() + " -S " + inQuotes(source / "tests/package/consumer") + " -B " + inQuotes(build) +
	                    " -DNIMBREL_CHECKOUT=" + inQuotes(source) + " -DNIMBREL_BINARY=" + inQuotes(engine) +
	                    " -DCMAKE_BUILD_TYPE=" + NIMBREL_BUILD_TYPE +
	                    " -DNIMBREL_SANITIZE=" + NIMBREL_SANITIZE_SETTING + sameCompiler(),
	                log))
	    << logOf(log);
	const fs::path objects = "engine/CMakeFiles/nimbrel.dir";
	std::error_code error;
	for (const auto& entry : fs::recursive_directory_iterator(fs::path(NIMBREL_BUILD_DIR) / objects, error)) {
		if (entry.path().extension() == ".o") {
			const fs::path copy = engine / objects / fs::relative(entry.path(), fs::path(NIMBREL_BUILD_DIR) / objects);
			fs::create_directories(copy.parent_path());
			fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
		}
	}
	ASSERT_TRUE(run(cmake() + " --build " + inQuotes(build) + " -j2", log)) << logOf(log);
	EXPECT_TRUE(run(inQuotes(build / "dist/consumer"), log)) << logOf(log);
	EXPECT_TRUE(fs::exists(build / "dist/assets/engine basics/OpenSans-Regular.ttf"));
	EXPECT_TRUE(fs::exists(build / "dist/assets/scenario.json"));
	EXPECT_TRUE(fs::exists(engine / "engine/libnimbrel.a"));
	for (const fs::path& absent : {build / "dist/pose", build / "dist/showcase", build / "dist/assets/textures",
	                               engine / "game", engine / "examples", engine / "tests", engine / "dist"}) {
		EXPECT_FALSE(fs::exists(absent)) << absent;
	}
}
