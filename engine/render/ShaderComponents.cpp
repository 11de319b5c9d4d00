/*
 * Implements the engine's shader components. Each one returns fixed or generated GLSL pieces for
 * the owning `ComponentShaderBase` to assemble. Each looks up its uniform locations in the linked
 * program in `load`, sets them back to -1 in `unload`, and sends values in `configureUniforms`.
 * The override of `clean` decides how often that happens: MVP, texture and depth offset send at
 * every draw of a node; tint, alpha and text colour keep a copy of what the program holds and send
 * only when it differs; diffuse lighting goes by the shader's `lightsDirty` and `lightsSent`
 * flags. Texture and text share one texture-binding helper and its `SentTextures` record, while
 * the depth offset keeps process-wide state keyed by the frame counter.
 */
#include "render/ShaderComponents.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderBase.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/Light.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace {

constexpr int maxTextures = ShaderComponentTexture::maxTextures;
using SamplerLocations = ShaderComponentTexture::SamplerLocations;

/// Each element of the sampler array by its own name: an element the compiler dropped has no
/// location, and the location after the last one may belong to another uniform.
SamplerLocations samplerLocationsIn(ComponentShaderBase* shader) {
	SamplerLocations locations{};
	for (int i = 0; i < maxTextures; ++i) {
		// For example, i = 3 looks up "textureSampler[3]". An element missing from the program
		// comes back as -1, which the send helpers skip.
		locations[static_cast<std::size_t>(i)] = shader->uniformLocation("textureSampler[" + std::to_string(i) + "]");
	}
	return locations;
}

/// A location of -1 is a uniform the compiler dropped: nothing to send.
void sendInt(GLint location, int value) {
	if (location != -1) {
		glCheck(glUniform1i(location, value));
	}
}

void sendFloat(GLint location, float value) {
	if (location != -1) {
		glCheck(glUniform1f(location, value));
	}
}

/// Binds the drawn mesh's textures to units 0, 1, 2 ... and points the sampler array at
/// them. For any other node only a program that never had a texture count gets one. The
/// active unit is left on the last texture's, whose sampling the mesh then sets.
void bindMeshTextures(NodeRenderable* node, GLint numTexturesLocation, int& lastNumTextures,
                      const SamplerLocations& samplerLocations, ShaderComponentTexture::SentTextures& sent) {
	// A node that is not a mesh, or the null node of the per-frame pass, has no textures to bind.
	MeshInterface* mesh = node != nullptr ? node->asMesh() : nullptr;
	if (mesh == nullptr) {
		if (!sent.count) {
			// Sends `lastNumTextures`, which is 0 after an `unload` and is otherwise the count of
			// the last mesh drawn with this program.
			sendInt(numTexturesLocation, lastNumTextures);
			sent.count = true;
		}
		return;
	}
	const auto count = static_cast<int>(mesh->textures.size());
	// Resent only when the count changes. For example, a 2-texture mesh after a 3-texture one
	// sends 2, while two 2-texture meshes in a row send it once.
	if (count != lastNumTextures || !sent.count) {
		sendInt(numTexturesLocation, count);
		lastNumTextures = count;
		sent.count = true;
	}
	// Unit i gets texture i. The generated branches test `numTextures` before sampling, so units
	// beyond the count are not read.
	for (int i = 0; i < count; ++i) {
		vesk::bindTexture2D(static_cast<GLuint>(i), mesh->textures[static_cast<std::size_t>(i)]->textureId);
	}
	// A texture past the sampler array is bound but not sampled.
	if (count > 0 && !sent.samplers) {
		// All five elements are pointed at units 0 to 4 once per link, because that mapping never
		// depends on the mesh. A mesh with no textures does not trigger it.
		for (int i = 0; i < maxTextures; ++i) {
			sendInt(samplerLocations[static_cast<std::size_t>(i)], i);
		}
		sent.samplers = true;
	}
}

