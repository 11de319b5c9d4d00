#pragma once

#include "render/ShaderComponent.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

/// The shader components of the engine. Each is owned by the `ComponentShaderBase` given
/// to its constructor; see `ShaderComponent` for the parts they contribute and
/// `ComponentShaderBase` for when their uniforms are sent.

/// Transforms vertices by the matrix stack's MVP and declares the model, view and
/// projection matrices for the components after it. The matrices belong to the mesh being
/// drawn, so they are sent at every draw.
class ShaderComponentMVP final : public ShaderComponent {
public:
	explicit ShaderComponentMVP(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;
	/// While the program reads no matrix but the MVP.
	bool instanceable() const override;

	GLint modelMatLocation = -1;
	GLint viewMatLocation = -1;
	GLint projectionMatLocation = -1;
	GLint mvpLocation = -1;

private:
	/// The matrices the program holds, in the order of the locations above; a matrix is sent
	/// only when it differs. Forgotten when the program is linked again.
	std::array<glm::mat4, 4> sent{};
	std::array<bool, 4> holds{};
};

/// Multiplies the colour by the first of the drawn mesh's textures (up to five are bound).
/// Every mesh brings its own textures, so they are bound at every draw.
class ShaderComponentTexture final : public ShaderComponent {
public:
	/// A threshold of 0 or more discards fragments whose alpha is not above it; -1 keeps all.
	ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;
	bool instanceable() const override { return true; }

	GLint numTexturesLocation = -1;
	/// The texture count the program holds.
	int lastNumTextures = 0;
	float alphaDiscardThreshold;

	static constexpr int maxTextures = 5;
	/// Locations of the elements of the sampler array, one by one.
	using SamplerLocations = std::array<GLint, maxTextures>;

	/// What a texture-binding component has sent to its program since it was linked.
	struct SentTextures {
		/// The texture count, at the latest with the first draw.
		bool count = false;
		/// Element i of the sampler array reads unit i, which never changes after.
		bool samplers = false;
	};

private:
	SamplerLocations samplerLocations{-1, -1, -1, -1, -1};
	SentTextures sentTextures;
};

/// Per-fragment lighting from up to 32 lights of the render options' light list. The
/// lights are sent at most once per frame per shader.
class ShaderComponentDiffuse final : public ShaderComponent {
public:
	explicit ShaderComponentDiffuse(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	/// The light upload.
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	/// The light upload, which decides for itself whether the frame's lights are still due.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	static constexpr int maxLights = 32;
	/// The fields of a light in the program, in the order of `lightLocations`.
	static constexpr int lightFields = 8;

private:
	/// Each light's field locations: type, position, intensities, ambientCoefficient,
	/// attenuation, cutoff, coneAngle, coneDirection.
	std::array<std::array<GLint, lightFields>, maxLights> lightLocations{};
};

/// Adds an RGB offset to the final colour.
class ShaderComponentTint final : public ShaderComponent {
public:
	ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	/// Sends the tint when the program holds another one.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	/// A change reaches the program at the next draw.
	void setTint(float red, float green, float blue);

	/// Written directly or through `setTint`, a change reaches the program at the next draw.
	float tintRed;
	float tintGreen;
	float tintBlue;
	GLint tintRedLocation = -1;
	GLint tintGreenLocation = -1;
	GLint tintBlueLocation = -1;

private:
	/// What the program holds, while `holds`.
	std::array<float, 3> sent{};
	bool holds = false;
};

/// Scales the final alpha.
class ShaderComponentAlpha final : public ShaderComponent {
public:
	ShaderComponentAlpha(ComponentShaderBase* shader, float alpha);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	/// Sends the alpha when the program holds another one.
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	/// A change reaches the program at the next draw.
	void setAlpha(float value);

	/// Written directly or through `setAlpha`, a change reaches the program at the next draw.
	float alpha;
	GLint alphaLocation = -1;

private:
	float sent = 0.0f;
	bool holds = false;
};

/// Pulls each draw of a frame a little nearer than the one before, whichever shader it
/// uses, so that flat layers drawn at one depth stack in drawing order. The offset belongs to
/// the draw, so it is sent at every draw.
class ShaderComponentDepthOffset final : public ShaderComponent {
public:
	explicit ShaderComponentDepthOffset(ComponentShaderBase* shader);

	std::string getFragmentVariablesString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	GLint depthOffsetLocation = -1;

	/// The step each further draw of a frame moves towards the viewer.
	static constexpr float offsetStep = 0.00001f;
	/// Process-wide: the frame the offset belongs to and the offset of the last draw.
	static std::uint64_t depthOffsetFrame;
	static float currentDepthOffset;
};

/// Draws `textColor` with the glyph texture's red channel as coverage; transparent black
/// when the mesh has no texture. The glyph textures are bound at every draw; the colour is
/// sent when the program holds another one, so writing the field is enough.
class ShaderComponentText final : public ShaderComponent {
public:
	explicit ShaderComponentText(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;
	void configureUniforms(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) override;
	void load() override;
	void unload() override;

	GLint numTexturesLocation = -1;
	GLint textColorLocation = -1;
	/// The texture count the program holds.
	int lastNumTextures = 0;
	glm::vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};

private:
	void sendTextColor();

	/// What the program holds, while `holdsColor`.
	glm::vec4 sentColor{0.0f};
	bool holdsColor = false;

	ShaderComponentTexture::SamplerLocations samplerLocations{-1, -1, -1, -1, -1};
	ShaderComponentTexture::SentTextures sentTextures;
};
