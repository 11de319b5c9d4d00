/*
 * Tests Asset::create, which looks up a factory by the entry's "type" field and builds a typed
 * asset for textures, samplers, audio, fonts and meshes. They check the fallbacks each type uses
 * when it has no src, how relative src paths are resolved under assets/, and how each failure is
 * logged. Errors either give a null result or, under StopOnError, throw EngineStop with the same
 * message. The make helper narrows each result to the expected type and owns it.
 */
#include "ContentTest.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/LiveCounts.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "render/Texture_NineSliced.h"
#include "render/TriMesh.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <json/json.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
using AssetTest = ContentTest;

/// A new asset of the entry's type, owned by the caller.
template <typename T> std::unique_ptr<T> make(const std::string& json) {
	// The entry is created with no Scenario. If the dynamic_cast fails, the asset is deleted here
	// so a wrong type does not leak, and a null pointer is returned.
	Asset* asset = Asset::create(parse(json), nullptr);
	auto* typed = dynamic_cast<T*>(asset);
	EXPECT_NE(typed, nullptr) << json;
	if (typed == nullptr) {
		delete asset;
	}
	return std::unique_ptr<T>(typed);
}

// Writes a Vorbis file of constant 0.1 samples at 44.1 kHz. Samples are interleaved, so 22050
// frames × 2 channels = 44100 values.
void writeOgg(const std::string& path, int frames, int channels) {
	SF_INFO info{};
	info.channels = channels;
	info.samplerate = 44100;
	info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	// The ASSERT only returns from this helper; the calling test carries on.
	ASSERT_NE(file, nullptr);
	std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.1f);
	sf_writef_float(file, samples.data(), frames);
	sf_close(file);
}
} // namespace

TEST_F(AssetTest, TheRegistryHoldsTheEngineTypesAndRefusesDuplicates) {
	std::vector<std::string> names;
	// The expected names are in sorted order, so the test relies on the registry iterating in that
	// order.
	for (const auto& [name, factory] : Asset::assetTypes) {
		names.push_back(name);
	}
	EXPECT_EQ(names, (std::vector<std::string>{"audio", "conversation", "font", "mesh", "texture", "textureSampler"}));

	LogCapture log;
	// Registering a name that already exists returns false and logs, whatever the new factory
	// would make.
	EXPECT_FALSE(Asset::registerType("texture", [](const Json::Value&, Scenario*) -> Asset* { return nullptr; }));
	EXPECT_TRUE(log.contains("Asset type registration failed; type \"texture\" already registered."));
	// The first factory stays.
	auto texture = make<AssetTexture>(R"({"type": "texture", "id": "T", "src": "t.png"})");
	EXPECT_NE(texture, nullptr);
}

TEST_F(AssetTest, AnUnregisteredTypeIsAnErrorAndMakesNothing) {
	for (const char* json : {R"({"type": "shader", "id": "S"})", R"({"id": "S"})", R"({"type": {"x": 1}})"}) {
		SCOPED_TRACE(json);
		// The message names the type only when "type" is a string. For a missing type or an object
		// such as {"x": 1}, it says "NO_TYPE".
		const std::string type = parse(json)["type"].isString() ? parse(json)["type"].asString() : "NO_TYPE";
		const std::string message = "Asset type \"" + type + "\" is unregistered; asset not allocated.";
		{
			LogCapture log;
			// Without StopOnError, the failure returns null and logs exactly one error.
			EXPECT_EQ(Asset::create(parse(json), nullptr), nullptr);
			EXPECT_EQ(log.at(Log::Level::Error), std::vector<std::string>{message});
		}
		// With StopOnError, the same message comes back as the EngineStop's text instead.
		StopOnError stop;
		try {
			Asset::create(parse(json), nullptr);
			ADD_FAILURE() << "no stop";
		} catch (const EngineStop& e) {
			EXPECT_EQ(e.what(), message);
		}
	}
}