/// "lights[i].field" for every light and field, built once.
const std::string& lightUniformName(int light, int field) {
	// This order fixes the field indexes used by `ShaderComponentDiffuse::configureUniforms`, from
	// 0 for type to 7 for coneDirection.
	static const char* const fields[] = {"type",        "position", "intensities", "ambientCoefficient",
	                                     "attenuation", "cutoff",   "coneAngle",   "coneDirection"};
	// Built on the first call: 32 lights times 8 fields gives 256 names.
	static const auto names = [] {
		std::vector<std::string> table;
		for (int i = 0; i < ShaderComponentDiffuse::maxLights; ++i) {
			for (const char* f : fields) {
				table.push_back("lights[" + std::to_string(i) + "]." + f);
			}
		}
		return table;
	}();
	// For example, light 2 and field 5 give index 2 * 8 + 5 = 21, which is "lights[2].cutoff".
	return names[static_cast<std::size_t>(light * ShaderComponentDiffuse::lightFields + field)];
}

} // namespace

// ---- MVP

ShaderComponentMVP::ShaderComponentMVP(ComponentShaderBase* shader) : ShaderComponent(shader) {
}

std::string ShaderComponentMVP::getVertexVariablesString() {
	return "#define SHADER_COMPONENT_MVP\n"
	       "uniform mat4 modelMat;\n"
	       "uniform mat4 viewMat;\n"
	       "uniform mat4 projectionMat;\n"
	       "uniform mat4 MVP;\n";
}

std::string ShaderComponentMVP::getFragmentVariablesString() {
	// The same declarations go into the fragment stage, so fragment code such as the diffuse
	// lighting can read `modelMat`.
	return getVertexVariablesString();
}

std::string ShaderComponentMVP::getVertexBodyString() {
	// Only MVP is used here; the other three matrices are declared for code in other components.
	return "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n";
}

void ShaderComponentMVP::load() {
	// Only the first load after construction or `unload` looks up the locations, so a repeated
	// load keeps them.
	if (!loaded) {
		modelMatLocation = uniformLocation("modelMat");
		viewMatLocation = uniformLocation("viewMat");
		projectionMatLocation = uniformLocation("projectionMat");
		mvpLocation = uniformLocation("MVP");
		// A newly linked program holds none of the matrices sent before, so each must be sent
		// again.
		holds.fill(false);
	}
	ShaderComponent::load();
}

void ShaderComponentMVP::unload() {
	holds.fill(false);
	modelMatLocation = -1;
	viewMatLocation = -1;
	projectionMatLocation = -1;
	mvpLocation = -1;
	ShaderComponent::unload();
}

void ShaderComponentMVP::configureUniforms(MatrixStack* matrixStack, RenderOptions*, NodeRenderable*) {
	// Index k pairs a location with its matrix, in the same order as `sent` and `holds`.
	const GLint locations[] = {modelMatLocation, viewMatLocation, projectionMatLocation, mvpLocation};
	const glm::mat4* matrices[] = {&matrixStack->modelMatrix, &matrixStack->viewMatrix, &matrixStack->projectionMatrix,
	                               &matrixStack->getMVP()};
	for (std::size_t k = 0; k < sent.size(); ++k) {
		// Compared bit for bit: the program then holds exactly what a new upload would give it.
		if (locations[k] == -1 || (holds[k] && std::memcmp(&sent[k], matrices[k], sizeof(glm::mat4)) == 0)) {
			// Skipped when the program dropped the uniform or already holds the same bits. For
			// example, consecutive draws under one camera send the view and projection matrices
			// only once.
			continue;
		}
		glCheck(glUniformMatrix4fv(locations[k], 1, GL_FALSE, glm::value_ptr(*matrices[k])));
		// Recorded only after an actual upload, so a dropped location never sets `holds`.
		sent[k] = *matrices[k];
		holds[k] = true;
	}
}

bool ShaderComponentMVP::instanceable() const {
	// A program that reads only MVP gives true. Once some component makes the program read
	// `modelMat`, its location is found and the draws cannot be batched.
	return mvpLocation != -1 && modelMatLocation == -1 && viewMatLocation == -1 && projectionMatLocation == -1;
}

void ShaderComponentMVP::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// Per draw only: the per-frame pass, with its null node, sends no matrices.
	cleanPerDraw(matrixStack, renderOptions, node);
}

// ---- Texture

