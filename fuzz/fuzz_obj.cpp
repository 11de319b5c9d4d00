// A Wavefront OBJ mesh file, read into meshes and sent to the GPU.
#include "FuzzSupport.h"
#include "render/ObjLoader.h"
#include "render/TriMesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openGl();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string path = fuzzing::writeInput("data/mesh.obj", data, size);
	std::string problem;
	for (TriMesh* mesh : readMeshesFromObj(path, false, problem)) {
		mesh->load();
		delete mesh;
	}
	return 0;
}
