#pragma once
// The example program's game: a small program for people who want to write their own game on
// the Nimbrel engine. `showcase.cpp` runs it; the tests run it in-process.
//
// It keeps the engine's two splash scenes, then shows a lit, textured logo that spins, seen
// through a camera you steer with the mouse and the arrow keys. Space plays a sound; every
// few seconds a timeout reverses the spin; the UI layer over the scene has a button that
// plays the sound too and a slider, labelled, that sets the spin speed; Tab switches to a
// second scene and back.
//
// Start it from a folder that has the engine's "assets" beside it (build/dist does).
#include "core/Game.h"
#include "core/Scene.h"

#include <vector>

class ComponentShaderBase;
class ComponentShaderText;
class Font;
class MousePerspectiveCamera;
class OpenAL_Sound;
class Slider;
class TextLabel;
class Texture;
class Timeout;
class Transform;
class UILayer;

/// The scene the program is about. Everything visible hangs in the scene's tree, which owns
/// it; the shader, the texture and the sound are shared resources, so the scene holds one
/// reference on each and drops it in its destructor.
class ShowcaseScene final : public Scene {
public:
	explicit ShowcaseScene(Game* game);
	~ShowcaseScene() override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

	ComponentShaderBase* shader;
	Texture* texture;
	OpenAL_Sound* sound;
	MousePerspectiveCamera* camera;
	Timeout* spinFlip;
	UILayer* uiLayer;
	Font* font;
	ComponentShaderText* textShader;
	/// Says how fast the logo spins; the slider changes it.
	TextLabel* label;
	Slider* slider;
	/// The logo's parts, each in the transform that turns it.
	std::vector<Transform*> logo;
	/// Degrees per frame, set by the slider.
	float spinSpeed = 1.0f;
	float spinDirection = 1.0f;
	float angle = 0.0f;
};

/// A second scene, to show switching: a plain colour until Tab goes back.
class PauseScene final : public Scene {
public:
	explicit PauseScene(Game* game);

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
};

/// The application: its first scene is "showcase". It keeps the engine's default splash hook,
/// so the engine's splash and the makers' run first.
class ShowcaseGame final : public Game {
public:
	ShowcaseGame();
};
