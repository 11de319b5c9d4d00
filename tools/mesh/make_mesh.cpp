// Builds the engine's logo mesh: a pixel cloud (a nimbus, for Nimbrel) with an N cut
// through it, extruded into blocks, as a Wavefront OBJ file.
//
// Every corner of every face is its own vertex with its own normal and texture coordinate,
// and each face corner names the same index for position, texture coordinate and normal
// ("f 7/7/7 ..."), so a reader that pairs the three lists by index gets the right values.
// The front face maps the texture across the whole logo; the sides map it along their
// edges.
//
// Usage: make_mesh <output.obj>

#include "common/NimbrelLogo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& logo = nimbrelLogo();

constexpr float pixel = 1.0f / 15.0f; // the logo is one unit wide
constexpr float depth = 2.0f * pixel;

struct Vec3 {
	float x, y, z;
};

struct Corner {
	Vec3 position;
	float u, v;
	Vec3 normal;
};

bool solid(int col, int row) {
	if (row < 0 || row >= static_cast<int>(logo.size()) || col < 0 ||
	    col >= static_cast<int>(logo[static_cast<size_t>(row)].size())) {
		return false;
	}
	return logo[static_cast<size_t>(row)][static_cast<size_t>(col)] == '#';
}

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: make_mesh <output.obj>\n");
		return 2;
	}
	const int cols = static_cast<int>(logo.front().size());
	const int rows = static_cast<int>(logo.size());
	const float halfW = cols * pixel / 2.0f, halfH = rows * pixel / 2.0f, halfD = depth / 2.0f;

	std::vector<Corner> corners;
	std::vector<int> faces; // four corner indices per quad, counter-clockwise seen from outside
	auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float u0, float v0, float u1, float v1) {
		const int base = static_cast<int>(corners.size());
		corners.push_back({a, u0, v0, n});
		corners.push_back({b, u1, v0, n});
		corners.push_back({c, u1, v1, n});
		corners.push_back({d, u0, v1, n});
		faces.insert(faces.end(), {base, base + 1, base + 2, base + 3});
	};

	for (int row = 0; row < rows; ++row) {
		for (int col = 0; col < cols; ++col) {
			if (!solid(col, row)) {
				continue;
			}
			const float x0 = col * pixel - halfW, x1 = x0 + pixel;
			const float y1 = halfH - row * pixel, y0 = y1 - pixel;
			// Texture coordinates of the front: the whole logo spans 0..1 (v up, as OBJ has it).
			const float u0 = static_cast<float>(col) / cols, u1 = static_cast<float>(col + 1) / cols;
			const float v0 = 1.0f - static_cast<float>(row + 1) / rows, v1 = 1.0f - static_cast<float>(row) / rows;
			quad({x0, y0, halfD}, {x1, y0, halfD}, {x1, y1, halfD}, {x0, y1, halfD}, {0, 0, 1}, u0, v0, u1, v1);
			quad({x1, y0, -halfD}, {x0, y0, -halfD}, {x0, y1, -halfD}, {x1, y1, -halfD}, {0, 0, -1}, 1 - u0, v0, 1 - u1,
			     v1);
			if (!solid(col, row - 1)) {
				quad({x0, y1, halfD}, {x1, y1, halfD}, {x1, y1, -halfD}, {x0, y1, -halfD}, {0, 1, 0}, u0, 0, u1, 1);
			}
			if (!solid(col, row + 1)) {
				quad({x0, y0, -halfD}, {x1, y0, -halfD}, {x1, y0, halfD}, {x0, y0, halfD}, {0, -1, 0}, u0, 0, u1, 1);
			}
			if (!solid(col - 1, row)) {
				quad({x0, y0, -halfD}, {x0, y0, halfD}, {x0, y1, halfD}, {x0, y1, -halfD}, {-1, 0, 0}, 0, v0, 1, v1);
			}
			if (!solid(col + 1, row)) {
				quad({x1, y0, halfD}, {x1, y0, -halfD}, {x1, y1, -halfD}, {x1, y1, halfD}, {1, 0, 0}, 0, v0, 1, v1);
			}
		}
	}

	FILE* out = std::fopen(argv[1], "w");
	if (!out) {
		std::fprintf(stderr, "make_mesh: could not write %s\n", argv[1]);
		return 1;
	}
	std::fprintf(out, "# Nimbrel logo: a pixel cloud with an N cut through it\n");
	std::fprintf(out, "o Nimbrel_logo\n");
	for (const Corner& c : corners) {
		std::fprintf(out, "v %.6f %.6f %.6f\n", c.position.x, c.position.y, c.position.z);
	}
	for (const Corner& c : corners) {
		std::fprintf(out, "vt %.6f %.6f\n", c.u, c.v);
	}
	for (const Corner& c : corners) {
		std::fprintf(out, "vn %.1f %.1f %.1f\n", c.normal.x, c.normal.y, c.normal.z);
	}
	for (size_t i = 0; i < faces.size(); i += 4) {
		// Two triangles per quad, the same winding as the quad.
		const int a = faces[i] + 1, b = faces[i + 1] + 1, c = faces[i + 2] + 1, d = faces[i + 3] + 1;
		std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
		std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", c, c, c, d, d, d, a, a, a);
	}
	return std::fclose(out) == 0 ? 0 : 1;
}