ShaderComponentTexture::ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold)
    : ShaderComponent(shader), alphaDiscardThreshold(alphaDiscardThreshold) {
}

std::string ShaderComponentTexture::getVertexVariablesString() {
	// The vertex stage gets only the define; the samplers and the count are declared in the
	// fragment stage.
	return "#define SHADER_COMPONENT_TEXTURE\n";
}

std::string ShaderComponentTexture::getFragmentVariablesString() {
	// The array size 5 must equal `maxTextures`, and the name must match the lookups in
	// `samplerLocationsIn`.
	return "#define SHADER_COMPONENT_TEXTURE\n"
	       "uniform sampler2D textureSampler[5];\n"
	       "uniform int numTextures;\n";
}

std::string ShaderComponentTexture::getFragmentBodyString() {
	std::ostringstream text;
	// `modFrag` and `fragUV` are not declared by this component. For a mesh with no textures the
	// whole block is skipped and `modFrag` stays as it was.
	text << "if(numTextures > 0){\n"
	        "vec4 textureRes;\n"
	        "\tif (numTextures > 0){\n"
	        "\t\ttextureRes = vec4(texture(textureSampler[0], fragUV).rgba);\n"
	        "\t}\n";
	for (int i = 1; i < maxTextures; ++i) {
		text << "\tif (numTextures > " << i << "){\n"
		     << "\t\ttextureRes = mix(textureRes, texture(textureSampler[" << i << "], fragUV).rgba, 0);\n"
		     << "\t}\n";
	}
	text << "modFrag *= textureRes;\n"
	        "}\n";
	// For example, threshold 0.5 writes "if(modFrag.a <= 0.5){discard;}", while a negative
	// threshold writes no test.
	if (alphaDiscardThreshold >= 0.0f) {
		// The test sits after the texture block, so it also applies to meshes without textures,
		// using `modFrag`'s alpha as it stands.
		text << "if(modFrag.a <= " << alphaDiscardThreshold << "){discard;}\n";
	}
	return text.str();
}

std::string ShaderComponentTexture::getOutColorMod() {
	return "outColor *= modFrag;\n";
}

void ShaderComponentTexture::load() {
	if (!loaded) {
		numTexturesLocation = uniformLocation("numTextures");
		samplerLocations = samplerLocationsIn(shader);
		// A newly linked program holds neither a count nor sampler bindings, so both must be sent
		// again.
		sentTextures = {};
	}
	ShaderComponent::load();
}

void ShaderComponentTexture::unload() {
	numTexturesLocation = -1;
	samplerLocations.fill(-1);
	// Reset to 0, so after a reload a draw without a mesh sends a count of 0.
	lastNumTextures = 0;
	sentTextures = {};
	ShaderComponent::unload();
}

void ShaderComponentTexture::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
	// Unlike `clean`, this also runs the helper for a null node, which sends the count once per
	// link.
	bindMeshTextures(node, numTexturesLocation, lastNumTextures, samplerLocations, sentTextures);
}

void ShaderComponentTexture::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	cleanPerDraw(matrixStack, renderOptions, node);
}

// ---- Diffuse

ShaderComponentDiffuse::ShaderComponentDiffuse(ComponentShaderBase* shader) : ShaderComponent(shader) {
}

std::string ShaderComponentDiffuse::getVertexVariablesString() {
	return "#define SHADER_COMPONENT_DIFFUSE\n";
}

std::string ShaderComponentDiffuse::getFragmentVariablesString() {
	// The SHADER_COMPONENT_LIGHT guard lets another lighting component emit the same struct and
	// uniforms in one program without redeclaring them. The size 32 must equal `maxLights`, and
	// the field names must match `lightUniformName`.
	return "#define SHADER_COMPONENT_DIFFUSE\n"
	       "#ifndef SHADER_COMPONENT_LIGHT\n"
	       "#define SHADER_COMPONENT_LIGHT\n"
	       "struct Light{\n"
	       "\tint type;\n"
	       "\tvec3 position;\n"
	       "\tvec3 intensities;\n"
	       "\tfloat ambientCoefficient;\n"
	       "\tfloat attenuation;\n"
	       "\tfloat cutoff;\n"
	       "\tfloat coneAngle;\n"
	       "\tvec3  coneDirection;\n"
	       "};\n"
	       "uniform Light lights[32];\n"
	       "uniform int numLights;\n"
	       "#endif\n";
}

