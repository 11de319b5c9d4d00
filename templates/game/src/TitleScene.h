#pragma once
// The title: the game's name and a "Play" button, made of UI only.
#include "core/Scene.h"

class ComponentShaderText;
class MyGame;
class NodeUI;
class OrthographicCamera;
class UILayer;

class TitleScene final : public Scene {
public:
	explicit TitleScene(MyGame* game);
	~TitleScene() override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

private:
	MyGame* myGame;
	UILayer* uiLayer;
	NodeUI* button;
	ComponentShaderText* textShader;
};