// Each block has its own LogCapture, so every asset must log exactly its one substitution warning.
TEST_F(AssetTest, EntriesWithoutSrcWarnAndUseTheEngineFiles) {
	{
		LogCapture log;
		auto texture = make<AssetTexture>(R"({"type": "texture"})");
		EXPECT_EQ(log.at(Log::Level::Warning),
		          std::vector<std::string>{"Loaded texture without a src: Tindle substitution in effect."});
		EXPECT_EQ(texture->texture->src, "assets/engine basics/img_tindle.jpg");
		// An entry without an id gets "NO_ID".
		EXPECT_EQ(texture->id, "NO_ID");
		texture->load();
		// load decodes the fallback picture, which here is 8 pixels wide.
		EXPECT_EQ(texture->texture->width, 8);
	}
	{
		LogCapture log;
		auto sampler = make<AssetTextureSampler>(R"({"type": "textureSampler"})");
		EXPECT_EQ(log.at(Log::Level::Warning),
		          std::vector<std::string>{"Could not parse texture sampler definition, using tindle default"});
		ASSERT_NE(sampler->texture, nullptr);
		EXPECT_EQ(sampler->texture->texture->src, "assets/engine basics/img_tindle.jpg");
		EXPECT_EQ(sampler->texture->width, 8.0f);
	}
	{
		LogCapture log;
		auto audio = make<AssetAudio>(R"({"type": "audio", "id": "A"})");
		EXPECT_EQ(log.at(Log::Level::Warning),
		          std::vector<std::string>{"Loaded audio without a src: SCENE substitution in effect."});
		// The fallback sound holds 4410 samples.
		EXPECT_EQ(audio->sound->source->buffer->sampleCount, 4410);
	}
	{
		LogCapture log;
		auto font = make<AssetFont>(R"({"type": "font", "id": "F"})");
		EXPECT_EQ(log.at(Log::Level::Warning),
		          std::vector<std::string>{"Loaded font without a src: Open Sans substitution in effect."});
		EXPECT_STREQ(font->font->face->family_name, "Open Sans");
	}
	{
		LogCapture log;
		// The marker itself counts as no file.
		auto mesh = make<AssetMesh>(R"({"type": "mesh", "id": "M", "src": "NO_MESH"})");
		EXPECT_EQ(log.at(Log::Level::Warning),
		          std::vector<std::string>{"Loaded mesh without a src: Cube substitution in effect."});
		ASSERT_EQ(mesh->meshes.size(), 1u);
		const TriMesh& cube = *mesh->meshes[0];
		// 6 faces × 2 triangles × 3 vertices = 36, and every coordinate is ±0.5: a unit cube
		// centred on the origin.
		EXPECT_EQ(cube.vertices.size(), 36u);
		for (const Vertex& v : cube.vertices) {
			EXPECT_EQ(std::fabs(v.x), 0.5f);
			EXPECT_EQ(std::fabs(v.y), 0.5f);
			EXPECT_EQ(std::fabs(v.z), 0.5f);
		}
		// The cube is not auto-released; the asset keeps it.
		EXPECT_FALSE(cube.autoRelease);
	}
}

TEST_F(AssetTest, TexturesKeepTheirPixelsAndMipmapsAsAsked) {
	std::filesystem::create_directories("assets/textures");
	// A src is resolved below assets/textures/, so "t.jpg" names the copy made here.
	std::filesystem::copy_file("assets/engine basics/img_tindle.jpg", "assets/textures/t.jpg");
	auto plain = make<AssetTexture>(R"({"type": "texture", "id": "T", "src": "t.jpg"})");
	EXPECT_EQ(plain->texture->src, "assets/textures/t.jpg");
	// By default the texture keeps its pixel data and uses mipmaps, and it is not auto-released.
	EXPECT_TRUE(plain->texture->storeData);
	EXPECT_FALSE(plain->texture->autoRelease);
	EXPECT_TRUE(plain->texture->useMipmaps);
	plain->load();
	EXPECT_TRUE(plain->loaded);
	EXPECT_NE(plain->texture->data, nullptr);

	auto noMipmaps = make<AssetTexture>(R"({"type": "texture", "id": "T", "src": "t.jpg", "generateMipmaps": false})");
	EXPECT_FALSE(noMipmaps->texture->useMipmaps);
	// Only "nineSliced": true gives a Texture_NineSliced.
	EXPECT_EQ(dynamic_cast<Texture_NineSliced*>(noMipmaps->texture), nullptr);

	auto nineSliced =
	    make<AssetTexture>(R"({"type": "texture", "src": "t.jpg", "nineSliced": true, "generateMipmaps": false})");
	ASSERT_NE(dynamic_cast<Texture_NineSliced*>(nineSliced->texture), nullptr);
	EXPECT_EQ(nineSliced->texture->src, "assets/textures/t.jpg");
	EXPECT_FALSE(nineSliced->texture->autoRelease);
	EXPECT_FALSE(nineSliced->texture->useMipmaps);
}