// Compiled out when SHADER_COMPONENT_BLINN or SHADER_COMPONENT_PHONG is defined. Type 1 is
// directional; any other type is a point light with a cone test. With cutoff > 0, attenuation is
// (a * (1 - d / cutoff))^2: for a = 1, d = 5 and cutoff = 10 that gives 0.25. Otherwise it is 1 /
// (1 + a * d^2): for a = 0.1 and d = 3 that gives about 0.53. A light whose angle to the fragment
// exceeds coneAngle contributes only its ambient part. Each light's ambient plus attenuated
// diffuse is gamma-raised by 0.4545454 and then summed.
std::string ShaderComponentDiffuse::getFragmentBodyString() {
	// The point-light block's closing brace has no line end of its own.
	return "#ifndef SHADER_COMPONENT_BLINN\n"
	       "#ifndef SHADER_COMPONENT_PHONG\n"
	       "mat3 normalMatrix = transpose(inverse(mat3(modelMat)));\n"
	       "vec3 normal = normalize(normalMatrix * fragNormal);\n"
	       "vec3 fragWorldPosition = vec3(modelMat * vec4(fragVert, 1));\n"
	       "vec3 outDiffuse = vec3(0);\n"
	       "float attenuation = 1.0;\n"
	       "vec3 surfaceToLight = vec3(0);\n"
	       "for(int i = 0; i < numLights; ++i){\n"
	       "if(lights[i].type == 1){\n"
	       "\t//DIRECTIONAL\n"
	       "\tsurfaceToLight = normalize(lights[i].position);\n"
	       "\tattenuation = lights[i].attenuation;\n"
	       "} else {\n"
	       "\t//POINT\n"
	       "\tsurfaceToLight = normalize(lights[i].position - fragWorldPosition);\n"
	       "\t//attenuation\n"
	       "\tfloat distanceToLight = length(lights[i].position - fragWorldPosition);\n"
	       "\tif(lights[i].cutoff > 0){\n"
	       "\t\tdistanceToLight = min(distanceToLight, lights[i].cutoff);\n"
	       "\t\tattenuation = 1.0 - distanceToLight / lights[i].cutoff;\n"
	       "\t\tattenuation = pow(lights[i].attenuation * attenuation, 2);\n"
	       "\t}else{\n"
	       "\t\tattenuation = 1.0 / (1.0 + lights[i].attenuation * pow(distanceToLight, 2));\n"
	       "\t}\n"
	       "\t\t//SPOTLIGHT\n"
	       "\t\tfloat lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, normalize(lights[i].coneDirection))));\n"
	       "\t\tif(lightToSurfaceAngle > lights[i].coneAngle){\n"
	       "\t\t\tattenuation = 0.0;\n"
	       "\t\t}\n"
	       "}"
	       "vec3 ambient = vec3(lights[i].ambientCoefficient) * lights[i].intensities;\n"
	       "//diffuse\n"
	       "float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));\n"
	       "vec3 diffuse = diffuseCoefficient * modFrag.rgb * lights[i].intensities;\n"
	       "//linear color (color before gamma correction)\n"
	       "vec3 linearColor = ambient + (attenuation * (diffuse));\n"
	       "//final color (after gamma correction)\n"
	       "vec3 gamma = vec3(0.4545454);\n"
	       "vec3 gammaColor = pow(linearColor, gamma);\n"
	       "outDiffuse += gammaColor;\n"
	       "}\n"
	       "#endif\n"
	       "#endif\n";
}

std::string ShaderComponentDiffuse::getOutColorMod() {
	// Shares the body's guards, so `outDiffuse` is only read where the body declared it.
	return "#ifndef SHADER_COMPONENT_BLINN\n"
	       "#ifndef SHADER_COMPONENT_PHONG\n"
	       "outColor *= vec4(outDiffuse, 1);\n"
	       "#endif\n"
	       "#endif\n";
}

