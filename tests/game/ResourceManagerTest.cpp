/*
 * Checks that MY_ResourceManager builds, loads and frees the game's scenario from
 * assets/scenario.json, and that lookups for missing ids fall back to the Scenario defaults. The
 * manager's scenario, the ResourceManager::resources list and the Scenario default assets are all
 * static, so every test runs against state left by the one before it. The default assets outlive
 * the manager and only engine shutdown deletes them. The last test starts the built game in its
 * own process and reads its log for warnings and errors.
 */
#include "MY_ResourceManager.h"
#include "audio/OpenALDevice.h"
#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "render/Texture.h"
#include "support/ChildProcess.h"
#include "support/EngineBasics.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
class ResourceManagerTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		writeEngineBasics(dir);
		// The scenario holds one texture and one font but no audio, so the audio lookup below
		// fails on the type rather than on the id.
		dir.write("assets/scenario.json", R"({"assets": [
			{"type": "texture", "id": "bg", "src": "../engine basics/img_tindle.jpg"},
			{"type": "font", "id": "DEFAULT", "src": "../engine basics/OpenSans-Regular.ttf", "size": "10px"}
		]})");
	}
	// The defaults are static and survive the manager's deletion; deleting them here, and closing
	// OpenAL, keeps one test's defaults from reaching the next.
	void TearDown() override {
		Scenario::deleteDefaultAssets();
		vesk::closeOpenAl();
	}

	TempWorkDir dir;
};
} // namespace

TEST_F(ResourceManagerTest, TheGameScenarioIsCreatedLoadedAndDeletedWithTheManager) {
	auto* manager = new MY_ResourceManager();
	Scenario* scenario = MY_ResourceManager::scenario;
	ASSERT_NE(scenario, nullptr);
	EXPECT_EQ(scenario->src, "assets/scenario.json");
	EXPECT_EQ(ResourceManager::resources, std::vector<NodeResource*>{scenario});
	EXPECT_TRUE(scenario->loaded);
	Asset* bg = scenario->getAsset("texture", "bg");
	ASSERT_NE(bg, nullptr);
	EXPECT_TRUE(bg->loaded);
	ASSERT_FALSE(Scenario::defaultAssets.empty());
	for (Asset* asset : Scenario::defaultAssets) {
		EXPECT_TRUE(asset->loaded) << asset->name;
	}

	LogCapture log;
	EXPECT_EQ(MY_ResourceManager::getTexture("bg"), bg);
	EXPECT_EQ(MY_ResourceManager::getFont("DEFAULT"), scenario->getAsset("font", "DEFAULT"));
	// A font with the id DEFAULT in the scenario is returned ahead of the built-in default font.
	EXPECT_NE(MY_ResourceManager::getFont("DEFAULT"), Scenario::defaultFont);
	EXPECT_TRUE(log.messages.empty());

	delete manager;
	EXPECT_TRUE(ResourceManager::resources.empty());
	EXPECT_EQ(MY_ResourceManager::scenario, nullptr);
	// The defaults outlive the manager, unloaded, until engine shutdown deletes them.
	ASSERT_NE(Scenario::defaultTexture, nullptr);
	EXPECT_FALSE(Scenario::defaultTexture->loaded);
	EXPECT_EQ(Scenario::defaultTexture->texture->textureId, 0u);
}

TEST_F(ResourceManagerTest, TypedLookupsWarnTwiceAndFallBackToTheDefaults) {
	MY_ResourceManager manager;
	struct Case {
		const char* name;
		std::function<Asset*()> lookUp;
		Asset* fallback;
		std::vector<std::string> warnings;
	};
	// Each case pairs a missing id with the default it must fall back to and the two warnings, in
	// order, from the scenario lookup and then from the typed getter.
	const Case cases[] = {
	    {"texture",
	     [] { return MY_ResourceManager::getTexture("nothing"); },
	     Scenario::defaultTexture,
	     {"No asset with the id \"nothing\" found for type \"texture\".", "Texture \"nothing\" not found."}},
	    {"audio",
	     [] { return MY_ResourceManager::getAudio("in"); },
	     Scenario::defaultAudio,
	     {"No asset of type \"audio\" found.", "Audio \"in\" not found."}},
	    {"font",
	     [] { return MY_ResourceManager::getFont("score"); },
	     Scenario::defaultFont,
	     {"No asset with the id \"score\" found for type \"font\".", "Font \"score\" not found."}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// A capture per case counts only that case's warnings.
		LogCapture log;
		ASSERT_NE(c.fallback, nullptr);
		EXPECT_EQ(c.lookUp(), c.fallback);
		EXPECT_EQ(log.at(Log::Level::Warning), c.warnings);
	}
}

TEST_F(ResourceManagerTest, TheGameUnloadsAndReloadsEveryAssetAroundAContextChange) {
	MY_ResourceManager manager;
	Game game("main", new Scene(&game), true);
	Texture* bg = MY_ResourceManager::getTexture("bg")->texture;
	Texture* fallback = Scenario::defaultTexture->texture;
	ASSERT_NE(bg->textureId, 0u);

	// Unloading also releases the fallback texture, whose id drops to 0, and loading gives both
	// textures ids again.
	game.unload();
	EXPECT_FALSE(MY_ResourceManager::scenario->loaded);
	EXPECT_EQ(bg->textureId, 0u);
	EXPECT_EQ(fallback->textureId, 0u);

	game.load();
	EXPECT_TRUE(MY_ResourceManager::scenario->loaded);
	EXPECT_NE(bg->textureId, 0u);
	EXPECT_NE(fallback->textureId, 0u);
}

TEST(ResourceManagerLifecycle, EngineShutdownDeletesTheDefaultsAfterTheManager) {
	TempWorkDir dir;
	writeEngineBasics(dir);
	dir.write("assets/scenario.json", R"({"assets": [{"type": "font", "id": "DEFAULT", "size": "12px"}]})");
	LogCapture log;
	StopOnError stop;
	vesk::initialize();
	auto* manager = new MY_ResourceManager();
	Asset* fallback = Scenario::defaultTexture;
	ASSERT_NE(fallback, nullptr);
	EXPECT_TRUE(fallback->loaded);
	// Deleting the manager leaves the default texture at the same address, so engine shutdown, not
	// the manager, must free it.
	delete manager;
	EXPECT_EQ(Scenario::defaultTexture, fallback);

	vesk::destruct();
	EXPECT_TRUE(Scenario::defaultAssets.empty());
	EXPECT_EQ(Scenario::defaultTexture, nullptr);
	EXPECT_EQ(Scenario::defaultFont, nullptr);
	// Shutdown's banner must be the last message logged, after the defaults are deleted.
	EXPECT_EQ(log.messages.back().second, "*** Vesk Destruction ***");
}

TEST(ResourceManagerProcessTest, TheGameStartsWithItsRealAssetsWithoutAWarning) {
	TempWorkDir dir;
	dir.linkAssets();
	ChildProcess game(std::filesystem::path(NIMBREL_DIST_DIR) / "pose", dir.path());
	ASSERT_TRUE(game.waitForOutput("*** Vesk Initialization ***", 60s)) << game.output();
	game.signal(SIGTERM);
	EXPECT_EQ(game.wait(60s), 0) << game.output();
	// The whole output from startup to SIGTERM is searched, so a warning at any point fails the
	// test.
	EXPECT_EQ(game.output().find("WARN"), std::string::npos) << game.output();
	EXPECT_EQ(game.output().find("ERROR"), std::string::npos) << game.output();
	EXPECT_NE(game.output().find("*** Vesk Destruction ***"), std::string::npos) << game.output();
}
