/*
 * Builds the triangle meshes once, in the constructor, from an OBJ file or a fallback cube; load
 * and unload just forward to each mesh, and the loaded check makes a repeated call do nothing.
 */
#include "content/AssetMesh.h"

#include "render/MeshFactory.h"
#include "render/ObjLoader.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"

AssetMesh::AssetMesh(const Json::Value& json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    resolveSource(json, "assets/meshes/", "NO_MESH", "Loaded mesh without a src: Cube substitution in effect.", "");
	if (!path.empty()) {
		meshes = loadMeshFromObj(path, false);
		return;
	}
	// The factory's cube is only the source of the copy, so its reference is given back at once.
	QuadMesh* cube = MeshFactory::getCubeMesh(0.5f);
	meshes.push_back(new TriMesh(*cube));
	cube->decrementAndDelete();
}

AssetMesh::~AssetMesh() {
	while (!meshes.empty()) {
		delete meshes.back();
		meshes.pop_back();
	}
}

AssetMesh* AssetMesh::create(const Json::Value& json, Scenario* scenario) {
	return new AssetMesh(json, scenario);
}

void AssetMesh::load() {
	if (loaded) {
		return;
	}
	for (TriMesh* mesh : meshes) {
		mesh->load();
	}
	NodeLoadable::load();
}

void AssetMesh::unload() {
	if (!loaded) {
		return;
	}
	for (TriMesh* mesh : meshes) {
		mesh->unload();
	}
	NodeLoadable::unload();
}
