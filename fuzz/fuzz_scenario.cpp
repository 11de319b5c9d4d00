// A scenario file: the list of assets by type and id, with each type's own members, and the
// asset files those members name.
#include "FuzzSupport.h"
#include "content/Scenario.h"
#include "core/JsonMembers.h"
#include "core/Log.h"
#include "render/ObjLoader.h"
#include "render/TriMesh.h"

#include <json/json.h>

#include <filesystem>

namespace {
/// A mesh asset whose OBJ file the reader rejects ends the process by design, which a fuzzer
/// would count as a failure; such inputs are left out here (the OBJ target covers the reader).
bool meshesReadable(const Json::Value& root) {
	if (!root.isObject() || !root["assets"].isArray()) {
		return true;
	}
	for (const Json::Value& entry : root["assets"]) {
		if (vesk::stringMember(entry, "type", "NO_TYPE") != "mesh") {
			continue;
		}
		const std::string src = vesk::stringMember(entry, "src", "NO_MESH");
		if (src == "NO_MESH") {
			continue;
		}
		const std::string path = std::filesystem::path("assets/meshes/" + src).lexically_normal().generic_string();
		std::string problem;
		for (TriMesh* mesh : readMeshesFromObj(path, false, problem)) {
			delete mesh;
		}
		if (!problem.empty()) {
			return false;
		}
	}
	return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openAudio();
	fuzzing::openFreeType();
	// Texture samplers load their pictures as they are read.
	fuzzing::openGl();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	Json::Value root;
	if (fuzzing::readJson(data, size, root) && !meshesReadable(root)) {
		return -1;
	}
	const std::string path = fuzzing::writeInput("data/scenario.json", data, size);
	try {
		Scenario scenario(path);
		for (const auto& [type, byId] : scenario.assets) {
			for (const auto& [id, asset] : byId) {
				scenario.getAsset(type, id);
			}
		}
	} catch (const EngineStop&) {
	}
	return 0;
}
