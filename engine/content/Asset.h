#pragma once

#include "content/NodeContent.h"
#include "core/NodeLoadable.h"

#include <functional>
#include <map>
#include <string>

namespace Json {
class Value;
}
class Scenario;

/// One entry of a scenario file made into a live object: a texture, sampler, sound, font,
/// set of meshes or conversation. Each type reads its own members, finds its file under its
/// own folder below "assets", and owns the engine object it creates. Types are made by name
/// through the factory registry, so the scenario reader knows no concrete class.
class Asset : public NodeContent, public virtual NodeLoadable {
public:
	/// Makes a new asset of one type from its JSON object.
	using Factory = std::function<Asset*(const Json::Value& json, Scenario* scenario)>;

	Asset(const Json::Value& json, Scenario* scenario);

	/// Adds a type to the registry; a name already taken is an error and the registry keeps
	/// the first factory.
	static bool registerType(const std::string& type, Factory factory);
	/// Registers the engine's six types, stopping at the first failure. Runs once, before the
	/// program's entry point.
	static bool registerTypes();
	/// A new asset of the JSON's "type"; an unregistered type is an error and gives null.
	static Asset* create(const Json::Value& json, Scenario* scenario);

	/// Factories by type name; lives for the whole process.
	static std::map<std::string, Factory> assetTypes;

	/// The scenario that created the asset (not owned); null for engine defaults made without one.
	Scenario* scenario;
	std::string id;
	std::string type;

protected:
	/// The file an entry names: `folder` + "src" with "." and ".." resolved by name, or, when
	/// "src" is missing (or the marker itself), `defaultPath` after a warning with the type's
	/// message.
	static std::string resolveSource(const Json::Value& json, const std::string& folder, const std::string& marker,
	                                 const std::string& substitutionMessage, const std::string& defaultPath);
};