void ShaderComponentDiffuse::load() {
	// That is 32 * 8 = 256 lookups per link; a light or field the program dropped gets -1.
	if (!loaded) {
		for (int i = 0; i < maxLights; ++i) {
			for (int field = 0; field < lightFields; ++field) {
				lightLocations[static_cast<std::size_t>(i)][static_cast<std::size_t>(field)] =
				    uniformLocation(lightUniformName(i, field));
			}
		}
	}
	ShaderComponent::load();
}

void ShaderComponentDiffuse::unload() {
	for (auto& light : lightLocations) {
		light.fill(-1);
	}
	ShaderComponent::unload();
}

void ShaderComponentDiffuse::configureUniforms(MatrixStack*, RenderOptions* renderOptions, NodeRenderable*) {
	// A pass without a light list (the frame loop's refresh of every shader) leaves the flag
	// raised, so the scene's own draw after it still sends the lights.
	if (!shader->lightsDirty || renderOptions->lights == nullptr) {
		return;
	}
	// Only the first 32 lights are used; any lights after them are ignored.
	const std::vector<Light*>& lights = *renderOptions->lights;
	const auto count = static_cast<int>(lights.size());
	// The generated loop runs numLights times over a 32-element array: never send more.
	const int sent = std::min(count, maxLights);
	// `numLights` uses the location the shader itself holds, not one looked up by this component.
	sendInt(shader->numLightsLocation, sent);
	if (count > maxLights) {
		Log::warn("Number of lights surpasses the max allowed number of lights");
	}
	for (int i = 0; i < sent; ++i) {
		const Light& light = *lights[static_cast<std::size_t>(i)];
		// Until `lightsSent` is set, every light is sent; after that, only a light with
		// `lightDirty` set is sent. For example, with 3 lights of which one moved, one light is
		// uploaded.
		if (!light.lightDirty && shader->lightsSent) {
			continue;
		}
		const std::array<GLint, lightFields>& location = lightLocations[static_cast<std::size_t>(i)];
		// These indexes follow the field order of `lightUniformName`, so 6 is coneAngle and 7 is
		// coneDirection.
		glCheck(glUniform1i(location[0], light.type));
		glCheck(glUniform3f(location[1], light.position.x, light.position.y, light.position.z));
		glCheck(glUniform3f(location[2], light.intensities.x, light.intensities.y, light.intensities.z));
		glCheck(glUniform1f(location[3], light.ambientCoefficient));
		glCheck(glUniform1f(location[4], light.attenuation));
		glCheck(glUniform1f(location[5], light.cutoff));
		glCheck(glUniform3f(location[7], light.coneDirection.x, light.coneDirection.y, light.coneDirection.z));
		glCheck(glUniform1f(location[6], light.coneAngle));
	}
	// Set after the loop, so later draws skip the upload until `lightsDirty` is raised again.
	shader->lightsSent = true;
	shader->lightsDirty = false;
}

void ShaderComponentDiffuse::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// Runs regardless of `dirty`; the shader's flags inside `configureUniforms` decide what is
	// sent.
	configureUniforms(matrixStack, renderOptions, node);
}

// ---- Tint

ShaderComponentTint::ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue)
    : ShaderComponent(shader), tintRed(red), tintGreen(green), tintBlue(blue) {
}

std::string ShaderComponentTint::getVertexVariablesString() {
	return "#define SHADER_COMPONENT_TINT\n";
}

std::string ShaderComponentTint::getFragmentVariablesString() {
	return "#define SHADER_COMPONENT_TINT\n"
	       "uniform float tintRed;\n"
	       "uniform float tintGreen;\n"
	       "uniform float tintBlue;\n";
}

std::string ShaderComponentTint::getOutColorMod() {
	// Added to the colour as it stands at this point. For example, a tint of (0.2, 0, 0) raises
	// red by 0.2.
	return "// modify rgb\n"
	       "outColor.r += tintRed;\n"
	       "outColor.g += tintGreen;\n"
	       "outColor.b += tintBlue;\n";
}

void ShaderComponentTint::load() {
	if (!loaded) {
		tintRedLocation = uniformLocation("tintRed");
		tintGreenLocation = uniformLocation("tintGreen");
		tintBlueLocation = uniformLocation("tintBlue");
		// A new link holds no tint, so the next `clean` sends it even while `dirty` is clear.
		holds = false;
	}
	ShaderComponent::load();
}

