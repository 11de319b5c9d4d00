#pragma once

#include "core/Scene.h"

#include <string>

class ComponentShaderBase;
class ComponentShaderText;
class Font;
class JoystickVirtual;
class LowResolutionFrame;
class MousePerspectiveCamera;
class NodeUI;
class UILayer;

/// What every scene of the game shares: a mesh shader, the text shader in the game's text
/// colour, the default font, a perspective camera, a UI layer kept at the window's size and
/// a keyboard joystick; and the keys every scene answers: Escape (back to the menu, keeping
/// the scene left), F11 (full screen), 1 (next camera) and 2 (debug drawing).
///
/// Every screen is drawn at 64 x 64 pixels into `frame` and shown, pixel for pixel, in the
/// largest centred square of the window; the UI layer is laid out in that square, and the
/// window beside it (full screen, a wide window) is cleared to one dark colour every frame.
///
/// The scene holds one reference on each shader and loads and unloads the shaders and the
/// frame with itself; it owns the frame, the UI layer and the joystick; the camera hangs in
/// the scene's tree; the font belongs to the scenario.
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
	/// Draws the tree, then the UI, into the frame (cleared to the render options' clear
	/// colour) and shows it in the window.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	/// Makes the node's background the picture of that texture id, in place of any picture it
	/// showed, drawn with `nearestFiltering`.
	static void showPicture(NodeUI* node, const std::string& textureId);
	/// Draws the node's background picture pixel for pixel: scaled up, each texel stays a
	/// sharp block, as everything in the 64 x 64 frame does.
	static void nearestFiltering(NodeUI* node);
	/// Adds the picture as the largest square that fits the window, centred, over what the
	/// UI layer already shows. Returns the picture's node (owned by the UI layer).
	NodeUI* addCentredPicture(const std::string& textureId);

	/// The side of the frame the game is drawn at.
	static constexpr int frameSize = 64;
	/// One pixel of the frame, as a fraction of its side.
	static constexpr float framePixel = 1.0f / frameSize;
	/// The frame rate the game's per-frame amounts (drains, fades, rises) are measured at.
	static constexpr double ruleRate = 60.0;
	/// How many frames at `ruleRate` one frame of the configured rate stands for: exactly 1 at
	/// 60 frames a second, 2 at 30, 5/12 at 144. Per-frame amounts are scaled by it so that a
	/// round lasts as long in seconds at any "fps" setting.
	static float ruleFrames(const Step* step);

	ComponentShaderBase* baseShader;
	ComponentShaderText* textShader;
	Font* font;
	MousePerspectiveCamera* camera;
	UILayer* uiLayer;
	JoystickVirtual* joystick;
	/// The 64 x 64 frame the scene's tree and UI are drawn into, and its way to the window.
	LowResolutionFrame* frame;
};
