#pragma once

#include "core/Scene.h"

#include <string>

class ComponentShaderBase;
class ComponentShaderText;
class Font;
class JoystickVirtual;
class MousePerspectiveCamera;
class NodeUI;
class UILayer;

/// What every scene of the game shares: a mesh shader, the text shader in the game's text
/// colour, the default font, a perspective camera, a UI layer kept at the window's size and
/// a keyboard joystick; and the keys every scene answers: Escape (back to the menu, keeping
/// the scene left), F11 (full screen), 1 (next camera) and 2 (debug drawing).
///
/// The scene holds one reference on each shader, and loads and unloads them with itself; it
/// owns the UI layer and the joystick; the camera hangs in the scene's tree; the font belongs
/// to the scenario.
class MY_Scene_Base : public Scene {
public:
	explicit MY_Scene_Base(Game* game);
	~MY_Scene_Base() override;

	/// Transform axes and the UI layer's physics shapes.
	virtual void enableDebug();
	virtual void disableDebug();

	/// The keys, the UI layer's size, then the scene tree and the UI. Game scenes call it at
	/// the end of their own update.
	void update(Step* step) override;
	/// Clears the window, draws the tree and then the UI over it.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	/// Adds the picture as the largest square that fits the window, centred, over what the
	/// UI layer already shows. Returns the picture's node (owned by the UI layer).
	NodeUI* addCentredPicture(const std::string& textureId);

	ComponentShaderBase* baseShader;
	ComponentShaderText* textShader;
	Font* font;
	MousePerspectiveCamera* camera;
	UILayer* uiLayer;
	JoystickVirtual* joystick;
};
