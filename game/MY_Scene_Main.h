#pragma once

#include "MY_Scene_Base.h"

#include <vector>

class MeshInterface;
class NodeUI;
class Peep;
class Shader;
class SliderControlled;
class TextLabelControlled;
class Timeout;

/// The play scene ("main"). The poser stands in a room while clouds drift past its window
/// and photographers walk across; holding the left button or Space strikes a pose. A flash
/// that finds the player posing scores 10 and gives back 10 energy; energy drains every
/// frame, faster while posing and as the score grows, and when it runs out the ending for
/// the score replaces this scene.
///
/// The frame (drawn at 64 x 64 like every screen's) gets the surface shader's effects, still
/// at 64 x 64, before it is shown. The scene holds one reference on the surface shader; the UI
/// nodes belong to the UI layer and the timeouts to the scene's tree.
class MY_Scene_Main final : public MY_Scene_Base {
public:
	explicit MY_Scene_Main(Game* game);
	~MY_Scene_Main() override;

	/// A new photographer, one screen width left of the frame.
	void spawnPeep();

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;

	/// The frame's effects: "time", "whiteout" and "redout" are set at every update.
	Shader* surfaceShader;
	Timeout* peepTimeout;
	Timeout* poseTimeout;
	TextLabelControlled* scoreLabel;
	/// The energy bar along the left edge.
	SliderControlled* energySlider;
	NodeUI* poserLayer;
	NodeUI* peepLayer;
	NodeUI* backgroundLayer;
	/// The white snapshot shown when a pose is caught.
	NodeUI* snapshot;
	/// The photographers' "+10" markers, over the snapshot; each follows its photographer.
	NodeUI* plusLayer;
	/// On screen, in spawn order; owned by `peepLayer`.
	std::vector<Peep*> peeps;
	/// The cloud planes' meshes, scrolled one texel at a time; owned by their nodes.
	std::vector<MeshInterface*> clouds;
	float energy = 100.0f;
	bool posing = false;
	float score = 0.0f;
	/// Sent to the surface shader: 1 at a flash, decaying.
	float whiteout = 0.0f;
	/// Sent to the surface shader: +1 when a pose starts, -1 when it ends, decaying.
	float redout = 0.0f;
	/// Poses are accepted (from the first left-button release on).
	bool inputEnabled = false;
	/// The window height the score's glyphs were last rendered for (0: not yet).
	int scoreFontHeight = 0;
	/// This round shows a new player what to do when the first camera lifts.
	bool teaching = false;
	/// The sign that says to hold the button, shown while the first camera lifted (when
	/// teaching) until the player poses or the flash comes.
	NodeUI* hint;
	/// The sign was shown in this round (it shows once).
	bool hintShown = false;

private:
	NodeUI* newLayerNode(NodeUI* parent, const char* textureId);
	void startPose();
	void endPose();
	void walkAndJudgePeeps();
	/// Shows the sign when the first camera of a teaching round lifts.
	void teach();
};
