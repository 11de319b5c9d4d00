#include "core/Engine.h"
#include "core/Log.h"
#include "platform/Platform.h"

#include <GLFW/glfw3.h>

#include <iostream>

int main() {
	Log::throwOnError = true;
	platform::installTerminationHandlers();
	try {
		vesk::initialize();
		while (!glfwWindowShouldClose(vesk::window)) {
			glfwWaitEventsTimeout(0.1);
			if (platform::terminationRequested()) {
				glfwSetWindowShouldClose(vesk::window, GLFW_TRUE);
			}
		}
		vesk::destruct();
	} catch (const EngineStop& stop) {
		std::cerr << stop.what() << '\n';
		return 1;
	}
	return 0;
}
