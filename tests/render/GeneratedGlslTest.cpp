/*
 * Tests that ComponentShaderBase builds GLSL vertex and fragment sources from its components, in
 * the order they were added. Each expected source is compared byte for byte, so any change to a
 * component's text must be matched here. The skeleton strings below hold the fixed text every
 * build starts with, and the tests join them with each component's lines. One test also checks
 * what compileShader keeps: the flags it sets and the sources it stores.
 */
#include "render/ComponentShaderBase.h"
#include "render/ShaderComponents.h"

#include <gtest/gtest.h>

#include <string>

// Generating the GLSL needs no GL context; only loading does.

namespace {

// The full vertex source for MVP, Diffuse and Texture added in that order. Each component's
// declarations follow the skeleton's inputs and outputs in the order added. Diffuse and Texture
// give the vertex stage only their define lines, and MVP's gl_Position line closes main.
const std::string sceneVertex = R"GLSL(#version 150
in vec3 aVertexPosition;
in vec3 aVertexNormals;
in vec4 aVertexColor;
in vec2 aVertexUVs;
out vec3 fragVert;
out vec3 fragNormal;
out vec4 fragColor;
out vec2 fragUV;
#define SHADER_COMPONENT_MVP
uniform mat4 modelMat;
uniform mat4 viewMat;
uniform mat4 projectionMat;
uniform mat4 MVP;
#define SHADER_COMPONENT_DIFFUSE
#define SHADER_COMPONENT_TEXTURE
void main(){
	fragVert= aVertexPosition;
	fragNormal = aVertexNormals;
	fragColor= aVertexColor;
	fragUV = aVertexUVs;
	gl_Position = MVP * vec4(aVertexPosition, 1.0);
})GLSL";

// The matching fragment source. The Light struct and uniforms sit inside an ifndef on
// SHADER_COMPONENT_LIGHT, so a second lighting component would not declare them twice. The diffuse
// loop and its colour step are skipped by the preprocessor when a BLINN or PHONG define is
// present. A light with type 1 uses its position as a direction and its attenuation field as the
// factor. Other types take the distance and cone path. The colour steps run after outColor =
// vec4(1) in component order: diffuse first, then modFrag.
const std::string sceneFragment = R"GLSL(#version 150
in vec3 fragVert;
in vec3 fragNormal;
in vec4 fragColor;
in vec2 fragUV;
out vec4 outColor;
#define SHADER_COMPONENT_MVP
uniform mat4 modelMat;
uniform mat4 viewMat;
uniform mat4 projectionMat;
uniform mat4 MVP;
#define SHADER_COMPONENT_DIFFUSE
#ifndef SHADER_COMPONENT_LIGHT
#define SHADER_COMPONENT_LIGHT
struct Light{
	int type;
	vec3 position;
	vec3 intensities;
	float ambientCoefficient;
	float attenuation;
	float cutoff;
	float coneAngle;
	vec3  coneDirection;
};
uniform Light lights[32];
uniform int numLights;
#endif
#define SHADER_COMPONENT_TEXTURE
uniform sampler2D textureSampler[5];
uniform int numTextures;
void main(){
vec4 modFrag = fragColor;
#ifndef SHADER_COMPONENT_BLINN
#ifndef SHADER_COMPONENT_PHONG
mat3 normalMatrix = transpose(inverse(mat3(modelMat)));
vec3 normal = normalize(normalMatrix * fragNormal);
vec3 fragWorldPosition = vec3(modelMat * vec4(fragVert, 1));
vec3 outDiffuse = vec3(0);
float attenuation = 1.0;
vec3 surfaceToLight = vec3(0);
for(int i = 0; i < numLights; ++i){
if(lights[i].type == 1){
	//DIRECTIONAL
	surfaceToLight = normalize(lights[i].position);
	attenuation = lights[i].attenuation;
} else {
	//POINT
	surfaceToLight = normalize(lights[i].position - fragWorldPosition);
	//attenuation
	float distanceToLight = length(lights[i].position - fragWorldPosition);
	if(lights[i].cutoff > 0){
		distanceToLight = min(distanceToLight, lights[i].cutoff);
		attenuation = 1.0 - distanceToLight / lights[i].cutoff;
		attenuation = pow(lights[i].attenuation * attenuation, 2);
	}else{
		attenuation = 1.0 / (1.0 + lights[i].attenuation * pow(distanceToLight, 2));
	}
		//SPOTLIGHT
		float lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, normalize(lights[i].coneDirection))));
		if(lightToSurfaceAngle > lights[i].coneAngle){
			attenuation = 0.0;
		}
}vec3 ambient = vec3(lights[i].ambientCoefficient) * lights[i].intensities;
//diffuse
float diffuseCoefficient = max(0.0, dot(normal, surfaceToLight));
vec3 diffuse = diffuseCoefficient * modFrag.rgb * lights[i].intensities;
//linear color (color before gamma correction)
vec3 linearColor = ambient + (attenuation * (diffuse));
//final color (after gamma correction)
vec3 gamma = vec3(0.4545454);
vec3 gammaColor = pow(linearColor, gamma);
outDiffuse += gammaColor;
}
#endif
#endif
if(numTextures > 0){
vec4 textureRes;
	if (numTextures > 0){
		textureRes = vec4(texture(textureSampler[0], fragUV).rgba);
	}
	if (numTextures > 1){
		textureRes = mix(textureRes, texture(textureSampler[1], fragUV).rgba, 0);
	}
	if (numTextures > 2){
		textureRes = mix(textureRes, texture(textureSampler[2], fragUV).rgba, 0);
	}
	if (numTextures > 3){
		textureRes = mix(textureRes, texture(textureSampler[3], fragUV).rgba, 0);
	}
	if (numTextures > 4){
		textureRes = mix(textureRes, texture(textureSampler[4], fragUV).rgba, 0);
	}
modFrag *= textureRes;
}
outColor = vec4(1);
#ifndef SHADER_COMPONENT_BLINN
#ifndef SHADER_COMPONENT_PHONG
outColor *= vec4(outDiffuse, 1);
#endif
#endif
outColor *= modFrag;
})GLSL";

