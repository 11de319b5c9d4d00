/*
 * Checks how a Configuration reads its JSON settings file, and the file helpers it relies on. When
 * nothing exists at the path, load writes the file from the object's current values and then reads
 * it back. An existing file is only read and stays as written, and members it lacks keep their
 * defaults. Bad content stops the engine, which the fixture's StopOnError turns into an EngineStop
 * exception, while unknown gain categories and replay speeds only warn. Each test runs in a fresh
 * temporary working folder, and SetUp creates "data" inside it.
 */
#include "core/Configuration.h"
#include "core/Files.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <ctime>
#include <filesystem>

#include <sys/stat.h>

namespace {
// Relative, so it resolves inside the temporary working folder.
const std::string path = "data/config.json";

// dir is declared first, so the working folder exists before the other members are built and
// outlives them when they are destroyed.
class ConfigurationTest : public ::testing::Test {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	Configuration config;
	void SetUp() override { std::filesystem::create_directory("data"); }
};
} // namespace

// Nothing is at the path, so load writes all nine members with their defaults and then reads them
// like any other file. gain is written as null, yet reading fills all five categories with 1.0.
// The resolution defaults to 0 by 0.
TEST_F(ConfigurationTest, MissingFileIsWrittenWithDefaultsAndReadBack) {
	config.load(path);

	const Json::Value written = parse(dir.read(path));
	ASSERT_TRUE(written.isObject());
	EXPECT_EQ(written["fps"].asDouble(), 60.0);
	EXPECT_EQ(written["fullscreen"], false);
	EXPECT_TRUE(written["gain"].isNull());
	EXPECT_EQ(written["monitor"], 0);
	EXPECT_EQ(written["nodeCounting"], false);
	EXPECT_EQ(written["resolution"]["x"], 0);
	EXPECT_EQ(written["resolution"]["y"], 0);
	EXPECT_EQ(written["rngSeed"], 0);
	EXPECT_EQ(written["title"], "Untitled");
	EXPECT_EQ(written["useLibOVR"], false);
	EXPECT_EQ(written.getMemberNames().size(), 9u);

	EXPECT_EQ(config.fps, 60.0);
	EXPECT_FALSE(config.fullscreen);
	EXPECT_EQ(config.resolution.x, 0);
	EXPECT_EQ(config.resolution.y, 0);
	EXPECT_EQ(config.title, "Untitled");
	EXPECT_EQ(config.rngSeed, 0);
	const std::map<std::string, float> gains = {
	    {"master", 1.0f}, {"music", 1.0f}, {"other", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
	EXPECT_EQ(config.gain, gains);
}

// A game presets its window before start-up: the first run writes the file from it, and from
// then on the file is the player's, whatever the game presets.
TEST_F(ConfigurationTest, AGamesPresetWindowIsWrittenOnFirstRunAndTheFileWinsAfterwards) {
	// Values set before load are what gets written when the file is missing, and fps, which is not
	// set, keeps 60.
	config.resolution = {320, 200};
	config.title = "Fruit";
	config.load(path);
	const Json::Value written = parse(dir.read(path));
	EXPECT_EQ(written["resolution"]["x"], 320);
	EXPECT_EQ(written["resolution"]["y"], 200);
	EXPECT_EQ(written["title"], "Fruit");
	EXPECT_EQ(config.resolution.x, 320);
	EXPECT_EQ(config.resolution.y, 200);
	EXPECT_EQ(config.fps, 60.0);

	// The existing file's members override the values set in code.
	dir.write(path, R"({"resolution": {"x": 640, "y": 480}, "title": "Mine"})");
	Configuration next;
	next.resolution = {320, 200};
	next.title = "Fruit";
	next.load(path);
	EXPECT_EQ(next.resolution.x, 640);
	EXPECT_EQ(next.resolution.y, 480);
	EXPECT_EQ(next.title, "Mine");
}

// A present file is never filled in. Missing members take their defaults only in memory, and gain
// still gets all five categories.
TEST_F(ConfigurationTest, EmptyObjectGivesDefaultsWithoutRewritingTheFile) {
	dir.write(path, "{}");
	config.load(path);
	EXPECT_EQ(dir.read(path), "{}");
	EXPECT_EQ(config.fps, 60.0);
	EXPECT_EQ(config.title, "Untitled");
	EXPECT_EQ(config.gain.size(), 5u);
}

TEST_F(ConfigurationTest, ReadsEveryMemberAndAllowsComments) {
	// The one file people edit by hand: comments go wherever they put them, and the file stays
	// as they wrote it.
	struct Case {
		const char* name;
		std::string content;
	};
	// Every case holds the same members with comments in a different place, and "extra" is an
	// unknown member that must be ignored.
	const Case cases[] = {
	    {"before the first member", R"({
		// a comment
		"fullscreen": true, "resolution": {"x": 640, "y": 480}, "fps": 30, "rngSeed": 42,
		"monitor": 2, "title": "Pose", "useLibOVR": true, "nodeCounting": true, "extra": [1]
	})"},
	    {"at the top", R"(// my settings
	/* for the laptop */ {
		"fullscreen": true, "resolution": {"x": 640, "y": 480}, "fps": 30, "rngSeed": 42,
		"monitor": 2, "title": "Pose", "useLibOVR": true, "nodeCounting": true, "extra": [1]
	})"},
	    {"after a colon", R"({
		"fullscreen": true, "resolution": /* the window */ {"x": 640, "y": 480}, "fps": /* smoother */ 30,
		"rngSeed": 42, "monitor": 2, "title": "Pose", "useLibOVR": true, "nodeCounting": true, "extra": [1]
	})"},
	    {"at a line's end", R"({
		"fullscreen": true, "resolution": {"x": 640, "y": 480}, "fps": 30, // smoother
		"rngSeed": 42, "monitor": 2, // the second screen
		"title": "Pose", "useLibOVR": true, "nodeCounting": true, "extra": [1] /* last */
	} // end)"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		dir.write(path, c.content);
		Configuration fresh;
		EXPECT_NO_THROW(fresh.load(path));
		EXPECT_TRUE(fresh.fullscreen);
		EXPECT_EQ(fresh.resolution.x, 640);
		EXPECT_EQ(fresh.resolution.y, 480);
		EXPECT_EQ(fresh.fps, 30.0);
		EXPECT_EQ(fresh.rngSeed, 42);
		EXPECT_EQ(fresh.monitor, 2);
		EXPECT_EQ(fresh.title, "Pose");
		EXPECT_TRUE(fresh.useLibOVR);
		EXPECT_TRUE(fresh.nodeCounting);
		// Reading leaves the text unchanged, byte for byte.
		EXPECT_EQ(dir.read(path), c.content);
	}
}

