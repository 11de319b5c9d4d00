// A lifetime soak of the engine and the game: the real game in-process under the real window,
// driven through its own input for many rounds of menu -> play -> ending -> menu, with
// full-screen toggles (F11) spread over the rounds in all three scenes. After every round the
// live counts of the engine's counted objects must be back at their starting values, after
// shutdown all of them must be 0, and resident memory may grow by less than 1 MiB over the
// soak, read once the allocator has returned its free pages (not judged under
// AddressSanitizer, whose quarantine holds freed memory on purpose; there the leak check at
// exit is the judge). Prints the figures; exits with 1 if one fails.
//
// Frames advance by exactly 1/60 s through the clock seam, and each is made as fast as the
// machine allows. A round: the menu's half-second guard, a click to play, ten seconds of play
// posing on and off (every fifth round also leaves with Escape and resumes from the menu), then
// the player gives up: the energy is set low and the pose held until it runs out, so the real
// play scene ends the game. The ending's guard, a click, and the menu again.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNIMBREL_BENCH=ON
//   cmake --build build-bench -j2 --target soak
//   LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
//     xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build-bench/bench/soak [rounds [toggles]]
//
// The defaults are 100 rounds and 50 toggles. The test build runs a shortened soak
// (tests/CMakeLists.txt) under the sanitizers.
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"
#include "content/AssetFont.h"
#include "core/Engine.h"
#include "core/LiveCounts.h"
#include "core/Log.h"
#include "support/ScriptedGame.h"
#include "ui/Font.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

/// A little over the half-second guards of the menu and the ending (their timeouts report
/// one update after they run out).
constexpr int guardFrames = 35;
constexpr long rssLimitKiB = 1024;

