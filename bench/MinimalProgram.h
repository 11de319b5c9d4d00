#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

struct GLFWwindow;

/// The yardstick the benchmarks measure the engine against: a minimal hand-written GLFW
/// program that draws textured 64 x 64 layers into a 64 x 64 frame buffer and scales that
/// into a square window, as the game's play scene does. Only GLFW, GLEW, stb_image and GL:
/// no engine, no audio, no text. Opens GLFW itself and closes it with itself.
class MinimalProgram {
public:
	/// Opens a window of `side` x `side` pixels and loads "assets/textures/<name>.png" from the
	/// project's source folder for each layer, drawn in this order.
	MinimalProgram(int side, const std::vector<std::string>& layerNames);
	~MinimalProgram();
	MinimalProgram(const MinimalProgram&) = delete;
	MinimalProgram& operator=(const MinimalProgram&) = delete;

	/// Draws frame `n` (the first three layers scroll as the clouds do) and swaps buffers.
	void drawFrame(int n);

	GLFWwindow* window = nullptr;

private:
	int side;
	GLuint layerProgram = 0;
	GLuint surfaceProgram = 0;
	GLuint vertexArray = 0;
	GLuint vertexBuffer = 0;
	std::vector<GLuint> layers;
	GLuint frameTexture = 0;
	GLuint frameBuffer = 0;
};
