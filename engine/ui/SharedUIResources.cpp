/*
 * Creates on first request the one set of resources that all UI nodes share and hands it to the
 * engine to hold. The constructor builds the background shader from its components (transform,
 * texture, tint, alpha, depth offset) and compiles it. The tint and alpha components stay
 * reachable, so `setColour` can change what the next draws show. `load` and `unload` pass on to
 * the shader and to the collider mesh once that exists.
 */
#include "ui/SharedUIResources.h"

#include "core/SharedResources.h"
#include "render/ShaderComponents.h"

SharedUIResources* SharedUIResources::instance = nullptr;

SharedUIResources* SharedUIResources::get() {
	// Later calls return the same object until the destructor clears `instance`.
	if (instance == nullptr) {
		instance = new SharedUIResources();
		vesk::holdSharedResource(instance);
	}
	return instance;
}

SharedUIResources::SharedUIResources() : NodeResource(true), backgroundShader(new ComponentShaderBase()) {
	backgroundShader->name = "NodeUI background shader";
	backgroundShader->addComponent(new ShaderComponentMVP(backgroundShader));
	backgroundShader->addComponent(new ShaderComponentTexture(backgroundShader, -1.0f));
	tint = new ShaderComponentTint(backgroundShader, 0.0f, 0.0f, 0.0f);
	backgroundShader->addComponent(tint);
	alpha = new ShaderComponentAlpha(backgroundShader, 1.0f);
	backgroundShader->addComponent(alpha);
	backgroundShader->addComponent(new ShaderComponentDepthOffset(backgroundShader));
	backgroundShader->compileShader();
	// This reference is the one the destructor gives back through `decrementAndDelete`.
	backgroundShader->incrementReferenceCount();
	NodeLoadable::load();
}

SharedUIResources::~SharedUIResources() {
	if (collider != nullptr) {
		collider->decrementAndDelete();
	}
	backgroundShader->decrementAndDelete();
	// Clearing it lets a later `get` build a fresh set.
	instance = nullptr;
}

TriMesh* SharedUIResources::colliderMesh(const glm::mat4& placement) {
	const glm::vec4 corners[6] = {
	    placement * glm::vec4(0, 1, 0, 1), placement * glm::vec4(1, 1, 0, 1), placement * glm::vec4(1, 0, 0, 1),
	    placement * glm::vec4(1, 0, 0, 1), placement * glm::vec4(0, 0, 0, 1), placement * glm::vec4(0, 0, 0, 1),
	};
	// One mesh is reused: every call overwrites its six vertices, so a caller must use the result
	// before the next call.
	if (collider == nullptr) {
		collider = new TriMesh(true);
		collider->name = "NodeUI collider mesh";
		for (int i = 0; i < 6; ++i) {
			collider->pushVert(Vertex(0, 0, 0));
		}
		collider->incrementReferenceCount();
	}
	for (std::size_t i = 0; i < 6; ++i) {
		collider->vertices[i].x = corners[i].x;
		collider->vertices[i].y = corners[i].y;
		collider->vertices[i].z = corners[i].z;
	}
	collider->dirty = true;
	return collider;
}

void SharedUIResources::setColour(const glm::vec4& tintAndAlpha) {
	tint->setTint(tintAndAlpha.r, tintAndAlpha.g, tintAndAlpha.b);
	alpha->setAlpha(tintAndAlpha.a);
}

void SharedUIResources::load() {
	backgroundShader->load();
	if (collider != nullptr) {
		collider->load();
	}
	NodeLoadable::load();
}

void SharedUIResources::unload() {
	backgroundShader->unload();
	if (collider != nullptr) {
		collider->unload();
	}
	NodeLoadable::unload();
}
