#pragma once

#include "render/MeshInterface.h"
#include "render/NodeShadable.h"

/// One quad over the whole current viewport that draws a texture (normally the colour
/// texture of a frame buffer) with its own shader and no matrices: the way an off-screen
/// picture reaches the window. The shader receives the quad in clip space through the
/// standard attributes and samples texture unit 0.
///
/// The owner picks the sampling through `uvEdgeMode`, `scaleModeMag` and `scaleModeMin`
/// (GL_NEAREST and GL_CLAMP_TO_EDGE give sharp pixel blocks). Holds one reference on its
/// shader, which it loads and unloads with itself.
class RenderSurface final : public MeshInterface, public NodeShadable {
public:
	/// The shader must not be null. Constructed loaded; the quad is uploaded by the first draw.
	explicit RenderSurface(Shader* shader);
	~RenderSurface() override;

	void load() override;
	void unload() override;

	using MeshInterface::render;
	/// Draws the texture over the current viewport. Blending is off for the draw and on
	/// afterwards; the depth test is off for the draw and restored afterwards. Uniforms of
	/// the shader's own are the owner's to set before the call.
	void render(GLuint textureId);
};