/// Resident memory of this process, from the kernel's page counts.
long residentKiB() {
	std::ifstream statm("/proc/self/statm");
	long pages = 0;
	long resident = 0;
	statm >> pages >> resident;
	return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

/// Resident pages backed by files (libraries, the driver's mapped caches) rather than by
/// the program's own allocations.
long fileBackedKiB() {
	std::ifstream statm("/proc/self/statm");
	long pages = 0;
	long resident = 0;
	long shared = 0;
	statm >> pages >> resident >> shared;
	return shared * (::sysconf(_SC_PAGESIZE) / 1024);
}

/// Bytes the program holds from malloc: growth here is kept memory, growth only in the
/// resident figure is the allocator's free lists and the driver's mappings.
long heapInUseKiB() {
	return static_cast<long>(::mallinfo2().uordblks / 1024);
}

/// Resident memory once the allocator has given its free pages back to the system: what the
/// program still uses, without the freed memory the allocator keeps for later (which comes
/// and goes with the size of the last large frees).
long trimmedResidentKiB() {
	::malloc_trim(0);
	return residentKiB();
}

enum class Place { Menu, Play, Ending };

/// The game in a scratch folder that sees the project's assets, played by a script.
class Soak : public ScriptedGame {
public:
	Soak() : folder(fs::temp_directory_path() / ("soak_" + std::to_string(::getpid()))) {
		fs::create_directories(folder / "data");
		fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", folder / "assets");
		std::ofstream(folder / "data/config.json")
		    << R"({"resolution": {"x": 256, "y": 256}, "fps": 60, "rngSeed": 20161, "title": "soak"})";
		previousFolder = fs::current_path();
		fs::current_path(folder);

		Log::throwOnError = true;
		Log::setSink([this](Log::Level level, const std::string& message) {
			if (level != Log::Level::Info) {
				warnings.push_back(message);
			}
		});
		start();
	}

	/// Shuts the engine down, as the program does at exit.
	void shutDown() {
		stop();
		fs::current_path(previousFolder);
		fs::remove_all(folder);
	}

	/// One round (0 is the warm-up); the toggles listed happen where they say.
	void round(int number, const std::vector<Place>& toggles) {
		toggleWhereDue(Place::Menu, toggles);
		frames(guardFrames);
		click();
		expectScene("main", number);

		for (int f = 0; f < 600; ++f) {
			// Poses of a second with half a second between them.
			if (f % 90 == 0) {
				press();
			} else if (f % 90 == 60) {
				release();
			}
			frame();
			if (f == 200) {
				toggleWhereDue(Place::Play, toggles);
			}
			if (f == 300 && number % 5 == 0) {
				// Off to the menu and back: the game in progress waits in the table.
				tapKey(GLFW_KEY_ESCAPE);
				expectScene("menu", number);
				frames(5);
				click();
				expectScene("main", number);
			}
		}

		// The player gives up: a last long pose drains what little energy is left.
		release();
		frame();
		playScene()->energy = 1.0f;
		press();
		// A flash that catches this pose gives 10 back: at 0.1 a frame, 100 frames more.
		for (int f = 0; f < 1200 && game->currentSceneKey == "main"; ++f) {
			frame();
		}
		release();
		expectScene("gameover", number);

		toggleWhereDue(Place::Ending, toggles);
		frames(guardFrames);
		click();
		expectScene("menu", number);
		frame();
	}

	/// Renders every character the score can show, so the font's glyph cache (which keeps all
	/// it has rendered) is full before counting starts.
	static void fillScoreGlyphs() {
		Font* font = MY_ResourceManager::getFont("font")->font;
		for (char16_t c = u'0'; c <= u'9'; ++c) {
			font->getGlyph(c);
		}
	}

	int toggles = 0;
	std::vector<std::string> warnings;

private:
	void toggleWhereDue(Place here, const std::vector<Place>& due) {
		for (Place place : due) {
			if (place == here) {
				tapKey(GLFW_KEY_F11);
				++toggles;
			}
		}
	}
	void expectScene(const std::string& key, int number) const {
		if (game->currentSceneKey != key) {
			throw std::runtime_error("round " + std::to_string(number) + ": expected the scene \"" + key +
			                         "\", found \"" + game->currentSceneKey + "\"");
		}
	}
	MY_Scene_Main* playScene() const { return dynamic_cast<MY_Scene_Main*>(game->scenes.at("main")); }

	fs::path folder;
	fs::path previousFolder;
};

/// The toggles of round `number`: `total` spread evenly over `rounds`, taking turns between
/// the menu, play and the ending.
std::vector<Place> togglesOf(int number, int rounds, int total) {
	std::vector<Place> result;
	const long first = static_cast<long>(number) * total / rounds;
	const long end = static_cast<long>(number + 1) * total / rounds;
	for (long t = first; t < end; ++t) {
		result.push_back(static_cast<Place>(t % 3));
	}
	return result;
}

int positiveArgument(int argc, char** argv, int index, int fallback) {
	if (argc <= index) {
		return fallback;
	}
	const int value = std::atoi(argv[index]);
	if (value <= 0) {
		throw std::invalid_argument(std::string("not a positive count: ") + argv[index]);
	}
	return value;
}

void printCounts(const char* title, const LiveCounts& counts) {
	std::printf("  %-24s", title);
	for (const auto& [name, kind] : LiveCounts::kinds) {
		std::printf(" %s %d,", name, counts.*kind);
	}
	std::printf("\n");
}
} // namespace

