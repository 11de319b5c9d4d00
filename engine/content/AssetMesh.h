#pragma once

#include "content/Asset.h"

#include <vector>

class TriMesh;

/// The shapes of a Wavefront OBJ file under "assets/meshes/", one triangle mesh per shape,
/// or a cube of half size 0.5 when the entry names no file. Owns the meshes (not
/// auto-released: entities take counted references, the asset deletes them).
class AssetMesh final : public Asset {
public:
	AssetMesh(const Json::Value& json, Scenario* scenario);
	/// Deletes the meshes from the last to the first.
	~AssetMesh() override;
	static AssetMesh* create(const Json::Value& json, Scenario* scenario);

	void load() override;
	void unload() override;

	std::vector<TriMesh*> meshes;
};