TEST_F(AssetTest, ASamplerReadsItsDefinitionAndLoadsAtOnceAnUnparsableOneGivesNothing) {
	std::filesystem::create_directories("assets/textures/sheets");
	std::filesystem::copy_file("assets/engine basics/img_tindle.jpg", "assets/textures/sheets/t.jpg");
	// The definition gives u, v, w, h and the picture "t". The picture is resolved in the
	// definition's own folder, sheets/.
	dir.write("assets/textures/sheets/hat.def", R"({"u": 2, "v": 3, "w": 4, "h": 5, "t": "t.jpg"})");
	auto hat = make<AssetTextureSampler>(R"({"type": "textureSampler", "id": "hat", "src": "sheets/hat.def"})");
	ASSERT_NE(hat->texture, nullptr);
	EXPECT_EQ(hat->texture->u, 2.0f);
	EXPECT_EQ(hat->texture->v, 3.0f);
	EXPECT_EQ(hat->texture->width, 4.0f);
	EXPECT_EQ(hat->texture->height, 5.0f);
	EXPECT_EQ(hat->texture->texture->src, "assets/textures/sheets/t.jpg");
	// The sampler is loaded during creation, so its texture already has a GL id before load() is
	// called.
	EXPECT_TRUE(hat->texture->loaded);
	EXPECT_NE(hat->texture->texture->textureId, 0u);
	hat->load();
	hat->unload();
	// unload returns the texture id to 0.
	EXPECT_EQ(hat->texture->texture->textureId, 0u);

	// A definition that cannot be parsed gives a null texture, and nothing is logged. This differs
	// from a missing src, which warns and falls back.
	dir.write("assets/textures/broken.def", "{\"u\": ");
	LogCapture log;
	auto broken = make<AssetTextureSampler>(R"({"type": "textureSampler", "src": "broken.def"})");
	EXPECT_EQ(broken->texture, nullptr);
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
	EXPECT_TRUE(log.at(Log::Level::Error).empty());
	// load and unload still work with a null texture, and the asset counts as loaded.
	broken->load();
	EXPECT_TRUE(broken->loaded);
	broken->unload();
}

// The stop comes from inside the asset's construction; the sampler and its texture must not
// outlive it unowned.
TEST_F(AssetTest, ASamplerWhosePictureCannotBeDecodedStopsAndLeavesNothingBehind) {
	dir.write("assets/textures/notes.png", "these are not the pixels you are looking for");
	dir.write("assets/textures/notes.def", R"({"t": "notes.png"})");
	// The live texture count must be the same after the stop, so the sampler and its texture were
	// both freed.
	const int texturesBefore = vesk::liveCounts().textures;
	StopOnError stop;
	LogCapture log;
	EXPECT_THROW(Asset::create(parse(R"({"type": "textureSampler", "src": "notes.def"})"), nullptr), EngineStop);
	EXPECT_TRUE(log.contains("Texture \"assets/textures/notes.png\" could not be decoded: unknown image type"));
	EXPECT_EQ(vesk::liveCounts().textures, texturesBefore);
}

TEST_F(AssetTest, SoundsAreSimpleOrStreamedInTheirCategory) {
	std::filesystem::create_directories("assets/audio");
	writeOgg("assets/audio/x.ogg", 22050, 2);
	struct Case {
		const char* json;
		bool stream;
		bool positional;
		const char* category;
	};
	// Without "category" the sound is "other", and without "positional" it is not positional.
	const Case cases[] = {
	    {R"({"type": "audio", "src": "x.ogg", "stream": true})", true, false, "other"},
	    {R"({"type": "audio", "src": "x.ogg", "stream": true, "category": "music"})", true, false, "music"},
	    {R"({"type": "audio", "src": "x.ogg"})", false, false, "other"},
	    {R"({"type": "audio", "src": "x.ogg", "positional": true, "category": "sfx"})", false, true, "sfx"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.json);
		LogCapture log;
		auto audio = make<AssetAudio>(c.json);
		EXPECT_TRUE(log.at(Log::Level::Warning).empty());
		EXPECT_EQ(audio->sound->category, c.category);
		EXPECT_EQ(audio->sound->source->positional, c.positional);
		if (c.stream) {
			auto* stream = dynamic_cast<OpenAL_SoundStream*>(audio->sound);
			ASSERT_NE(stream, nullptr);
			// Streams default to chunks of 4410 samples and a ring of 4 buffers. Here 22050 frames
			// × 2 channels = 44100 samples, and 44100 / 4410 = 10.
			EXPECT_EQ(stream->samplesPerBuffer, 4410);
			EXPECT_EQ(stream->bufferCount, 4);
			// "assets/audio/x.ogg" is open, to be read as it plays: 10 whole chunks and a tail.
			EXPECT_EQ(stream->chunkCount, 10u);
		} else {
			ASSERT_NE(dynamic_cast<OpenAL_SoundSimple*>(audio->sound), nullptr);
			// The whole file was decoded from "assets/audio/x.ogg".
			EXPECT_EQ(audio->sound->source->buffer->sampleCount, 22050 * 2);
			EXPECT_FALSE(audio->sound->autoRelease);
		}
	}
}

