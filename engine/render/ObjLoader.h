#pragma once

#include <string>
#include <vector>

class TriMesh;

/// Reads a Wavefront OBJ file: one new `TriMesh` per shape, in the file's order, with
/// normals and texture coordinates (V flipped, so image rows top first map the right way
/// up). Materials are ignored. A file the OBJ reader rejects is an error (a stop) naming the
/// file and, where the reader knows it, the line; the result is then empty.
std::vector<TriMesh*> loadMeshFromObj(const std::string& path, bool autoRelease);

/// The same reading for callers that handle a bad file themselves (tools, editors): a file the
/// reader rejects (or no regular file: a folder, a pipe) gives no meshes and the reason in
/// `problem`, which is empty on success.
std::vector<TriMesh*> readMeshesFromObj(const std::string& path, bool autoRelease, std::string& problem);
