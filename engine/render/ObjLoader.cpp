#include "render/ObjLoader.h"

#include "render/TriMesh.h"

#include <tiny_obj_loader.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

namespace {

bool inRange(int index, std::size_t count) {
	return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

std::vector<TriMesh*> loadMeshFromObj(const std::string& path, bool autoRelease) {
	std::string problem;
	std::vector<TriMesh*> meshes = readMeshesFromObj(path, autoRelease, problem);
	if (!problem.empty()) {
		std::cerr << problem << std::endl;
		std::exit(1);
	}
	return meshes;
}

std::vector<TriMesh*> readMeshesFromObj(const std::string& path, bool autoRelease, std::string& problem) {
	problem.clear();
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::vector<tinyobj::material_t> materials;
	std::string warning;
	std::string error;
	const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str());
	if (!error.empty() || !read) {
		problem = error.empty() ? "Cannot read OBJ file [" + path + "]" : error;
		return {};
	}

	const std::size_t positionCount = attrib.vertices.size() / 3;
	const std::size_t normalCount = attrib.normals.size() / 3;
	const std::size_t uvCount = attrib.texcoords.size() / 2;
	for (const tinyobj::shape_t& shape : shapes) {
		// The reader reports out-of-range face indices only as warnings; they would read
		// past its arrays.
		for (const tinyobj::index_t& corner : shape.mesh.indices) {
			if (!inRange(corner.vertex_index, positionCount) ||
			    (corner.normal_index != -1 && !inRange(corner.normal_index, normalCount)) ||
			    (corner.texcoord_index != -1 && !inRange(corner.texcoord_index, uvCount))) {
				problem = warning.empty() ? "Face index out of range in OBJ file [" + path + "]" : warning;
				return {};
			}
		}
	}

	std::vector<TriMesh*> meshes;
	for (const tinyobj::shape_t& shape : shapes) {
		auto* mesh = new TriMesh(autoRelease);
		// One vertex per distinct position/normal/UV combination of the shape, so every
		// vertex has its own normal and texture coordinate.
		std::map<std::tuple<int, int, int>, GLuint> vertexOf;
		for (const tinyobj::index_t& corner : shape.mesh.indices) {
			const auto key = std::make_tuple(corner.vertex_index, corner.normal_index, corner.texcoord_index);
			auto [it, added] = vertexOf.try_emplace(key, static_cast<GLuint>(mesh->vertices.size()));
			if (added) {
				const auto p = static_cast<std::size_t>(corner.vertex_index) * 3;
				Vertex vertex(static_cast<float>(attrib.vertices[p]), static_cast<float>(attrib.vertices[p + 1]),
				              static_cast<float>(attrib.vertices[p + 2]));
				if (corner.normal_index != -1) {
					const auto n = static_cast<std::size_t>(corner.normal_index) * 3;
					vertex.nx = static_cast<float>(attrib.normals[n]);
					vertex.ny = static_cast<float>(attrib.normals[n + 1]);
					vertex.nz = static_cast<float>(attrib.normals[n + 2]);
				}
				if (corner.texcoord_index != -1) {
					const auto t = static_cast<std::size_t>(corner.texcoord_index) * 2;
					vertex.u = static_cast<float>(attrib.texcoords[t]);
					// OBJ puts v = 0 at the bottom of the image; textures store the top row first.
					vertex.v = 1.0f - static_cast<float>(attrib.texcoords[t + 1]);
				}
				mesh->vertices.push_back(vertex);
			}
			mesh->indices.push_back(it->second);
		}
		mesh->dirty = true;
		meshes.push_back(mesh);
	}
	return meshes;
}