void ShaderComponentTint::unload() {
	tintRedLocation = -1;
	tintGreenLocation = -1;
	tintBlueLocation = -1;
	holds = false;
	ShaderComponent::unload();
}

void ShaderComponentTint::setTint(float red, float green, float blue) {
	// Setting the same values leaves `dirty` alone, so no upload follows.
	if (red != tintRed || green != tintGreen || blue != tintBlue) {
		tintRed = red;
		tintGreen = green;
		tintBlue = blue;
		dirty = true;
	}
}

void ShaderComponentTint::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	sendFloat(tintRedLocation, tintRed);
	sendFloat(tintGreenLocation, tintGreen);
	sendFloat(tintBlueLocation, tintBlue);
	// Recorded even when a location is -1, so a dropped uniform does not cause a send at every
	// draw.
	sent = {tintRed, tintGreen, tintBlue};
	holds = true;
}

void ShaderComponentTint::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// The fields are public: a value written without the setter is found here.
	if (dirty || !holds || sent != std::array<float, 3>{tintRed, tintGreen, tintBlue}) {
		// For example, writing `tintRed = 0.3` directly makes `sent[0]` differ, so all three
		// values go out.
		configureUniforms(matrixStack, renderOptions, node);
		dirty = false;
	}
}

// ---- Alpha

ShaderComponentAlpha::ShaderComponentAlpha(ComponentShaderBase* shader, float alpha)
    : ShaderComponent(shader), alpha(alpha) {
}

std::string ShaderComponentAlpha::getVertexVariablesString() {
	return "#define SHADER_COMPONENT_ALPHA\n";
}

std::string ShaderComponentAlpha::getFragmentVariablesString() {
	return "#define SHADER_COMPONENT_ALPHA\n"
	       "uniform float alpha;\n";
}

std::string ShaderComponentAlpha::getOutColorMod() {
	// Only the alpha channel is scaled: an alpha of 0.5 halves `outColor.w`.
	return "// multiply alpha\n"
	       "outColor.w *= alpha;\n";
}

void ShaderComponentAlpha::load() {
	if (!loaded) {
		alphaLocation = uniformLocation("alpha");
		// A new link holds no alpha, so the next `clean` sends it.
		holds = false;
	}
	ShaderComponent::load();
}

void ShaderComponentAlpha::unload() {
	alphaLocation = -1;
	holds = false;
	ShaderComponent::unload();
}

void ShaderComponentAlpha::setAlpha(float value) {
	// An equal value leaves `dirty` alone, so no upload follows.
	if (value != alpha) {
		alpha = value;
		dirty = true;
	}
}

void ShaderComponentAlpha::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	sendFloat(alphaLocation, alpha);
	// Recorded even when the location is -1, so `clean` does not retry at every draw.
	sent = alpha;
	holds = true;
}

void ShaderComponentAlpha::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// The field is public: a value written without the setter is found here.
	if (dirty || !holds || sent != alpha) {
		configureUniforms(matrixStack, renderOptions, node);
		dirty = false;
	}
}

// ---- Depth offset

std::uint64_t ShaderComponentDepthOffset::depthOffsetFrame = 0;
float ShaderComponentDepthOffset::currentDepthOffset = 0.0f;

ShaderComponentDepthOffset::ShaderComponentDepthOffset(ComponentShaderBase* shader) : ShaderComponent(shader) {
}

std::string ShaderComponentDepthOffset::getFragmentVariablesString() {
	return "#define SHADER_COMPONENT_DEPTH_OFFSET\n"
	       "uniform float depthOffset;\n";
}

std::string ShaderComponentDepthOffset::getOutColorMod() {
	// Written for every fragment. For example, an offset of -0.00002 lowers the fragment's window
	// depth by 0.00002.
	return "gl_FragDepth = gl_FragCoord.z + depthOffset;\n";
}

