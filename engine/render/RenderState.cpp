/*
 * Changes GL's depth test, viewport and clear colour. The setters also write each change into the
 * render options, so GL and the options agree.
 */
#include "render/RenderState.h"

#include "render/GlCheck.h"

#include <GL/glew.h>

namespace vesk {

bool setDepthTest(RenderOptions* renderOptions, bool enabled) {
	// Read from the options rather than from GL, so the caller can pass it back to restore the
	// earlier setting.
	const bool wasEnabled = renderOptions->depthTest;
	if (enabled) {
		glCheck(glEnable(GL_DEPTH_TEST));
	} else {
		glCheck(glDisable(GL_DEPTH_TEST));
	}
	renderOptions->depthTest = enabled;
	return wasEnabled;
}

void setViewport(RenderOptions* renderOptions, const RenderOptions::Viewport& viewport) {
	renderOptions->viewPortDimensions = viewport;
	glCheck(glViewport(viewport.x, viewport.y, viewport.width, viewport.height));
}

void clearFrameBuffer(const glm::vec4& colour) {
	glCheck(glClearColor(colour.r, colour.g, colour.b, colour.a));
	glCheck(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

} // namespace vesk
