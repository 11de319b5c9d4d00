#pragma once

#include "render/ComponentShaderBase.h"

class ShaderComponentText;

/// The ready-made text shader (text, MVP and depth-offset components), compiled and loaded
/// on construction, so a GL context must be current. The colour is
/// `textComponent->textColor`; a new value reaches the program at the next draw.
class ComponentShaderText final : public ComponentShaderBase {
public:
	ComponentShaderText();

	/// Also in `components`, owned like the others.
	ShaderComponentText* textComponent;
};
