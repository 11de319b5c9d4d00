#pragma once
// The play scene: a sprite the arrow keys move, a line of text, a sound on Space, music
// streamed from the scenario, seen through a 2D camera. Escape goes back to the title.
#include "core/Scene.h"

class ComponentShaderBase;
class ComponentShaderText;
class MyGame;
class OpenAL_Sound;
class OrthographicCamera;
class TextLabel;
class Transform;
class UILayer;

class PlayScene final : public Scene {
public:
	explicit PlayScene(MyGame* game);
	~PlayScene() override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

private:
	ComponentShaderBase* shader;
	ComponentShaderText* textShader;
	OrthographicCamera* camera;
	/// Moves the sprite: the sprite's entity hangs in it.
	Transform* sprite;
	OpenAL_Sound* beep;
	OpenAL_Sound* music;
	UILayer* uiLayer;
	TextLabel* label;
};
