/*
 * Reads one scenario file into assets keyed by type and id, beside process-wide defaults held in
 * static slots. The constructor first makes any missing default, then parses the file and builds
 * each listed entry through Asset::create; load and unload walk the map in key order. The
 * defaultAssets list owns the defaults; the slots only point into it.
 */
#include "content/Scenario.h"

#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Files.h"
#include "core/JsonMembers.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "render/Texture.h"

#include <json/json.h>

AssetTexture* Scenario::defaultTexture = nullptr;
AssetTextureSampler* Scenario::defaultTextureSampler = nullptr;
AssetAudio* Scenario::defaultAudio = nullptr;
AssetFont* Scenario::defaultFont = nullptr;
AssetMesh* Scenario::defaultMesh = nullptr;
std::vector<Asset*> Scenario::defaultAssets;

namespace {
/// Content files may carry comments.
bool parseJson(const std::string& text, Json::Value& root, std::string& errors) {
	return vesk::parseJson(text, root, errors, true);
}

/// A default asset of the expected class made from its JSON text; the type's factory puts
/// its own folder in front of the "../engine basics/" path.
template <typename T> T* createDefault(T*& slot, const char* json) {
	// A slot that is already set is returned untouched, so each default is created once until
	// deleteDefaultAssets clears it.
	if (slot == nullptr) {
		Json::Value entry;
		std::string errors;
		parseJson(json, entry, errors);
		Asset* asset = Asset::create(entry, nullptr);
		// dynamic_cast leaves the slot null if the factory built another class; the asset still
		// goes on the list, so shutdown deletes it.
		slot = dynamic_cast<T*>(asset);
		if (asset != nullptr) {
			Scenario::defaultAssets.push_back(asset);
		}
	}
	return slot;
}
} // namespace

Scenario::Scenario(const std::string& path)
    : NodeResource(false), variables(std::make_unique<vesk::Event>("__VARIABLES__")),
      eventManager(std::make_unique<vesk::EventManager>()), src(path), root(std::make_unique<Json::Value>()) {
	name = "Scenario " + path;
	// Runs before the file is read, so the defaults exist even when this scenario fails.
	createDefaultAssets();
	// A stop while reading leaves no half-built scenario behind.
	try {
		readAssets();
	} catch (...) {
		// A constructor that throws never runs the destructor, so the assets built so far are
		// deleted here before the stop goes on.
		deleteAssets();
		throw;
	}
}

Scenario::~Scenario() {
	deleteAssets();
}

void Scenario::createDefaultAssets() {
	// Most games never draw the defaults; they should not pay for their mipmaps.
	const Texture::MipmapsOnFirstDraw mipmapsWhenDrawn;
	// For the texture, the factory's path becomes "assets/textures/../engine
	// basics/img_tindle.jpg".
	createDefault(defaultTexture, R"({"id":"DEFAULT","type": "texture","src": "../engine basics/img_tindle.jpg"})");
	createDefault(defaultTextureSampler,
	              R"({"id":"DEFAULT","type": "textureSampler","src": "../engine basics/img_tindle.jpg.def"})");
	createDefault(defaultAudio, R"({"id":"DEFAULT","type": "audio","src": "../engine basics/SCENE.ogg"})");
	createDefault(defaultFont, R"({"id":"DEFAULT","type": "font","src": "../engine basics/OpenSans-Regular.ttf"})");
	createDefault(defaultMesh, R"({"id":"DEFAULT","type": "mesh","src": "../engine basics/Nimbrel_logo.obj"})");
}

void Scenario::deleteDefaultAssets() {
	while (!defaultAssets.empty()) {
		delete defaultAssets.back();
		defaultAssets.pop_back();
	}
	// The slots are cleared too, so the next createDefault builds fresh assets instead of
	// returning deleted ones.
	defaultTexture = nullptr;
	defaultTextureSampler = nullptr;
	defaultAudio = nullptr;
	defaultFont = nullptr;
	defaultMesh = nullptr;
}

void Scenario::readAssets() {
	const std::string text = vesk::readFile(src);
	std::string errors;
	// Past a parse error, or a root that is not an object, no asset is built.
	if (!parseJson(text, *root, errors)) {
		Log::error(vesk::jsonParseFailure(src, errors));
		return;
	}
	if (!root->isObject()) {
		Log::error(vesk::jsonParseFailure(src, "the scenario must be a JSON object"));
		return;
	}
	const Json::Value& list = vesk::memberOf(*root, "assets");
	// A file without "assets" is valid and simply has none.
	if (list.isNull()) {
		return;
	}
	if (!list.isArray()) {
		Log::error(vesk::jsonParseFailure(src, "\"assets\" must be an array"));
		return;
	}
	for (const Json::Value& entry : list) {
		Asset* asset = Asset::create(entry, this);
		if (asset == nullptr) {
			continue;
		}
		// operator[] creates the type map and a null id slot on first use, so the delete does
		// nothing for a new pair; a second texture with id "A" deletes the first.
		Asset*& slot = assets[asset->type][asset->id];
		// A later entry with the same type and id replaces the earlier one, which nothing
		// else can reach any more.
		delete slot;
		slot = asset;
	}
}

void Scenario::deleteAssets() {
	for (auto& [type, byId] : assets) {
		for (auto& [id, asset] : byId) {
			delete asset;
		}
	}
	assets.clear();
}

Asset* Scenario::getAsset(const std::string& type, const std::string& id) {
	// find, not operator[], so a lookup never inserts an empty type or a null slot.
	const auto ofType = assets.find(type);
	if (ofType == assets.end()) {
		Log::warn("No asset of type \"" + type + "\" found.");
		return nullptr;
	}
	const auto found = ofType->second.find(id);
	if (found == ofType->second.end()) {
		Log::warn("No asset with the id \"" + id + "\" found for type \"" + type + "\".");
		return nullptr;
	}
	return found->second;
}

void Scenario::load() {
	if (loaded) {
		return;
	}
	for (auto& [type, byId] : assets) {
		for (auto& [id, asset] : byId) {
			asset->load();
		}
	}
	NodeLoadable::load();
}

void Scenario::unload() {
	if (!loaded) {
		return;
	}
	for (auto& [type, byId] : assets) {
		for (auto& [id, asset] : byId) {
			asset->unload();
		}
	}
	NodeLoadable::unload();
}
