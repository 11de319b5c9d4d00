/*
 * Checks how a Scenario reads its asset list from a JSON file and how its assets are managed
 * afterwards. Constructing a scenario reads the file and allocates one asset per entry into a
 * table keyed by type, then id. The first construction also creates the shared default assets from
 * the engine basics folder. Lookups go through getAsset, which warns and returns null when nothing
 * matches. Loading, unloading and deletion go through the ResourceManager once the scenario is
 * registered there, and the fixture's TearDown clears whatever remains, defaults included.
 */
#include "ContentTest.h"
#include "audio/OpenAL_SoundSimple.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "support/LogCapture.h"
#include "ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <json/json.h>

#include <vector>

namespace {
using ScenarioTest = ContentTest;

// Renders each asset as "type:id", so a whole list compares in one expectation and shows its order
// on failure.
std::vector<std::string> typesOf(const std::vector<Asset*>& list) {
	std::vector<std::string> types;
	for (const Asset* asset : list) {
		types.push_back(asset->type + ":" + asset->id);
	}
	return types;
}

// Sums the ids over every type. The table nests assets by type, so its own size counts types, not
// assets.
int assetCount(const Scenario& scenario) {
	int count = 0;
	for (const auto& [type, byId] : scenario.assets) {
		count += static_cast<int>(byId.size());
	}
	return count;
}
} // namespace

// The defaults are static and shared. The first construction fills defaultAssets with five assets
// in the order checked, and later constructions keep the same pointers. The defaults never enter a
// scenario's own table, so an empty list leaves that table empty.
TEST_F(ScenarioTest, TheFirstScenarioCreatesTheDefaultsOnceAndKeepsThemOutOfItsTable) {
	writeScenario("[]");
	LogCapture log;
	Scenario first("assets/scenario.json");
	EXPECT_EQ(typesOf(Scenario::defaultAssets),
	          (std::vector<std::string>{"texture:DEFAULT", "textureSampler:DEFAULT", "audio:DEFAULT", "font:DEFAULT",
	                                    "mesh:DEFAULT"}));
	EXPECT_TRUE(first.assets.empty());
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
	EXPECT_TRUE(log.at(Log::Level::Error).empty());

	// Each default came from its file in "assets/engine basics".
	ASSERT_NE(Scenario::defaultTexture, nullptr);
	EXPECT_EQ(Scenario::defaultTexture->texture->src, "assets/engine basics/img_tindle.jpg");
	ASSERT_NE(Scenario::defaultFont, nullptr);
	EXPECT_STREQ(Scenario::defaultFont->font->face->family_name, "Open Sans");
	ASSERT_NE(Scenario::defaultMesh, nullptr);
	ASSERT_EQ(Scenario::defaultMesh->meshes.size(), 1u);
	EXPECT_EQ(Scenario::defaultMesh->meshes[0]->vertices.size(), 3u);
	ASSERT_NE(Scenario::defaultAudio, nullptr);
	EXPECT_NE(dynamic_cast<OpenAL_SoundSimple*>(Scenario::defaultAudio->sound), nullptr);

	EXPECT_EQ(first.src, "assets/scenario.json");
	EXPECT_EQ(first.variables->tag, "__VARIABLES__");
	EXPECT_NE(first.eventManager, nullptr);
	EXPECT_EQ(first.conditionImplementations, nullptr);
	EXPECT_FALSE(first.autoRelease);

	// A copy of the pointers, so the comparison below catches any default being made again.
	const std::vector<Asset*> defaults = Scenario::defaultAssets;
	Scenario second("assets/scenario.json");
	EXPECT_EQ(Scenario::defaultAssets, defaults);

	// Once shutdown has deleted them, the next scenario makes a fresh set.
	Scenario::deleteDefaultAssets();
	EXPECT_EQ(Scenario::defaultTexture, nullptr);
	EXPECT_EQ(Scenario::defaultMesh, nullptr);
	// A count of five again shows that a complete new set was made after the deletion.
	Scenario third("assets/scenario.json");
	EXPECT_EQ(Scenario::defaultAssets.size(), 5u);
}

// The two warnings are worded differently: one for a type with no table at all, one for a known
// type lacking the id. A found asset points back to its scenario.
TEST_F(ScenarioTest, LookupsWarnAndGiveNullForAMissingTypeOrId) {
	writeScenario(R"([{"type": "texture", "id": "A"}])");
	Scenario scenario("assets/scenario.json");
	// Captured only after construction, so messages from reading the file don't count.
	LogCapture log;
	Asset* a = scenario.getAsset("texture", "A");
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->id, "A");
	EXPECT_EQ(a->scenario, &scenario);
	EXPECT_TRUE(log.messages.empty());

	EXPECT_EQ(scenario.getAsset("font", "A"), nullptr);
	EXPECT_EQ(scenario.getAsset("texture", "B"), nullptr);
	EXPECT_EQ(log.at(Log::Level::Warning),
	          (std::vector<std::string>{"No asset of type \"font\" found.",
	                                    "No asset with the id \"B\" found for type \"texture\"."}));
}

// Type and id together form the key. The two texture "A" entries collapse into one, keeping the
// later one, while font "A" stays separate, so four entries leave three assets. A texture's src is
// resolved under "assets/textures/".
TEST_F(ScenarioTest, ALaterEntryWithTheSameTypeAndIdReplacesTheEarlierOne) {
	writeScenario(R"([
		{"type": "texture", "id": "A", "src": "first.png"},
		{"type": "font", "id": "A", "size": "10px"},
		{"type": "texture", "id": "A", "src": "second.png"},
		{"type": "texture", "id": "B", "src": "b.png"}
	])");
	Scenario scenario("assets/scenario.json");
	EXPECT_EQ(assetCount(scenario), 3);
	auto* a = dynamic_cast<AssetTexture*>(scenario.getAsset("texture", "A"));
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->texture->src, "assets/textures/second.png");
	EXPECT_NE(scenario.getAsset("font", "A"), nullptr);
}

