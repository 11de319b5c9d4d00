#pragma once

#include "core/NodeLoadable.h"

/// A shared, reference-counted object (shaders, meshes, textures, fonts, sounds).
/// Whoever stores a pointer to one calls `incrementReferenceCount` and later
/// `decrementAndDelete`; never `delete` a resource that others may hold.
class NodeResource : public virtual NodeLoadable {
public:
	explicit NodeResource(bool autoRelease);

	void incrementReferenceCount();
	/// Drops one reference. With `autoRelease`, a count of 0 or -1 afterwards deletes the
	/// object, so a resource that was never taken is deleted by its first drop.
	void decrementAndDelete();

	int referenceCount = 0;
	bool autoRelease;
};