// Text, MVP and DepthOffset in that order. Text declares the samplers only when no texture
// component has defined them. Its colour keeps textColor's rgb and takes alpha from the first
// texture's red channel times textColor.a. With no textures the colour is fully transparent black.
// DepthOffset shifts gl_FragDepth by a uniform.
const std::string textFragment = R"GLSL(#version 150
in vec3 fragVert;
in vec3 fragNormal;
in vec4 fragColor;
in vec2 fragUV;
out vec4 outColor;
#define SHADER_COMPONENT_TEXT
#ifndef SHADER_COMPONENT_TEXTURE
uniform sampler2D textureSampler[5];
uniform int numTextures;
#endif
uniform vec4 textColor;
#define SHADER_COMPONENT_MVP
uniform mat4 modelMat;
uniform mat4 viewMat;
uniform mat4 projectionMat;
uniform mat4 MVP;
#define SHADER_COMPONENT_DEPTH_OFFSET
uniform float depthOffset;
void main(){
vec4 modFrag = fragColor;
vec4 textModFrag = vec4(0, 0, 0, 0);
if(numTextures > 0){
textModFrag = vec4(textColor.rgb, texture(textureSampler[0], fragUV).r * textColor.a);
}
outColor = vec4(1);
outColor *= textModFrag;
gl_FragDepth = gl_FragCoord.z + depthOffset;
})GLSL";

// The fixed start of every vertex source, before any component's declarations.
const std::string skeletonVertexHead = "#version 150\n"
                                       "in vec3 aVertexPosition;\n"
                                       "in vec3 aVertexNormals;\n"
                                       "in vec4 aVertexColor;\n"
                                       "in vec2 aVertexUVs;\n"
                                       "out vec3 fragVert;\n"
                                       "out vec3 fragNormal;\n"
                                       "out vec4 fragColor;\n"
                                       "out vec2 fragUV;\n";
// The opening of the vertex main, which passes each attribute through unchanged. Component body
// lines and the closing brace are appended after it.
const std::string skeletonVertexMain = "void main(){\n"
                                       "\tfragVert= aVertexPosition;\n"
                                       "\tfragNormal = aVertexNormals;\n"
                                       "\tfragColor= aVertexColor;\n"
                                       "\tfragUV = aVertexUVs;\n";
