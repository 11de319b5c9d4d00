#pragma once

#include "core/Node.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

class Light;
class Shader;

/// Drawing state carried by pointer through one frame's render walk. A fresh one with these
/// defaults is made for every drawn frame.
class RenderOptions : public Node {
public:
	struct Viewport {
		int x = 0;
		int y = 0;
		int width = 1;
		int height = 1;
	};

	/// The current scene's lights, set by the scene before its tree draws.
	std::vector<Light*>* lights = nullptr;
	/// Vertex array and program bound by the last mesh drawn (GL names).
	unsigned int currentVao = 0;
	unsigned int currentProgram = 0;
	/// The vertex array bound when this walk's first mesh drew, which every mesh draw binds
	/// again after itself; -1 until that first draw asks GL once.
	long long vertexArrayOutside = -1;
	/// Tells the walks apart: a mesh checks its GL names once per walk, not at every draw.
	const std::uint64_t walk = ++walks;
	/// Meshes may hold back draws of one mesh with one shader and send them as one (see
	/// `DrawBatch`); whoever sets this sends what is held before anything else reads the
	/// picture (the scene does at the end of its draw).
	bool batchDraws = false;
	/// Shader the next mesh draws with; meshes refuse to draw without one.
	Shader* shader = nullptr;
	/// When set, every shadable node draws with it instead of its own.
	Shader* overrideShader = nullptr;
	/// The scene blends with source alpha and one minus source alpha, added, when this is
	/// set; otherwise it leaves blending as it found it, and nothing is known of it.
	bool alphaBlending = true;
	/// GL's depth test: the scene sets it from this as its draw starts, and whatever switches
	/// it during the walk records it here (render/RenderState.h), so the walk can read the
	/// state here instead of asking GL.
	bool depthTest = true;
	/// GL's stencil test, in the same way; nothing in the engine turns it on.
	bool stencilTest = false;
	/// This frame's viewport; cameras take their aspect ratio from it.
	Viewport viewPortDimensions;
	glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};

private:
	inline static std::uint64_t walks = 0;
};