// Categories in the file override the five defaults and unknown ones are added. With this input,
// music becomes 0.5, ambient 0.2 is added with a warning, null voice reads as 0, negative sfx is
// clamped to 0 with a warning, and master and other stay at 1.
TEST_F(ConfigurationTest, GainTableKeepsTheFiveCategoriesAndAddsNewOnes) {
	dir.write(path, R"({"gain": {"music": 0.5, "ambient": 0.2, "voice": null, "sfx": -0.5}})");
	config.load(path);
	const std::map<std::string, float> gains = {{"ambient", 0.2f}, {"master", 1.0f}, {"music", 0.5f},
	                                            {"other", 1.0f},   {"sfx", 0.0f},    {"voice", 0.0f}};
	EXPECT_EQ(config.gain, gains);
	// A category of the file's own is kept, but may well be a misspelling.
	EXPECT_EQ(log.at(Log::Level::Warning),
	          (std::vector<std::string>{
	              "\"ambient\" of \"gain\" in \"data/config.json\" is no sound category the engine knows "
	              "(\"master\", \"music\", \"other\", \"sfx\", \"voice\"); only sounds given that category use it",
	              "\"sfx\" of \"gain\" in \"data/config.json\" is negative; it is taken as 0"}));
}

// Null is not treated as absent: each member reads as its type's empty value, so title becomes ""
// rather than "Untitled".
TEST_F(ConfigurationTest, NullMembersReadAsFalseZeroOrEmpty) {
	dir.write(path, R"({"rngSeed": null, "title": null, "fullscreen": null, "resolution": null})");
	config.load(path);
	EXPECT_EQ(config.rngSeed, 0);
	EXPECT_EQ(config.title, "");
	EXPECT_FALSE(config.fullscreen);
	EXPECT_EQ(config.resolution.x, 0);
}

