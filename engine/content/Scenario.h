#pragma once

#include "content/NodeContent.h"
#include "core/NodeResource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}
namespace vesk {
class Event;
class EventManager;
} // namespace vesk
class Asset;
class AssetAudio;
class AssetFont;
class AssetMesh;
class AssetTexture;
class AssetTextureSampler;

/// Condition predicates by tag: each answers a conversation condition from its event.
using ConditionImplementations = std::map<std::string, std::function<bool(vesk::Event*)>>;

/// The content of one scenario file: every asset of its "assets" list, built through the
/// asset registry and kept by type and id. A later entry with the type and id of an earlier
/// one replaces it. Owns its assets.
///
/// The first scenario of the process also creates the engine's default assets (a texture,
/// sampler, sound, font and mesh from "assets/engine basics/"), so a failed lookup always
/// has something to fall back on. They belong to no scenario: the resource manager loads
/// them and engine shutdown deletes them (`deleteDefaultAssets`).
class Scenario final : public NodeContent, public NodeResource {
public:
	/// Reads and builds the file. An unreadable or unparsable file is an error (a stop).
	explicit Scenario(const std::string& path);
	~Scenario() override;

	/// The asset, or null after a warning naming the missing type or id.
	Asset* getAsset(const std::string& type, const std::string& id);
	/// Loads every asset, types and ids in name order.
	void load() override;
	void unload() override;

	/// Deletes the defaults, last created first; the next scenario creates them again.
	static void deleteDefaultAssets();

	/// Filled by a game that uses conversation conditions; not owned, may stay null.
	ConditionImplementations* conditionImplementations = nullptr;
	/// Conversation variables, kept in the event's argument maps.
	std::unique_ptr<vesk::Event> variables;
	/// Carries conversation events.
	std::unique_ptr<vesk::EventManager> eventManager;
	/// Path of the scenario file.
	std::string src;
	/// The parsed file.
	std::unique_ptr<Json::Value> root;
	/// Assets by type, then id; owned.
	std::map<std::string, std::map<std::string, Asset*>> assets;

	static AssetTexture* defaultTexture;
	static AssetTextureSampler* defaultTextureSampler;
	static AssetAudio* defaultAudio;
	static AssetFont* defaultFont;
	static AssetMesh* defaultMesh;
	/// The defaults in creation order; owned.
	static std::vector<Asset*> defaultAssets;

private:
	/// Creates each default that does not exist yet.
	static void createDefaultAssets();
	void readAssets();
	void deleteAssets();
};
