#include "render/ObjLoader.h"

#include "core/Files.h"
#include "core/Log.h"
#include "render/TriMesh.h"

#include <tiny_obj_loader.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

namespace {

bool inRange(int index, std::size_t count) {
	return index >= 0 && static_cast<std::size_t>(index) < count;
}

/// The reader's messages end in line breaks, some in two.
std::string withoutTrailingLineBreaks(const std::string& text) {
	const std::size_t end = text.find_last_not_of("\r\n");
	return text.substr(0, end == std::string::npos ? 0 : end + 1);
}

/// Where a face refers past the positions, normals or texture coordinates the
/// file has: "line 3 refers to vertex 9, but there are only 2". The reader only warns about such
/// indices, naming the file's last line; this finds the element's own. Negative indices count
/// back from the entries read so far, as the reader takes them. Empty when no element does.
std::string firstIndexPastTheEnd(std::istream& file, std::size_t positions, std::size_t normals, std::size_t uvs) {
	struct Kind {
		const char* name;
		std::size_t total;
		std::size_t readSoFar;
	};
	Kind kinds[] = {{"vertex", positions, 0}, {"texture coordinate", uvs, 0}, {"normal", normals, 0}};
	file.clear();
	file.seekg(0);
	std::string text;
	for (std::size_t lineNumber = 1; std::getline(file, text); ++lineNumber) {
		std::istringstream line(text);
		std::string command;
		line >> command;
		if (command == "v" || command == "vt" || command == "vn") {
			++kinds[command == "v" ? 0 : command == "vt" ? 1 : 2].readSoFar;
			continue;
		}
		if (command != "f") {
			continue;
		}
		// Each corner is "v", "v/vt", "v//vn" or "v/vt/vn".
		for (std::string corner; line >> corner;) {
			std::istringstream parts(corner);
			std::string part;
			for (Kind& kind : kinds) {
				if (!std::getline(parts, part, '/')) {
					break;
				}
				if (part.empty()) {
					continue;
				}
				const long long number = std::atoll(part.c_str());
				const long long index = number < 0 ? static_cast<long long>(kind.readSoFar) + number : number - 1;
				if (index < 0 || static_cast<std::size_t>(index) >= kind.total) {
					return "line " + std::to_string(lineNumber) + " refers to " + kind.name + " " + part +
					       ", but there are only " + std::to_string(kind.total);
				}
			}
		}
	}
	return "";
}

/// The file's text with each line that ends in a backslash joined to the next one, as OBJ
/// writers continue long lines. The line breaks taken out follow the joined line as empty
/// lines, so every later line keeps its number in messages.
std::string joinContinuedLines(std::istream& file) {
	std::string joined;
	std::string line;
	std::size_t breaksTakenOut = 0;
	while (std::getline(file, line)) {
		std::string_view body = line;
		if (!body.empty() && body.back() == '\r') {
			body.remove_suffix(1);
		}
		if (!body.empty() && body.back() == '\\') {
			body.remove_suffix(1);
			joined.append(body);
			joined += ' ';
			++breaksTakenOut;
			continue;
		}
		joined.append(line);
		joined.append(1 + breaksTakenOut, '\n');
		breaksTakenOut = 0;
	}
	joined.append(breaksTakenOut, '\n');
	return joined;
}

} // namespace

std::vector<TriMesh*> loadMeshFromObj(const std::string& path, bool autoRelease) {
	std::string problem;
	std::vector<TriMesh*> meshes = readMeshesFromObj(path, autoRelease, problem);
	if (!problem.empty()) {
		Log::error("OBJ file \"" + path + "\" could not be read: " + problem);
	}
	return meshes;
}

std::vector<TriMesh*> readMeshesFromObj(const std::string& path, bool autoRelease, std::string& problem) {
	problem.clear();
	// Checked before the reader opens the file: opening a pipe would wait for a writer.
	if (const std::string reason = vesk::notAFileReason(path); !reason.empty()) {
		problem = reason;
		return {};
	}
	std::ifstream file(path, std::ios::binary);
	if (!file) {
		problem = "Cannot open file [" + path + "]";
		return {};
	}
	std::istringstream text(joinContinuedLines(file));
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::vector<tinyobj::material_t> materials;
	std::string warning;
	std::string error;
	// Material files are looked for where the program runs, as when the reader opens the file
	// itself; materials are not used.
	tinyobj::MaterialFileReader materialFiles("");
	const bool read = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &text, &materialFiles);
	if (!error.empty() || !read) {
		problem = error.empty() ? "Cannot read OBJ file [" + path + "]" : withoutTrailingLineBreaks(error);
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
				problem = firstIndexPastTheEnd(text, positionCount, normalCount, uvCount);
				if (problem.empty()) {
					problem = warning.empty() ? "a face index is out of range" : withoutTrailingLineBreaks(warning);
				}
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
