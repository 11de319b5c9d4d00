/*
 * Adds the text, MVP and depth-offset components in that order, compiles them and loads the
 * program at construction.
 */
#include "render/ComponentShaderText.h"

#include "render/ShaderComponents.h"

ComponentShaderText::ComponentShaderText() : textComponent(new ShaderComponentText(this)) {
	addComponent(textComponent);
	addComponent(new ShaderComponentMVP(this));
	addComponent(new ShaderComponentDepthOffset(this));
	compileShader();
	ComponentShaderBase::load();
}
