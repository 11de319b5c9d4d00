#pragma once

#include "core/Scene.h"

#include <glm/vec3.hpp>

#include <string>

class ComponentShaderBase;
class MeshEntity;
class OpenAL_Sound;
class OrthographicCamera;
class ShaderComponentAlpha;
class Texture;
class Timeout;

/// A scene shown before the game's first scene: one image fitted into the window on a plain
/// background, one sound, a fade in and out over a fixed duration, then a switch to
/// `nextScene` that deletes the splash. Releasing Enter or the left mouse button skips it.
/// The game chains its splashes through `nextScene`: each names the one after it, the last
/// names the game's first scene.
///
/// The image entity, the camera and the timeout live in the scene's tree. The splash holds
/// one reference each on the sound, the texture and its shader and drops them when deleted;
/// the image's mesh holds another on the texture, the image entity another on the shader.
/// The texture is decoded and the sound started only when the splash first runs, so a splash
/// waiting in the scene table costs no image memory.
class Scene_Splash : public Scene {
public:
	/// Texture and sound are required; the duration is in seconds of frame time.
	Scene_Splash(Game* game, Texture* texture, OpenAL_Sound* sound, float duration, float r, float g, float b);
	~Scene_Splash() override;

	/// Adds the engine's splashes to the game in the order shown: the engine's own, then the
	/// makers'. What `Game::addSplashes` does unless a game replaces it.
	static void addEngineSplashes(Game* game);

	/// Fits the image into the window, skips on a release of Enter or the left button, then
	/// updates the tree (the timeout dispatches its events first).
	void update(Step* step) override;
	/// Clears the window to the background colour and draws the tree.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	/// Shows the image moved up by `offset` of its height on the texture (it wraps or clamps by
	/// the mesh's edge mode): the splashes roll their pictures this way.
	void rollImage(float offset);

	glm::vec3 backgroundColour;
	MeshEntity* imageEntity;
	OpenAL_Sound* sound;
	Texture* texture;
	/// Node name "Splash Scene base shader".
	ComponentShaderBase* shader;
	/// The fade; owned by `shader`.
	ShaderComponentAlpha* alphaComponent;
	/// Node name "Splash Scene ortho cam"; its units are window pixels.
	OrthographicCamera* camera;
	Timeout* timeout;
	/// Texture width ÷ height; 1 until the splash starts and the texture is decoded.
	float aspectRatio = 1.0f;
	/// Key of the scene that follows, written by the game.
	std::string nextScene;

private:
	/// False during the splash's first update. A release that skipped the splash before this
	/// one is still reported then, because the frame that switched scenes cleared no input;
	/// without this one release would skip every splash in the chain.
	bool acceptsSkip = false;
};