// MVP's declarations, the same text in both stages.
const std::string mvpDeclarations = "#define SHADER_COMPONENT_MVP\n"
                                    "uniform mat4 modelMat;\n"
                                    "uniform mat4 viewMat;\n"
                                    "uniform mat4 projectionMat;\n"
                                    "uniform mat4 MVP;\n";

} // namespace

TEST(GeneratedGlsl, TheSceneShaderIsGeneratedExactly) {
	ComponentShaderBase shader;
	shader.addComponent(new ShaderComponentMVP(&shader));
	shader.addComponent(new ShaderComponentDiffuse(&shader));
	shader.addComponent(new ShaderComponentTexture(&shader, -1.0f));
	// Building needs no compile step. Both strings come straight from the components.
	EXPECT_EQ(shader.buildVertexShader(), sceneVertex);
	EXPECT_EQ(shader.buildFragmentShader(), sceneFragment);

	// compileShader sets isCompiled, leaves isDirty raised, and keeps the built sources it used.
	// It adds no geometry stage for these components.
	EXPECT_FALSE(shader.isCompiled);
	shader.compileShader();
	EXPECT_TRUE(shader.isCompiled);
	EXPECT_TRUE(shader.isDirty);
	EXPECT_EQ(shader.vertSource, sceneVertex);
	EXPECT_EQ(shader.fragSource, sceneFragment);
	EXPECT_FALSE(shader.hasGeometryShader);
}

TEST(GeneratedGlsl, TheTextShaderIsGeneratedExactly) {
	ComponentShaderBase shader;
	shader.addComponent(new ShaderComponentText(&shader));
	shader.addComponent(new ShaderComponentMVP(&shader));
	shader.addComponent(new ShaderComponentDepthOffset(&shader));
	// Text's define comes before MVP's declarations because Text was added first. DepthOffset adds
	// nothing to the vertex stage, and only MVP adds the gl_Position line.
	EXPECT_EQ(shader.buildVertexShader(), skeletonVertexHead + "#define SHADER_COMPONENT_TEXT\n" + mvpDeclarations +
	                                          skeletonVertexMain +
	                                          "\tgl_Position = MVP * vec4(aVertexPosition, 1.0);\n}");
	EXPECT_EQ(shader.buildFragmentShader(), textFragment);
}

TEST(GeneratedGlsl, WithoutComponentsOnlyTheSkeletonIsLeft) {
	ComponentShaderBase shader;
	// With no components, the vertex main has no gl_Position line. The fragment main only starts
	// modFrag and sets outColor to vec4(1).
	EXPECT_EQ(shader.buildVertexShader(), skeletonVertexHead + skeletonVertexMain + "}");
	EXPECT_EQ(shader.buildFragmentShader(), "#version 150\n"
	                                        "in vec3 fragVert;\n"
	                                        "in vec3 fragNormal;\n"
	                                        "in vec4 fragColor;\n"
	                                        "in vec2 fragUV;\n"
	                                        "out vec4 outColor;\n"
	                                        "void main(){\n"
	                                        "vec4 modFrag = fragColor;\n"
	                                        "outColor = vec4(1);\n"
	                                        "}");
}

// The same three components as the scene shader, with Texture moved ahead of Diffuse.
TEST(GeneratedGlsl, ComponentOrderDecidesTheTextAndTheOrderOfTheColourSteps) {
	ComponentShaderBase textureFirst;
	textureFirst.addComponent(new ShaderComponentMVP(&textureFirst));
	textureFirst.addComponent(new ShaderComponentTexture(&textureFirst, -1.0f));
	textureFirst.addComponent(new ShaderComponentDiffuse(&textureFirst));
	const std::string fragment = textureFirst.buildFragmentShader();
	EXPECT_NE(fragment, sceneFragment);

	// The texture now modifies modFrag before the lighting reads it, and its colour step
	// comes before the diffuse one.
	const auto texturing = fragment.find("modFrag *= textureRes;");
	// Each find gives the offset of a piece in the generated text, so the comparisons below check
	// the order of the pieces. Only the first two are asserted to exist.
	const auto lighting = fragment.find("vec3 diffuse = diffuseCoefficient * modFrag.rgb");
	const auto textureStep = fragment.find("outColor *= modFrag;");
	const auto diffuseStep = fragment.find("outColor *= vec4(outDiffuse, 1);");
	ASSERT_NE(texturing, std::string::npos);
	ASSERT_NE(lighting, std::string::npos);
	EXPECT_LT(texturing, lighting);
	EXPECT_LT(textureStep, diffuseStep);
	// Declarations follow the same order as the body steps.
	EXPECT_LT(fragment.find("#define SHADER_COMPONENT_TEXTURE"), fragment.find("#define SHADER_COMPONENT_DIFFUSE"));
	// The same pieces, only reordered.
	EXPECT_EQ(fragment.size(), sceneFragment.size());
}

