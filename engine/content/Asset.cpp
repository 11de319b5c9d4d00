/*
 * Keeps a name-to-factory table that static initialisation fills with six engine types, and
 * creates assets by looking up the JSON's "type" in it. The base constructor reads "id" and "type"
 * with placeholder defaults and names the asset from both. resolveSource turns an entry's "src"
 * into a normalised path under the type's folder, or falls back to a default file.
 */
#include "content/Asset.h"

#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/JsonMembers.h"
#include "core/Log.h"

#include <json/json.h>

#include <filesystem>

std::map<std::string, Asset::Factory> Asset::assetTypes;

namespace {
// Defined after `assetTypes` in this file, so the registry exists when it is filled.
[[maybe_unused]] const bool typesRegistered = Asset::registerTypes();
} // namespace

Asset::Asset(const Json::Value& json, Scenario* scenario)
    : scenario(scenario), id(vesk::stringMember(json, "id", "NO_ID")),
      type(vesk::stringMember(json, "type", "NO_TYPE")) {
	// For example, type "audio" and id "theme" give "audio theme", and missing members give
	// "NO_TYPE NO_ID".
	name = type + " " + id;
}

bool Asset::registerType(const std::string& type, Factory factory) {
	// emplace leaves an existing entry untouched and reports false, so the first factory
	// registered for a name stays.
	if (!assetTypes.emplace(type, std::move(factory)).second) {
		Log::error("Asset type registration failed; type \"" + type + "\" already registered.");
		return false;
	}
	return true;
}

bool Asset::registerTypes() {
	// && short-circuits, so a failed registration leaves every later type unregistered.
	return registerType("texture", AssetTexture::create) &&
	       registerType("textureSampler", AssetTextureSampler::create) && registerType("audio", AssetAudio::create) &&
	       registerType("font", AssetFont::create) && registerType("conversation", AssetConversation::create) &&
	       registerType("mesh", AssetMesh::create);
}

Asset* Asset::create(const Json::Value& json, Scenario* scenario) {
	const std::string type = vesk::stringMember(json, "type", "NO_TYPE");
	const auto found = assetTypes.find(type);
	if (found == assetTypes.end()) {
		Log::error("Asset type \"" + type + "\" is unregistered; asset not allocated.");
		return nullptr;
	}
	return found->second(json, scenario);
}

std::string Asset::resolveSource(const Json::Value& json, const std::string& folder, const std::string& marker,
                                 const std::string& substitutionMessage, const std::string& defaultPath) {
	const std::string src = vesk::stringMember(json, "src", marker);
	// A "src" equal to the marker is treated like a missing one.
	if (src != marker) {
		// Resolved by name, the way Windows does: "assets/meshes/../engine basics/x.obj" must
		// not need a "meshes" folder to exist.
		return std::filesystem::path(folder + src).lexically_normal().generic_string();
	}
	Log::warn(substitutionMessage);
	return defaultPath;
}
