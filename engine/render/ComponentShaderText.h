#pragma once

#include "render/ComponentShaderBase.h"

class ShaderComponentText;

/// The ready-made text shader (text, MVP and depth-offset components), compiled and loaded
/// on construction, so a GL context must be current. Set the colour through
/// `textComponent->textColor`, then `makeDirty` (before the first draw it is sent anyway).
class ComponentShaderText final : public ComponentShaderBase {
public:
	ComponentShaderText();

	/// Also in `components`, owned like the others.
	ShaderComponentText* textComponent;
};
