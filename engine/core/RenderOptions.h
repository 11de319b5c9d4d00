#pragma once

#include "core/Node.h"

#include <glm/vec4.hpp>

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
};