// Tint and Alpha each add a define to the vertex stage, but DepthOffset does not. The values 0.1,
// 0.2, 0.3 and 0.5 never appear in the text, because they reach the program as uniforms. In the
// fragment stage the steps follow the add order: tint adds to rgb, alpha multiplies w, then the
// depth offset is written.
TEST(GeneratedGlsl, ModifierComponentsAddTheirDeclarationsAndColourSteps) {
	ComponentShaderBase shader;
	shader.addComponent(new ShaderComponentTint(&shader, 0.1f, 0.2f, 0.3f));
	shader.addComponent(new ShaderComponentAlpha(&shader, 0.5f));
	shader.addComponent(new ShaderComponentDepthOffset(&shader));
	EXPECT_EQ(shader.buildVertexShader(), skeletonVertexHead +
	                                          "#define SHADER_COMPONENT_TINT\n"
	                                          "#define SHADER_COMPONENT_ALPHA\n" +
	                                          skeletonVertexMain + "}");
	EXPECT_EQ(shader.buildFragmentShader(), "#version 150\n"
	                                        "in vec3 fragVert;\n"
	                                        "in vec3 fragNormal;\n"
	                                        "in vec4 fragColor;\n"
	                                        "in vec2 fragUV;\n"
	                                        "out vec4 outColor;\n"
	                                        "#define SHADER_COMPONENT_TINT\n"
	                                        "uniform float tintRed;\n"
	                                        "uniform float tintGreen;\n"
	                                        "uniform float tintBlue;\n"
	                                        "#define SHADER_COMPONENT_ALPHA\n"
	                                        "uniform float alpha;\n"
	                                        "#define SHADER_COMPONENT_DEPTH_OFFSET\n"
	                                        "uniform float depthOffset;\n"
	                                        "void main(){\n"
	                                        "vec4 modFrag = fragColor;\n"
	                                        "outColor = vec4(1);\n"
	                                        "// modify rgb\n"
	                                        "outColor.r += tintRed;\n"
	                                        "outColor.g += tintGreen;\n"
	                                        "outColor.b += tintBlue;\n"
	                                        "// multiply alpha\n"
	                                        "outColor.w *= alpha;\n"
	                                        "gl_FragDepth = gl_FragCoord.z + depthOffset;\n"
	                                        "}");
}

TEST(GeneratedGlsl, AnAlphaThresholdAddsADiscardLine) {
	struct Case {
		float threshold;
		const char* line;
	};
	// The threshold is written with six significant digits and no trailing zeros. For example,
	// 0.123456789 becomes 0.123457, 0.5 stays 0.5, and 0 becomes 0. A threshold of -1 adds no
	// line.
	const Case cases[] = {{0.5f, "if(modFrag.a <= 0.5){discard;}\n"},
	                      {0.0f, "if(modFrag.a <= 0){discard;}\n"},
	                      {0.123456789f, "if(modFrag.a <= 0.123457){discard;}\n"},
	                      {-1.0f, nullptr}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.threshold);
		ComponentShaderBase shader;
		auto* texture = new ShaderComponentTexture(&shader, c.threshold);
		shader.addComponent(texture);
		// Only the texture component's own body string is checked, not the whole fragment source.
		const std::string body = texture->getFragmentBodyString();
		// The discard line, when there is one, comes right after the block that multiplies modFrag
		// by the texture result.
		const std::string blockEnd = "modFrag *= textureRes;\n}\n";
		ASSERT_NE(body.find(blockEnd), std::string::npos);
		// Everything after the block's end must be exactly the discard line, or empty for the case
		// without a line.
		EXPECT_EQ(body.substr(body.find(blockEnd) + blockEnd.size()), c.line == nullptr ? "" : c.line);
	}
}
