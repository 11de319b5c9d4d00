/*
 * Keeps the model matrix together with a stack of saved copies, and caches the view-projection and
 * MVP products behind dirty flags. Every change to the model matrix marks MVP dirty;
 * markCachesDirty marks both caches.
 */
#include "core/MatrixStack.h"

#include "core/Log.h"

void MatrixStack::pushMatrix() {
	savedModelMatrices.push_back(modelMatrix);
}

void MatrixStack::popMatrix() {
	if (savedModelMatrices.empty()) {
		modelMatrix = glm::mat4(1.0f);
		mvpDirty = true;
		Log::error("Cannot pop matrix: the matrix stack is empty");
		return;
	}
	modelMatrix = savedModelMatrices.back();
	savedModelMatrices.pop_back();
	mvpDirty = true;
}

void MatrixStack::applyMatrix(const glm::mat4& m) {
	// Multiplying on the right applies m inside the frame already in place, so a child's transform
	// nests within its parent's.
	modelMatrix = modelMatrix * m;
	mvpDirty = true;
}

void MatrixStack::setModelMatrix(const glm::mat4& m) {
	modelMatrix = m;
	mvpDirty = true;
}

void MatrixStack::resetCurrentMatrix() {
	setModelMatrix(glm::mat4(1.0f));
}

const glm::mat4& MatrixStack::getViewProjection() {
	if (viewProjectionDirty) {
		viewProjection = projectionMatrix * viewMatrix;
		viewProjectionDirty = false;
	}
	return viewProjection;
}

const glm::mat4& MatrixStack::getMVP() {
	if (mvpDirty) {
		// Going through getViewProjection means a stale view-projection is rebuilt first.
		mvp = getViewProjection() * modelMatrix;
		mvpDirty = false;
	}
	return mvp;
}

void MatrixStack::markCachesDirty() {
	mvpDirty = true;
	viewProjectionDirty = true;
}