void ShaderComponentDepthOffset::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	// The first call in a new frame starts again at 0, and each later call in that frame, from any
	// shader, steps by `offsetStep`. For example, the third draw of a frame sends -0.00002.
	if (vesk::step.cycles == depthOffsetFrame) {
		currentDepthOffset -= offsetStep;
	} else {
		depthOffsetFrame = vesk::step.cycles;
		currentDepthOffset = 0.0f;
	}
	// The counter has already advanced even when this program lacks the uniform, so the draw still
	// takes its place in the order.
	sendFloat(depthOffsetLocation, currentDepthOffset);
}

void ShaderComponentDepthOffset::clean(MatrixStack* matrixStack, RenderOptions* renderOptions, NodeRenderable* node) {
	// Per draw only, so the per-frame pass with its null node does not advance the offset.
	cleanPerDraw(matrixStack, renderOptions, node);
}

void ShaderComponentDepthOffset::load() {
	if (!loaded) {
		// No copy of the sent value is kept, because the value changes at every draw.
		depthOffsetLocation = uniformLocation("depthOffset");
	}
	ShaderComponent::load();
}

void ShaderComponentDepthOffset::unload() {
	depthOffsetLocation = -1;
	ShaderComponent::unload();
}

// ---- Text

ShaderComponentText::ShaderComponentText(ComponentShaderBase* shader) : ShaderComponent(shader) {
}

std::string ShaderComponentText::getVertexVariablesString() {
	return "#define SHADER_COMPONENT_TEXT\n";
}

std::string ShaderComponentText::getFragmentVariablesString() {
	// Declares the samplers and count only when the texture component's pieces have not done so
	// already, so both components can sit in one program.
	return "#define SHADER_COMPONENT_TEXT\n"
	       "#ifndef SHADER_COMPONENT_TEXTURE\n"
	       "uniform sampler2D textureSampler[5];\n"
	       "uniform int numTextures;\n"
	       "#endif\n"
	       "uniform vec4 textColor;\n";
}

std::string ShaderComponentText::getFragmentBodyString() {
	// For example, a glyph texel with red 0.5 and a textColor alpha of 1 gives textColor.rgb at
	// alpha 0.5.
	return "vec4 textModFrag = vec4(0, 0, 0, 0);\n"
	       "if(numTextures > 0){\n"
	       "textModFrag = vec4(textColor.rgb, texture(textureSampler[0], fragUV).r * textColor.a);\n"
	       "}\n";
}

std::string ShaderComponentText::getOutColorMod() {
	return "outColor *= textModFrag;\n";
}

void ShaderComponentText::load() {
	if (!loaded) {
		// The same `numTextures` name as the texture component, so in a shared program both record
		// the same location.
		numTexturesLocation = uniformLocation("numTextures");
		textColorLocation = uniformLocation("textColor");
		samplerLocations = samplerLocationsIn(shader);
		sentTextures = {};
		holdsColor = false;
	}
	ShaderComponent::load();
}

void ShaderComponentText::unload() {
	numTexturesLocation = -1;
	textColorLocation = -1;
	samplerLocations.fill(-1);
	lastNumTextures = 0;
	sentTextures = {};
	holdsColor = false;
	ShaderComponent::unload();
}

void ShaderComponentText::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
	// Sends the texture binding and the colour every time, regardless of `dirty`.
	bindMeshTextures(node, numTexturesLocation, lastNumTextures, samplerLocations, sentTextures);
	sendTextColor();
}

void ShaderComponentText::clean(MatrixStack*, RenderOptions*, NodeRenderable* node) {
	// The per-frame pass, with its null node, binds nothing but can still send the colour.
	if (node != nullptr) {
		bindMeshTextures(node, numTexturesLocation, lastNumTextures, samplerLocations, sentTextures);
	}
	// The colour is a public field: a value written directly is found here.
	if (dirty || !holdsColor || sentColor != textColor) {
		sendTextColor();
		dirty = false;
	}
}

void ShaderComponentText::sendTextColor() {
	if (textColorLocation != -1) {
		glCheck(glUniform4f(textColorLocation, textColor.r, textColor.g, textColor.b, textColor.a));
	}
	// Recorded even when the program dropped `textColor`, so `clean` does not retry at every draw.
	sentColor = textColor;
	holdsColor = true;
}