int main(int argc, char** argv) {
	try {
		const int rounds = positiveArgument(argc, argv, 1, 100);
		const int toggleCount = argc > 2 ? std::atoi(argv[2]) : 50;
		if (toggleCount < 0) {
			throw std::invalid_argument("a negative toggle count");
		}
		const auto started = std::chrono::steady_clock::now();

		Soak soak;
		// First-time allocations of the driver, the audio mixer and the caches are not the
		// soak's: a warm-up round comes before the starting figures. The driver and the
		// allocator take about ten new GL contexts to settle (the heap in use and the trimmed
		// resident size stay level after that), so it toggles twelve times, four in each
		// scene, and ends windowed.
		soak.round(0, {Place::Menu, Place::Menu, Place::Menu, Place::Menu, Place::Play, Place::Play, Place::Play,
		               Place::Play, Place::Ending, Place::Ending, Place::Ending, Place::Ending});
		Soak::fillScoreGlyphs();
		soak.toggles = 0;
		const LiveCounts start = vesk::liveCounts();
		const long rawStart = residentKiB();
		const long rssStart = trimmedResidentKiB();
		std::printf("soak: start, resident %ld KiB (trimmed %ld, file-backed %ld, heap in use %ld)\n", rawStart,
		            rssStart, fileBackedKiB(), heapInUseKiB());

		int driftedRounds = 0;
		LiveCounts firstDrift;
		for (int r = 1; r <= rounds; ++r) {
			soak.round(r, togglesOf(r - 1, rounds, toggleCount));
			const LiveCounts now = vesk::liveCounts();
			if (now != start) {
				if (driftedRounds == 0) {
					firstDrift = now;
					std::printf("soak: counts off after round %d\n", r);
				}
				++driftedRounds;
			}
			if (r % 10 == 0) {
				const long found = residentKiB();
				const long trimmed = trimmedResidentKiB();
				std::printf(
				    "soak: round %d of %d, %d toggles, counts %s, resident %ld KiB (trimmed %ld, file-backed %ld, "
				    "heap in use %ld)\n",
				    r, rounds, soak.toggles, driftedRounds == 0 ? "held" : "OFF", found, trimmed, fileBackedKiB(),
				    heapInUseKiB());
				std::fflush(stdout);
			}
		}
		const LiveCounts end = vesk::liveCounts();
		const long rawEnd = residentKiB();
		const long rssEnd = trimmedResidentKiB();
		soak.shutDown();
		const LiveCounts afterShutdown = vesk::liveCounts();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

		const long growth = rssEnd - rssStart;
		const bool countsHeld = driftedRounds == 0;
		const bool allReleased = afterShutdown == LiveCounts{};
		const bool rssHeld = underAddressSanitizer || growth < rssLimitKiB;

		std::printf("soak: %d rounds (menu, play, ending, menu), %d full-screen toggles, %.1f s%s\n", rounds,
		            soak.toggles, seconds, underAddressSanitizer ? " (AddressSanitizer build)" : "");
		std::printf("live counts (measured after a warm-up round with twelve toggles):\n");
		printCounts("start", start);
		if (!countsHeld) {
			printCounts("first round off", firstDrift);
		}
		printCounts("after the last round", end);
		printCounts("after shutdown", afterShutdown);
		std::printf("  every round back to the start: %s (%d of %d rounds off)\n", countsHeld ? "yes" : "NO",
		            driftedRounds, rounds);
		std::printf("  all zero after shutdown: %s\n", allReleased ? "yes" : "NO");
		std::printf("resident memory (after the warm-up round, free heap pages returned first): start %ld KiB, "
		            "end %ld KiB, growth %ld KiB (limit %ld KiB%s)\n",
		            rssStart, rssEnd, growth, rssLimitKiB,
		            underAddressSanitizer ? ", not judged under AddressSanitizer" : "");
		std::printf("resident memory as found: start %ld KiB, end %ld KiB, growth %ld KiB\n", rawStart, rawEnd,
		            rawEnd - rawStart);
		std::printf("warnings and errors logged: %zu\n", soak.warnings.size());
		for (std::size_t i = 0; i < soak.warnings.size() && i < 5; ++i) {
			std::printf("  %s\n", soak.warnings[i].c_str());
		}
		const bool passed = countsHeld && allReleased && rssHeld;
		std::printf("soak: %s\n", passed ? "PASS" : "FAIL");
		// A leak found at exit ends the process before the streams would be flushed.
		std::fflush(stdout);
		return passed ? 0 : 1;
	} catch (const std::exception& failure) {
		std::fprintf(stderr, "soak: %s\n", failure.what());
		return 1;
	}
}
