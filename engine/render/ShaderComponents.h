#pragma once

#include "render/ShaderComponent.h"

#include <GL/glew.h>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

/// The shader components of the engine. Each is owned by the `ComponentShaderBase` given
/// to its constructor; see `ShaderComponent` for the parts they contribute.

/// Transforms vertices by the matrix stack's MVP and declares the model, view and
/// projection matrices for the components after it.
class ShaderComponentMVP final : public ShaderComponent {
public:
	explicit ShaderComponentMVP(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	GLint modelMatLocation = -1;
	GLint viewMatLocation = -1;
	GLint projectionMatLocation = -1;
	GLint mvpLocation = -1;
};

/// Multiplies the colour by the first of the drawn mesh's textures (up to five are bound).
/// Binds the mesh's textures on every draw, so the shader sends all its uniforms each time.
class ShaderComponentTexture final : public ShaderComponent {
public:
	/// A threshold of 0 or more discards fragments whose alpha is not above it; -1 keeps all.
	ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	GLint numTexturesLocation = -1;
	GLint textureSamplerLocation = -1;
	int lastNumTextures = 0;
	float alphaDiscardThreshold;

private:
	std::array<GLint, 5> samplerLocations{-1, -1, -1, -1, -1};
};

/// Per-fragment lighting from up to 32 lights of the render options' light list. The
/// lights are sent at most once per frame per shader.
class ShaderComponentDiffuse final : public ShaderComponent {
public:
	explicit ShaderComponentDiffuse(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	/// The light upload.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;

	static constexpr int MAX_LIGHTS = 32;
};

/// Adds an RGB offset to the final colour. The offsets are plain fields; a change reaches
/// the program at the owner's next full uniform refresh.
class ShaderComponentTint final : public ShaderComponent {
public:
	ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	float tintRed;
	float tintGreen;
	float tintBlue;
	GLint tintRedLocation = -1;
	GLint tintGreenLocation = -1;
	GLint tintBlueLocation = -1;
};

/// Scales the final alpha.
class ShaderComponentAlpha final : public ShaderComponent {
public:
	ShaderComponentAlpha(ComponentShaderBase* shader, float alpha);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	float alpha;
	GLint alphaLocation = -1;
};

/// Pulls each draw of a frame a little nearer than the one before, whichever shader it
/// uses, so that flat layers drawn at one depth stack in drawing order.
class ShaderComponentDepthOffset final : public ShaderComponent {
public:
	explicit ShaderComponentDepthOffset(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;

	/// The step each further draw of a frame moves towards the viewer.
	static constexpr float STEP = 0.00001f;
	/// Process-wide: the frame the offset belongs to and the offset of the last draw.
	static std::uint64_t depthOffsetFrame;
	static float currentDepthOffset;
};

/// Draws `textColor` with the glyph texture's red channel as coverage; transparent black
/// when the mesh has no texture.
class ShaderComponentText final : public ShaderComponent {
public:
	explicit ShaderComponentText(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	/// Sends its own uniforms and then all of the owner's, on every draw.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	GLint numTexturesLocation = -1;
	GLint textColorLocation = -1;
	GLint textureSamplerLocation = -1;
	int lastNumTextures = 0;
	glm::vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};
};