// Comments are accepted, a missing "assets" member means no assets, and unknown top-level members
// are ignored. Every other fault stops the engine through the error log, and StopOnError turns
// that stop into EngineStop.
TEST_F(ScenarioTest, CommentsAndAMissingListAreFineBadFilesStop) {
	struct Readable {
		const char* text;
		int assets;
	};
	const Readable readable[] = {
	    {"// the game's content\n{\"assets\": [/* none yet */]}", 0},
	    {"{}", 0},
	    {R"({"assets": [{"type": "font", "id": "F"}], "other": 1})", 1},
	};
	for (const Readable& c : readable) {
		SCOPED_TRACE(c.text);
		dir.write("assets/scenario.json", c.text);
		Scenario scenario("assets/scenario.json");
		EXPECT_EQ(assetCount(scenario), c.assets);
	}

	struct Broken {
		const char* name;
		const char* text;
		std::string message;
	};
	// 5000 opening brackets nest deeper than the JSON reader allows, which gives its "Exceeded
	// stackLimit" error.
	const std::string tooDeep = std::string(5000, '[') + std::string(5000, ']');
	const std::string notJson = "JSON parse failed: \"assets/scenario.json\": ";
	const Broken broken[] = {
	    {"not JSON", "{\"assets\": [", notJson + "Line 1, Column "},
	    {"nested past the reader's limit", tooDeep.c_str(), notJson + "Exceeded stackLimit"},
	    {"not an object", "[1, 2]", notJson + "the scenario must be a JSON object"},
	    {"assets not a list", R"({"assets": {"a": {"type": "font"}}})", notJson + "\"assets\" must be an array"},
	    {"unregistered type", R"({"assets": [{"type": "font", "id": "F"}, {"type": "shader", "id": "S"}]})",
	     "Asset type \"shader\" is unregistered; asset not allocated."},
	    {"no file", nullptr, "File \"assets/scenario.json\" could not be opened for reading."},
	};
	for (const Broken& c : broken) {
		SCOPED_TRACE(c.name);
		// Removed first so that the null-text case really finds no file. Removing a path that is
		// already gone is not an error.
		std::filesystem::remove(dir.path() / "assets/scenario.json");
		if (c.text != nullptr) {
			dir.write("assets/scenario.json", c.text);
		}
		StopOnError stop;
		LogCapture log;
		try {
			Scenario scenario("assets/scenario.json");
			// Reached only if construction returned without stopping.
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			// rfind at position 0 checks only that the message starts with the prefix, so parser
			// detail after it, such as the column, may vary.
			EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
		}
	}
}

// The heap-made scenario is pushed into the manager's list, so load, unload and destruct act on
// it. The test never deletes it and leaves that to ResourceManager::destruct. Ten assets are the
// five defaults plus the five entries, and each must follow the scenario's loaded flag.
TEST_F(ScenarioTest, TheManagerLoadsUnloadsAndDeletesEveryAssetAndTheDefaults) {
	writeScenario(R"([
		{"type": "texture", "id": "T", "src": "../engine basics/img_tindle.jpg"},
		{"type": "font", "id": "F", "size": "12px"},
		{"type": "mesh", "id": "M"},
		{"type": "audio", "id": "A"},
		{"type": "conversation", "id": "C"}
	])");
	auto* scenario = new Scenario("assets/scenario.json");
	ResourceManager::resources.push_back(scenario);
	Font* font = dynamic_cast<AssetFont*>(scenario->getAsset("font", "F"))->font;
	font->getGlyph(u'a');

	// Starts from the defaults and then adds every entry's asset, so the flag checks cover both.
	std::vector<Asset*> everything = Scenario::defaultAssets;
	for (const auto& [type, byId] : scenario->assets) {
		for (const auto& [id, asset] : byId) {
			everything.push_back(asset);
		}
	}
	ASSERT_EQ(everything.size(), 10u);
	const auto allLoaded = [&](bool expected) {
		for (Asset* asset : everything) {
			// asset->name labels which asset failed in the output.
			EXPECT_EQ(asset->loaded, expected) << asset->name;
		}
		EXPECT_EQ(scenario->loaded, expected);
	};
	Texture* texture = dynamic_cast<AssetTexture*>(scenario->getAsset("texture", "T"))->texture;
	TriMesh* cube = dynamic_cast<AssetMesh*>(scenario->getAsset("mesh", "M"))->meshes.at(0);

	ResourceManager::load();
	allLoaded(true);
	EXPECT_NE(texture->textureId, 0u);
	// The src climbs out of "assets/textures/" to the engine basics image, so real pixels load,
	// and 8 is that image's width.
	EXPECT_EQ(texture->width, 8);
	EXPECT_TRUE(font->loaded);

	ResourceManager::unload();
	allLoaded(false);
	// Unloading frees the GL objects and sets their ids back to 0, and the next load must create
	// them anew.
	EXPECT_EQ(texture->textureId, 0u);
	EXPECT_EQ(cube->vaoId, 0u);
	EXPECT_FALSE(font->loaded);

	ResourceManager::load();
	allLoaded(true);
	EXPECT_NE(texture->textureId, 0u);
	EXPECT_NE(cube->vaoId, 0u);
	// The whole load, unload, load cycle must leave no OpenGL error.
	EXPECT_TRUE(noGlError());

	// destruct empties the list, and TearDown then calls it again on the empty list.
	ResourceManager::destruct();
	EXPECT_TRUE(ResourceManager::resources.empty());
}