TEST_F(AssetTest, FontSizesCarryTheirUnit) {
	std::filesystem::create_directories("assets/fonts");
	std::filesystem::copy_file(systemOpenSans, "assets/fonts/f.ttf");
	struct Case {
		const char* size;
		FontSizeUnit unit;
		int value;
	};
	// The unit is matched in either case and may follow spaces, and a fractional number is
	// truncated: "9.8px" gives 9.
	const Case cases[] = {
	    {"12px", PIXELS, 12}, {"12PX", PIXELS, 12}, {"5%", PERCENT, 5},     {"14pt", POINTS, 14},
	    {"14PT", POINTS, 14}, {"9.8px", PIXELS, 9}, {" 20 %", PERCENT, 20},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.size);
		auto font = make<AssetFont>(std::string(R"({"type": "font", "src": "f.ttf", "size": ")") + c.size + "\"}");
		EXPECT_EQ(font->font->sizeUnit, c.unit);
		EXPECT_EQ(font->font->size, c.value);
		EXPECT_FALSE(font->font->antiAliased);
		EXPECT_FALSE(font->font->autoRelease);
	}
	// An entry without a size gets 5 percent. Anti-aliasing is off unless the entry asks for it.
	auto fallback = make<AssetFont>(R"({"type": "font", "src": "f.ttf", "antiAliased": true})");
	EXPECT_EQ(fallback->font->sizeUnit, PERCENT);
	EXPECT_EQ(fallback->font->size, 5);
	EXPECT_TRUE(fallback->font->antiAliased);
}

TEST_F(AssetTest, AFontSizeWithoutANumberStops) {
	// Each of these lacks a number before a unit: a unit alone, a number alone, an empty string,
	// or "nan".
	for (const char* size : {"px", "%", "bigpt", "12", "", "nan%"}) {
		SCOPED_TRACE(size);
		const std::string json = std::string(R"({"type": "font", "size": ")") + size + "\"}";
		const std::string message = std::string("Font size \"") + size + "\" is not a number.";
		{
			StopOnError stop;
			LogCapture log;
			try {
				Asset::create(parse(json), nullptr);
				ADD_FAILURE() << "no stop";
			} catch (const EngineStop& e) {
				EXPECT_EQ(e.what(), message);
			}
		}
		// Going on regardless, the font takes the size of an entry that gives none.
		LogCapture log;
		auto font = make<AssetFont>(json);
		EXPECT_EQ(font->font->sizeUnit, PERCENT);
		EXPECT_EQ(font->font->size, 5);
	}
}

TEST_F(AssetTest, AMeshHasOneTriangleMeshPerShapeOfItsFile) {
	// Two named objects: the first has one face (3 indices), the second has two faces (6 indices).
	dir.write("assets/meshes/two.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
	                                   "o first\nf 1 2 3\n"
	                                   "o second\nf 2 4 3\nf 1 2 4\n");
	auto mesh = make<AssetMesh>(R"({"type": "mesh", "id": "M", "src": "two.obj"})");
	ASSERT_EQ(mesh->meshes.size(), 2u);
	EXPECT_EQ(mesh->meshes[0]->indices.size(), 3u);
	EXPECT_EQ(mesh->meshes[1]->indices.size(), 6u);
	EXPECT_FALSE(mesh->meshes[0]->autoRelease);
	mesh->load();
	mesh->unload();
	// unload returns the vertex array id to 0.
	EXPECT_EQ(mesh->meshes[1]->vaoId, 0u);
}

TEST(AssetFileTest, AnObjWhoseFacesPointPastItsPositionsIsRejected) {
	TempWorkDir dir;
	LogCapture log;
	StopOnError stop;
	dir.write("assets/meshes/bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
	EXPECT_THROW(Asset::create(parse(R"({"type": "mesh", "src": "bad.obj"})"), nullptr), EngineStop);
	EXPECT_TRUE(log.contains(
	    "OBJ file \"assets/meshes/bad.obj\" could not be read: line 4 refers to vertex 9, but there are only 3"));
}
