#pragma once

#include <glm/mat4x4.hpp>

#include <vector>

/// The matrices of one draw: view and projection set by the scene from its camera, and a
/// model matrix that transforms push, multiply and pop on their way down the tree.
/// Products are cached until one of their factors changes.
class MatrixStack {
public:
	void pushMatrix();
	/// Restores the last pushed model matrix. Popping an empty stack is a programming error:
	/// the model matrix resets to identity and the program stops.
	void popMatrix();
	void applyMatrix(const glm::mat4& m);
	void setModelMatrix(const glm::mat4& m);
	void resetCurrentMatrix();
	/// projection x view x model.
	const glm::mat4& getMVP();
	const glm::mat4& getViewProjection();
	/// The scene writes view and projection directly, then marks both caches dirty.
	void markCachesDirty();

	glm::mat4 viewMatrix{1.0f};
	glm::mat4 projectionMatrix{1.0f};
	glm::mat4 modelMatrix{1.0f};
	std::vector<glm::mat4> savedModelMatrices;

private:
	glm::mat4 mvp{1.0f};
	bool mvpDirty = false;
	glm::mat4 viewProjection{1.0f};
	bool viewProjectionDirty = false;
};
