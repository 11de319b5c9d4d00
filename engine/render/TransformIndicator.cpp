/*
 * Keeps one shared indicator that draws the current transform's axes as three lines from the
 * origin to (1,0,0), (0,1,0) and (0,0,1). get creates it on first use and hands it to the
 * shared-resource holder. loadShared and unloadShared forward to it only while it exists, and the
 * destructor clears the pointer so a later get builds a fresh one.
 */
#include "render/TransformIndicator.h"

#include "core/RenderOptions.h"
#include "core/SharedResources.h"
#include "render/ComponentShaderBase.h"
#include "render/GlCheck.h"
#include "render/MeshInterface.h"
#include "render/ShaderComponents.h"

TransformIndicator* TransformIndicator::instance = nullptr;

TransformIndicator* TransformIndicator::get() {
	if (instance == nullptr) {
		instance = new TransformIndicator();
		vesk::holdSharedResource(instance);
	}
	return instance;
}

void TransformIndicator::loadShared() {
	if (instance != nullptr) {
		instance->load();
	}
}

void TransformIndicator::unloadShared() {
	if (instance != nullptr) {
		instance->unload();
	}
}

TransformIndicator::TransformIndicator()
    : NodeResource(true), shader(new ComponentShaderBase()), mesh(new MeshInterface(GL_LINES)) {
	name = "Transform Indicator";
	shader->name = "Transform Indicator Shader";
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
	shader->compileShader();
	shader->load();
	shader->incrementReferenceCount();

	mesh->name = "Transform Indicator";
	const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	for (const auto& axis : axes) {
		mesh->pushVert(Vertex(0, 0, 0, axis[0], axis[1], axis[2], 1));
		mesh->pushVert(Vertex(axis[0], axis[1], axis[2], axis[0], axis[1], axis[2], 1));
	}
	mesh->configureDefaultVertexAttributes(shader);
	mesh->incrementReferenceCount();
	NodeLoadable::load();
}

TransformIndicator::~TransformIndicator() {
	mesh->decrementAndDelete();
	shader->decrementAndDelete();
	instance = nullptr;
}

void TransformIndicator::load() {
	if (loaded) {
		return;
	}
	shader->load();
	mesh->load();
	mesh->configureDefaultVertexAttributes(shader);
	NodeLoadable::load();
}

void TransformIndicator::unload() {
	if (!loaded) {
		return;
	}
	mesh->unload();
	shader->unload();
	NodeLoadable::unload();
}

void TransformIndicator::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	Shader* previousShader = renderOptions->shader;
	renderOptions->shader = shader;
	GLfloat previousWidth = 1.0f;
	// The current line width is read and restored after drawing, so the 5-pixel width of the axes
	// does not carry over to later line draws.
	glCheck(glGetFloatv(GL_LINE_WIDTH, &previousWidth));
	glCheck(glLineWidth(5.0f));
	mesh->render(matrixStack, renderOptions);
	glCheck(glLineWidth(previousWidth));
	// The caller's shader is put back, so other meshes drawn with these render options keep their
	// own shader.
	renderOptions->shader = previousShader;
}
