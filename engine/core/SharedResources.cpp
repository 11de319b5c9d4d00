/*
 * Keeps the engine's resources in one static list: a reference is taken on registration and
 * dropped, in reverse order, on release.
 */
#include "core/SharedResources.h"

#include "core/NodeResource.h"

#include <vector>

namespace vesk {
namespace {
// Made on first use, so registration works whatever order statics are constructed in.
std::vector<NodeResource*>& held() {
	static std::vector<NodeResource*> resources;
	return resources;
}
} // namespace

void holdSharedResource(NodeResource* resource) {
	resource->incrementReferenceCount();
	held().push_back(resource);
}

void releaseSharedResources() {
	while (!held().empty()) {
		NodeResource* resource = held().back();
		held().pop_back();
		resource->decrementAndDelete();
	}
}

} // namespace vesk
