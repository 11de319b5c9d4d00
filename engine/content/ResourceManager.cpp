/*
 * Loads the listed resources and then the defaults; unload runs the reverse, so the defaults go
 * down first.
 */
#include "content/ResourceManager.h"

#include "content/Asset.h"
#include "content/Scenario.h"
#include "core/NodeResource.h"

std::vector<NodeResource*> ResourceManager::resources;

void ResourceManager::load() {
	for (NodeResource* resource : resources) {
		resource->load();
	}
	for (Asset* asset : Scenario::defaultAssets) {
		asset->load();
	}
}

void ResourceManager::unload() {
	for (Asset* asset : Scenario::defaultAssets) {
		asset->unload();
	}
	for (NodeResource* resource : resources) {
		resource->unload();
	}
}

void ResourceManager::destruct() {
	while (!resources.empty()) {
		NodeResource* last = resources.back();
		// Popped before delete, so a destructor that reads the list never meets its own entry.
		resources.pop_back();
		delete last;
	}
}
