#pragma once

#include <functional>

class FBOTexture;
class MatrixStack;
class MeshEntity;
class OrthographicCamera;
class RenderOptions;
class Shader;
class StandardFrameBuffer;
class Step;
class Texture;

/// A UI node's texture mode: the node drawn into a texture of its outer size whenever its
/// appearance changes, and the quad that shows that texture in one draw the rest of the time.
///
/// Owns its camera, its frame buffer and the quad, whose mesh holds the texture. Each is made
/// on first use and deleted by `release` (and with the owner), so that the next render makes
/// it again in whatever context is current then.
class UITextureMode final {
public:
	UITextureMode() = default;
	~UITextureMode();
	UITextureMode(const UITextureMode&) = delete;
	UITextureMode& operator=(const UITextureMode&) = delete;

	/// The quad that shows the texture, drawing with `shader`; made on first use.
	MeshEntity* getTexturedPlane(Shader* shader);
	/// Draws into the texture with `drawNode` through a camera over (0, 0)-(`width`, `height`),
	/// the node's outer box; the quad must exist. A box less than a pixel wide or high draws
	/// nothing and keeps the texture there was. Returns the texture (null before the first).
	Texture* render(float width, float height, RenderOptions* renderOptions,
	                const std::function<void(MatrixStack*, RenderOptions*)>& drawNode);
	/// Draws the quad with the texture at `alpha`; nothing while there is no texture (the
	/// node has been below a pixel so far).
	void show(MatrixStack* matrixStack, RenderOptions* renderOptions, float alpha);
	/// Updates the quad, once it exists.
	void update(Step* step);
	/// Deletes the camera, the frame buffer and the quad with the texture.
	void release();

	/// "NodeUI texture cam".
	OrthographicCamera* renderCamera = nullptr;
	/// "NodeUI texture framebuffer", sized to the texture.
	StandardFrameBuffer* renderFrameBuffer = nullptr;
	/// The last texture rendered; held by `texturedPlane`'s mesh.
	FBOTexture* renderedTexture = nullptr;
	/// Filters `GL_NEAREST`, so the texture shows pixel for pixel.
	MeshEntity* texturedPlane = nullptr;
};
