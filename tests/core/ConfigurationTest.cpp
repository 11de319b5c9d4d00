#include "core/Configuration.h"
#include "core/Files.h"

#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <ctime>

namespace {
const std::string path = "data/config.json";

Json::Value parse(const std::string& text) {
	Json::Value root;
	std::istringstream in(text);
	Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr);
	return root;
}

class ConfigurationTest : public ::testing::Test {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	Configuration config;
	void SetUp() override { std::filesystem::create_directory("data"); }
};
} // namespace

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
		EXPECT_EQ(dir.read(path), c.content);
	}
}

TEST_F(ConfigurationTest, GainTableKeepsTheFiveCategoriesAndAddsNewOnes) {
	dir.write(path, R"({"gain": {"music": 0.5, "ambient": 0.2, "voice": null}})");
	config.load(path);
	const std::map<std::string, float> gains = {{"ambient", 0.2f}, {"master", 1.0f}, {"music", 0.5f},
	                                            {"other", 1.0f},   {"sfx", 1.0f},    {"voice", 0.0f}};
	EXPECT_EQ(config.gain, gains);
}

TEST_F(ConfigurationTest, NullMembersReadAsFalseZeroOrEmpty) {
	dir.write(path, R"({"rngSeed": null, "title": null, "fullscreen": null, "resolution": null})");
	config.load(path);
	EXPECT_EQ(config.rngSeed, 0);
	EXPECT_EQ(config.title, "");
	EXPECT_FALSE(config.fullscreen);
	EXPECT_EQ(config.resolution.x, 0);
}

TEST_F(ConfigurationTest, NegativeSeedComesFromTheClockAndIsNotWrittenBack) {
	const std::string text = R"({"rngSeed": -1})";
	dir.write(path, text);
	const auto before = std::time(nullptr);
	config.load(path);
	EXPECT_GE(config.rngSeed, static_cast<int>(before));
	EXPECT_EQ(dir.read(path), text);
}

TEST_F(ConfigurationTest, HalfAResolutionIsKeptAsGiven) {
	dir.write(path, R"({"resolution": {"x": 800}})");
	config.load(path);
	EXPECT_EQ(config.resolution.x, 800);
	EXPECT_EQ(config.resolution.y, 0);
}

TEST_F(ConfigurationTest, UnreadableContentStopsAndLeavesTheFileAlone) {
	const std::string fpsMessage = "\"fps\" in \"data/config.json\" must be a number above 0";
	struct Case {
		const char* name;
		std::string content;
		std::string messagePrefix;
	};
	const Case cases[] = {
	    {"not JSON", "fullscreen = yes", "JSON parse failed: "},
	    {"empty", "", "JSON parse failed: "},
	    {"array", "[1, 2, 3]", "JSON parse failed: "},
	    {"bare number", "7", "JSON parse failed: "},
	    {"truncated", "{\"fps\": 60,", "JSON parse failed: "},
	    {"nested past the reader's limit", std::string(5000, '[') + std::string(5000, ']'),
	     "JSON parse failed: Exceeded stackLimit"},
	    {"string for an int", R"({"rngSeed": "seven"})", ""},
	    {"gain not an object", R"({"gain": 3})", ""},
	    {"number beyond int", R"({"monitor": 1e12})", "double out of Int range"},
	    {"object for a flag", R"({"fullscreen": {"on": true}})", "Value is not convertible to bool."},
	    // A frame rate that gives no usable period would leave a window that never closes.
	    {"fps of 0", R"({"fps": 0})", fpsMessage},
	    {"negative fps", R"({"fps": -30})", fpsMessage},
	    {"null fps", R"({"fps": null})", fpsMessage},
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
		EXPECT_EQ(dir.read(path), c.content);
	}
}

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
