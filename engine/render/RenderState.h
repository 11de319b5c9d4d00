#pragma once

#include "core/RenderOptions.h"

#include <glm/vec4.hpp>

/// GL state that a render walk changes on its way, set together with the render options
/// that record it, so that whatever draws later reads the state from the options instead of
/// asking GL for it.
namespace vesk {

/// Turns depth testing on or off and records it in the options. Returns whether the options
/// had it on, to restore it with.
bool setDepthTest(RenderOptions* renderOptions, bool enabled);
/// Makes `viewport` GL's viewport and the options' `viewPortDimensions`.
void setViewport(RenderOptions* renderOptions, const RenderOptions::Viewport& viewport);
/// Clears the bound frame buffer: colour to `colour`, depth and stencil to their clear values.
void clearFrameBuffer(const glm::vec4& colour);

} // namespace vesk
