/*
 * Keeps the holder count on the object itself; a drop that deletes it must be the caller's last
 * use of the pointer.
 */
#include "core/NodeResource.h"

NodeResource::NodeResource(bool autoRelease) : autoRelease(autoRelease) {
	nodeType |= RESOURCE;
	resourcePart = this;
}

void NodeResource::incrementReferenceCount() {
	++referenceCount;
}

void NodeResource::decrementAndDelete() {
	--referenceCount;
	if ((referenceCount == 0 || referenceCount == -1) && autoRelease) {
		delete this;
	}
}
