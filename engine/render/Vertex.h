#pragma once

#include <cstddef>

/// One interleaved vertex, uploaded to the vertex buffer exactly as stored: position,
/// colour, normal and texture coordinate, 12 floats (48 bytes). New vertices are white
/// with a zero normal and UV (0, 0) unless given otherwise.
struct Vertex {
	Vertex() = default;
	Vertex(float x, float y, float z) : x(x), y(y), z(z) {}
	Vertex(float x, float y, float z, float u, float v) : x(x), y(y), z(z), u(u), v(v) {}
	Vertex(float x, float y, float z, float red, float green, float blue, float alpha)
	    : x(x), y(y), z(z), red(red), green(green), blue(blue), alpha(alpha) {}
	Vertex(float x, float y, float z, float red, float green, float blue, float alpha, float u, float v)
	    : x(x), y(y), z(z), red(red), green(green), blue(blue), alpha(alpha), u(u), v(v) {}

	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
	float red = 1.0f;
	float green = 1.0f;
	float blue = 1.0f;
	float alpha = 1.0f;
	float nx = 0.0f;
	float ny = 0.0f;
	float nz = 0.0f;
	float u = 0.0f;
	float v = 0.0f;
};

/// The attribute location of each part of the record, the same in every program the engine
/// links (see `Shader::load`), so a mesh set up for one shader feeds any other alike.
namespace VertexAttribute {
constexpr unsigned int POSITION = 0;
constexpr unsigned int COLOR = 1;
constexpr unsigned int NORMALS = 2;
constexpr unsigned int UVS = 3;
} // namespace VertexAttribute

// The attribute set-up of every mesh depends on this layout.
static_assert(sizeof(Vertex) == 48);
static_assert(offsetof(Vertex, red) == 12);
static_assert(offsetof(Vertex, nx) == 28);
static_assert(offsetof(Vertex, u) == 40);
