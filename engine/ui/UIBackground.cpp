#include "ui/UIBackground.h"

#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/Plane.h"

#include <glm/gtc/quaternion.hpp>

namespace {

/// (A draw left out also leaves the depth offsets of later draws a step nearer zero; their
/// order stays.)
bool onlyColoursAreWritten(const RenderOptions* renderOptions) {
	return !renderOptions->depthTest && !renderOptions->stencilTest;
}

/// The background's unit square flattened to a line by its transform: it covers no pixel.
/// Only while the square stays in its own plane, that is while nothing between it and that
/// transform turns it.
bool hasNoArea(Plane* background) {
	const glm::vec3& scale = background->firstParent()->getScaleVector();
	const glm::quat unturned(1.0f, 0.0f, 0.0f, 0.0f);
	return (scale.x == 0.0f || scale.y == 0.0f) && background->childTransform->getOrientationQuat() == unturned &&
	       background->meshTransform->getOrientationQuat() == unturned;
}

} // namespace

namespace vesk {

bool backgroundShowsNothing(Plane* background, float alpha, const RenderOptions* renderOptions) {
	// With the scene's blending (source alpha, one minus source alpha, added) a fully
	// transparent fragment leaves colour and alpha as they were.
	return background->visible && onlyColoursAreWritten(renderOptions) &&
	       (hasNoArea(background) || (alpha == 0.0f && renderOptions->alphaBlending));
}

BackgroundSkipped::BackgroundSkipped(Plane* background) : background(background) {
	background->visible = false;
}

BackgroundSkipped::~BackgroundSkipped() {
	background->visible = true;
}

} // namespace vesk