// A negative seed is replaced by the current time. before is taken first, so the seed must be at
// least that many seconds. The file keeps -1, so each run draws a new seed.
TEST_F(ConfigurationTest, NegativeSeedComesFromTheClockAndIsNotWrittenBack) {
	const std::string text = R"({"rngSeed": -1})";
	dir.write(path, text);
	const auto before = std::time(nullptr);
	config.load(path);
	EXPECT_GE(config.rngSeed, static_cast<int>(before));
	EXPECT_EQ(dir.read(path), text);
}

// Each axis is read on its own, so a missing y stays 0 instead of failing the whole resolution.
TEST_F(ConfigurationTest, HalfAResolutionIsKeptAsGiven) {
	dir.write(path, R"({"resolution": {"x": 800}})");
	config.load(path);
	EXPECT_EQ(config.resolution.x, 800);
	EXPECT_EQ(config.resolution.y, 0);
}

// Every case must throw EngineStop with a message starting with the given prefix, and an empty
// prefix only requires a non-empty message. Parse failures share the notJson prefix, and
// conversion failures carry the JSON library's own message.
TEST_F(ConfigurationTest, UnreadableContentStopsAndLeavesTheFileAlone) {
	const std::string fpsMessage = "\"fps\" in \"data/config.json\" must be a number of at least 1";
	const std::string notJson = "JSON parse failed: \"data/config.json\": ";
	struct Case {
		const char* name;
		std::string content;
		std::string messagePrefix;
	};
	const Case cases[] = {
	    {"not JSON", "fullscreen = yes", notJson + "Line 1, Column 1: Syntax error: value, object or array expected."},
	    {"empty", "", notJson},
	    {"array", "[1, 2, 3]", notJson + "the configuration must be a JSON object"},
	    {"bare number", "7", notJson},
	    {"truncated", "{\"fps\": 60,", notJson},
	    {"nested past the reader's limit", std::string(5000, '[') + std::string(5000, ']'),
	     notJson + "Exceeded stackLimit"},
	    {"string for an int", R"({"rngSeed": "seven"})", ""},
	    {"gain not an object", R"({"gain": 3})",
	     "\"gain\" in \"data/config.json\" must be an object of gains by category"},
	    {"text for a gain", R"({"gain": {"music": "loud"}})", "Value is not convertible to float."},
	    {"number beyond int", R"({"monitor": 1e12})", "double out of Int range"},
	    {"object for a flag", R"({"fullscreen": {"on": true}})", "Value is not convertible to bool."},
	    // A frame rate that gives no usable period would leave a window that never closes.
	    {"fps of 0", R"({"fps": 0})", fpsMessage},
	    {"negative fps", R"({"fps": -30})", fpsMessage},
	    {"null fps", R"({"fps": null})", fpsMessage},
	    {"fps below 1", R"({"fps": 0.2})", fpsMessage},
	    {"resolution not an object", R"({"resolution": [640, 480]})",
	     "\"resolution\" in \"data/config.json\" must be an object of two numbers"},
	    {"resolution with a flag for a number", R"({"resolution": {"x": 640, "y": true}})",
	     "\"y\" of \"resolution\" in \"data/config.json\" must be a number of pixels"},
	    {"resolution beyond int", R"({"resolution": {"x": 1e12, "y": 480}})",
	     "\"x\" of \"resolution\" in \"data/config.json\" must be a number of pixels"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		dir.write(path, c.content);
		Configuration fresh;
		try {
			fresh.load(path);
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			EXPECT_EQ(std::string(e.what()).rfind(c.messagePrefix, 0), 0u) << e.what();
			EXPECT_FALSE(std::string(e.what()).empty());
		}
		// Checked even after a stop, so a failed load never writes defaults over content it could
		// not read.
		EXPECT_EQ(dir.read(path), c.content);
	}
}

// readFile and createFileIfNotExists log an error and, under StopOnError, throw, while fileExists
// only answers. A created file is empty, and each read logs both its opening and its completion.
TEST_F(ConfigurationTest, FileHelpersReportWhatTheyCannotDo) {
	EXPECT_FALSE(vesk::fileExists("missing.txt"));
	EXPECT_THROW(vesk::readFile("missing.txt"), EngineStop);
	EXPECT_TRUE(log.contains("File \"missing.txt\" could not be opened for reading."));

	EXPECT_THROW(vesk::createFileIfNotExists("no/such/folder/file.txt"), EngineStop);
	EXPECT_TRUE(log.contains("File \"no/such/folder/file.txt\" could not be created."));

	EXPECT_TRUE(vesk::createFileIfNotExists("made.txt"));
	EXPECT_TRUE(vesk::fileExists("made.txt"));
	EXPECT_EQ(vesk::readFile("made.txt"), "");
	EXPECT_TRUE(log.contains("File \"made.txt\" opened for reading."));
	EXPECT_TRUE(log.contains("File \"made.txt\" read."));
}

// Only a regular file of at most largestReadableFile bytes is read. Folders, FIFOs, devices and
// larger files each stop with their own message. Opening a FIFO without a writer blocks and
// /dev/zero never ends, so both are refused by kind.
TEST_F(ConfigurationTest, ReadingRefusesWhatIsNoFileOrTooLarge) {
	mkfifo("pipe", 0644);
	// The link shows that the kind is judged on what the link leads to.
	std::filesystem::create_symlink("/dev/zero", "endless");
	dir.write("large", std::string(vesk::largestReadableFile + 1, 'x'));
	// Exactly largestReadableFile bytes still reads in full, while one byte more stops.
	dir.write("at the limit", std::string(vesk::largestReadableFile, 'x'));
	struct Case {
		const char* path;
		std::string message;
	};
	const Case cases[] = {
	    {"data", "File \"data\" could not be opened for reading: it is a folder."},
	    {"pipe", "File \"pipe\" could not be opened for reading: it is a pipe (FIFO), not a file."},
	    {"endless", "File \"endless\" could not be opened for reading: it is a device, not a file."},
	    {"large", "File \"large\" is larger than 16 MB and is not read."},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		try {
			vesk::readFile(c.path);
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			EXPECT_EQ(e.what(), c.message);
		}
	}
	EXPECT_EQ(vesk::readFile("at the limit").size(), vesk::largestReadableFile);
}

TEST_F(ConfigurationTest, AnythingAtThePathKeepsTheDefaultsFromBeingWritten) {
	// A link that leads nowhere is there, and what it would lead to is not the engine's to make.
	std::filesystem::create_symlink("elsewhere.json", path);
	// fileExists counts the dangling link itself, so load tries to read instead of writing
	// defaults, and that read fails.
	EXPECT_TRUE(vesk::fileExists(path));
	EXPECT_THROW(config.load(path), EngineStop);
	EXPECT_TRUE(log.contains("File \"data/config.json\" could not be opened for reading."));
	EXPECT_TRUE(std::filesystem::is_symlink(path));
	// Nothing was created through the link.
	EXPECT_FALSE(std::filesystem::exists("data/elsewhere.json"));
}

// All three replay members may be absent, which means no replay file, the "recorded" speed and no
// recording. Only "recorded" and "fastest" are accepted as speeds. Anything else warns and falls
// back to "recorded" without stopping.
TEST_F(ConfigurationTest, ReplayMembersAreOptional) {
	struct Case {
		const char* name;
		std::string members;
		std::string replay;
		std::string speed;
		bool record;
		std::string warning;
	};
	const Case cases[] = {
	    {"none", "", "", "recorded", false, ""},
	    {"all", R"(, "replay": "data/replays/a.jsonl", "replaySpeed": "fastest", "recordReplays": true)",
	     "data/replays/a.jsonl", "fastest", true, ""},
	    {"an unknown speed", R"(, "replaySpeed": "slow")", "", "recorded", false,
	     R"("replaySpeed" in "data/config.json" is "slow", not "recorded" or "fastest"; replays play at the recorded speed)"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		dir.write(path, R"({"fps": 60)" + c.members + "}");
		// A capture made per case, so each case checks only its own warnings.
		LogCapture warnings;
		Configuration fresh;
		EXPECT_NO_THROW(fresh.load(path));
		EXPECT_EQ(fresh.replay, c.replay);
		EXPECT_EQ(fresh.replaySpeed, c.speed);
		EXPECT_EQ(fresh.recordReplays, c.record);
		EXPECT_EQ(warnings.at(Log::Level::Warning),
		          c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
	}
}
