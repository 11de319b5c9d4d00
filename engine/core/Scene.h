#pragma once

#include "core/Entity.h"

#include <vector>

class Camera;
class Game;
class Keyboard;
class Light;
class Mouse;

/// One screen of the program (splash, menu, play, ending): an entity whose child transform
/// is the root of the scene's node tree, plus the cameras and lights found in that tree.
/// The game's scene table owns its scenes; the tree owns the cameras and lights, so the two
/// lists only point into it and the game is not owned either.
class Scene : public Entity {
public:
	explicit Scene(Game* game);

	void update(Step* step) override;
	/// Sets the GL state the render options ask for, takes view and projection from the
	/// active camera and draws the tree. The model matrix is the same before and after.
	/// Without an active camera the tree is drawn with the view and projection the stack
	/// holds, and a warning says so once, until the scene draws with a camera again.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	/// Makes the camera after the active one active, wrapping round to the first; an active
	/// camera that is not in the list (null, say) stays. Callers add a camera first.
	Camera* cycleCamera();

	Game* game;
	Mouse& mouse;
	Keyboard& keyboard;
	Camera* activeCamera = nullptr;
	std::vector<Camera*> cameras;
	std::vector<Light*> lights;

private:
	/// The scene has said it draws without a camera, and says so again only after drawing
	/// with one.
	bool warnedNoCamera = false;
};
