#pragma once

#include "core/Node.h"

/// A node that owns GPU or audio objects. `load` creates them and `unload` releases them, so
/// everything can be dropped and rebuilt at any frame boundary (`Game::unload` and
/// `Game::load` do it for the whole game; the full-screen toggle keeps the context and needs
/// neither).
/// Overrides do their own work first and call the base last.
class NodeLoadable : public virtual Node {
public:
	NodeLoadable() {
		nodeType |= LOADABLE;
		loadablePart = this;
	}
	virtual void load() { loaded = true; }
	virtual void unload() { loaded = false; }

	bool loaded = false;
};
