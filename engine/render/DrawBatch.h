#pragma once

#include "render/Vertex.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

class ComponentShaderBase;
class MatrixStack;
class MeshInterface;
class RenderOptions;
class Shader;

/// Draws of one mesh with one shader that follow each other in a walk (a crowd of sprites)
/// go to GL as one instanced draw.
///
/// A mesh that may hold its draw sets everything a draw of its own would (program, uniforms,
/// textures, sampling) and leaves the draw itself here. Each further draw of the same mesh
/// with the same shader, textures and sampling adds only its MVP. The held draws go out at
/// the next GL call the engine makes (`glCheck` sends them first), so nothing the engine
/// does can see the picture or change the state before they are drawn, and at the end of
/// the walk. One held draw goes out as a plain draw; more with the shader's instanced program,
/// which computes the same positions: copies of a small mesh in one plain draw, every vertex
/// with its copy's MVP, and a larger mesh as one instanced draw.
///
/// Draws are held only while `RenderOptions::batchDraws` is set and the shader
/// `drawsInstanced`.
class DrawBatch {
public:
	/// Whether the draw can be held: batching is on and the shader allows it.
	static bool mayHold(const Shader* shader, const RenderOptions* renderOptions);
	/// Adds the draw to those held when it draws what they draw; false otherwise (then the
	/// caller draws it the usual way). Makes no GL call.
	static bool append(MeshInterface* mesh, Shader* shader, MatrixStack* matrixStack, RenderOptions* renderOptions);
	/// Holds a draw that has been set up in full. `outsideVao` is the vertex array to leave
	/// bound after it.
	static void hold(MeshInterface* mesh, Shader* shader, MatrixStack* matrixStack, RenderOptions* renderOptions,
	                 GLuint outsideVao);
	/// Draws what is held (`vesk::sendHeldDraws`).
	static void send();

private:
	struct Held {
		MeshInterface* mesh = nullptr;
		ComponentShaderBase* shader = nullptr;
		GLuint outsideVao = 0;
		std::uint64_t walk = 0;
		/// What the mesh samples with, as set up for the first draw.
		std::vector<GLuint> textures;
		GLenum uvEdgeMode = 0;
		GLenum scaleModeMag = 0;
		GLenum scaleModeMin = 0;
		std::vector<glm::mat4> mvps;
		/// A small mesh's data as uploaded, taken at the second draw, to draw copies of.
		std::vector<Vertex> vertices;
		std::vector<GLuint> indices;
	};
	static Held held;
};
