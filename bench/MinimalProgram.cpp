/*
 * Draws a fixed stack of textured layers with plain GL: the constructor opens a GLFW window and GL
 * context, builds two shader programs, one unit-square quad, a texture per layer and a 64 x 64
 * frame buffer. drawFrame then blends every layer over white into that frame buffer and draws it,
 * scaled up with nearest filtering, into the window. The vertex array bound in the constructor
 * stays bound, so drawFrame relies on it. The destructor releases the GL objects before the
 * window, since the context belongs to the window.
 */
#include "MinimalProgram.h"

#include <GLFW/glfw3.h>
#include <stb/stb_image.h>

#include <stdexcept>

namespace {
GLuint compile(GLenum type, const char* source) {
	const GLuint shader = glCreateShader(type);
	glShaderSource(shader, 1, &source, nullptr);
	glCompileShader(shader);
	return shader;
}

// Binding "position" to attribute 0 must come before linking to take effect, and it matches the
// attribute that glVertexAttribPointer feeds in the constructor.
GLuint link(const char* vertex, const char* fragment) {
	const GLuint id = glCreateProgram();
	const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertex);
	const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragment);
	glAttachShader(id, vertexShader);
	glAttachShader(id, fragmentShader);
	glBindAttribLocation(id, 0, "position");
	glLinkProgram(id);
	glDeleteShader(vertexShader);
	glDeleteShader(fragmentShader);
	return id;
}

GLuint loadTexture(const std::string& name) {
	int width = 0;
	int height = 0;
	int channels = 0;
	const std::string path = std::string(NIMBREL_SOURCE_DIR) + "/assets/textures/" + name + ".png";
	// stb_image gives the top row first while GL textures start at the bottom row, so the image is
	// flipped to appear upright.
	stbi_set_flip_vertically_on_load(1);
	unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
	if (pixels == nullptr) {
		throw std::runtime_error("missing " + path);
	}
	GLuint id = 0;
	glGenTextures(1, &id);
	glBindTexture(GL_TEXTURE_2D, id);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	stbi_image_free(pixels);
	return id;
}

constexpr const char* layerVertex = R"(#version 150
in vec2 position;
out vec2 uv;
uniform float scroll;
void main() { uv = position + vec2(scroll, 0.0); gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0); })";
constexpr const char* layerFragment = R"(#version 150
in vec2 uv;
out vec4 colour;
uniform sampler2D picture;
void main() { colour = texture(picture, uv); })";
constexpr const char* surfaceVertex = R"(#version 150
in vec2 position;
out vec2 uv;
void main() { uv = position; gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0); })";
constexpr const char* surfaceFragment = R"(#version 150
in vec2 uv;
out vec4 colour;
uniform sampler2D picture;
uniform float whiteout;
void main() { colour = vec4(mix(texture(picture, uv).rgb, vec3(1.0), whiteout), 1.0); })";
} // namespace

MinimalProgram::MinimalProgram(int side, const std::vector<std::string>& layerNames) : side(side) {
	if (!glfwInit()) {
		throw std::runtime_error("GLFW could not start: no display?");
	}
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
	window = glfwCreateWindow(side, side, "minimal program", nullptr, nullptr);
	if (window == nullptr) {
		// A throwing constructor runs no destructor, so GLFW is closed here.
		glfwTerminate();
		throw std::runtime_error("no OpenGL 3.3 core context");
	}
	glfwMakeContextCurrent(window);
	// With no vertical sync, frames run as fast as they can.
	glfwSwapInterval(0);
	// Lets GLEW load the entry points a core-profile context needs.
	glewExperimental = GL_TRUE;
	glewInit();

	layerProgram = link(layerVertex, layerFragment);
	surfaceProgram = link(surfaceVertex, surfaceFragment);

	// Two triangles covering the unit square; the vertex shaders map 0..1 to clip space -1..1 and
	// use the same corner as texture coordinate.
	const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
	glGenVertexArrays(1, &vertexArray);
	glBindVertexArray(vertexArray);
	glGenBuffers(1, &vertexBuffer);
	glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
	glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

	for (const std::string& name : layerNames) {
		layers.push_back(loadTexture(name));
	}
	glGenTextures(1, &frameTexture);
	glBindTexture(GL_TEXTURE_2D, frameTexture);
	// Storage only, 64 x 64, with no pixels given; each frame fills it through the frame buffer.
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glGenFramebuffers(1, &frameBuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture, 0);
	// Each layer is alpha-blended over the ones before it; the surface pass writes alpha 1, so it
	// covers the window fully.
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

MinimalProgram::~MinimalProgram() {
	glDeleteFramebuffers(1, &frameBuffer);
	glDeleteTextures(1, &frameTexture);
	glDeleteTextures(static_cast<GLsizei>(layers.size()), layers.data());
	glDeleteBuffers(1, &vertexBuffer);
	glDeleteVertexArrays(1, &vertexArray);
	glDeleteProgram(surfaceProgram);
	glDeleteProgram(layerProgram);
	glfwDestroyWindow(window);
	glfwTerminate();
}

void MinimalProgram::drawFrame(int n) {
	glfwPollEvents();
	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
	// The viewport must match the 64 x 64 frame texture, not the window.
	glViewport(0, 0, 64, 64);
	glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	glUseProgram(layerProgram);
	for (std::size_t i = 0; i < layers.size(); ++i) {
		// Layers 0 to 2 move one texel every 30, 35 and 40 frames; the integer division makes the
		// steps whole. At n = 100 layer 0 gets 100 / 30 = 3, so 3 / 64 = 0.046875; GL's default
		// repeat wrap carries the picture round. Later layers stay put. The program must be in use
		// before its uniform is set.
		glUniform1f(glGetUniformLocation(layerProgram, "scroll"),
		            i < 3 ? static_cast<float>(n / (30 + 5 * static_cast<int>(i))) / 64.0f : 0.0f);
		glBindTexture(GL_TEXTURE_2D, layers[i]);
		glDrawArrays(GL_TRIANGLES, 0, 6);
	}
	// Frame buffer 0 is the window, drawn at its full side.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, side, side);
	glUseProgram(surfaceProgram);
	// A whiteout of 0 leaves the frame's colours unchanged.
	glUniform1f(glGetUniformLocation(surfaceProgram, "whiteout"), 0.0f);
	glBindTexture(GL_TEXTURE_2D, frameTexture);
	glDrawArrays(GL_TRIANGLES, 0, 6);
	glfwSwapBuffers(window);
}
