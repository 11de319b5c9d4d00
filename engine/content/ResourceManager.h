#pragma once

#include "core/Node.h"

#include <vector>

class NodeResource;

/// The process-wide list of shared content (scenarios), loaded and unloaded all at once
/// together with the engine's default assets: everything on the GPU or audio device must be
/// rebuilt when the GL context is replaced. A game derives its own manager, which fills the
/// list at start-up. The list owns its entries.
class ResourceManager : public virtual Node {
public:
	/// Loads every entry in order, then the default assets.
	static void load();
	/// Unloads the default assets, then every entry.
	static void unload();
	/// Deletes the entries, last first.
	static void destruct();

	static std::vector<NodeResource*> resources;
};
