/* Preloaded into a game by bench/hitches: notes the moment of every buffer swap and the main
 * thread's CPU time then, one line "wall cpu" (seconds, CLOCK_MONOTONIC and the calling
 * thread's CPU clock) per swap, in the file that HITCHES_SWAP_LOG names. The game itself is
 * left as it is: the real swap runs first. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;
typedef void (*SwapFunction)(GLFWwindow*);

static double seconds(clockid_t clock) {
	struct timespec now;
	clock_gettime(clock, &now);
	return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void glfwSwapBuffers(GLFWwindow* window) {
	static SwapFunction real = NULL;
	static int log = -2;
	if (real == NULL) {
		real = (SwapFunction)dlsym(RTLD_NEXT, "glfwSwapBuffers");
	}
	if (log == -2) {
		const char* path = getenv("HITCHES_SWAP_LOG");
		log = path != NULL ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
	}
	real(window);
	if (log >= 0) {
		char line[64];
		const int length =
		    snprintf(line, sizeof line, "%.6f %.6f\n", seconds(CLOCK_MONOTONIC), seconds(CLOCK_THREAD_CPUTIME_ID));
		if (length > 0 && write(log, line, (size_t)length) < 0) {
			log = -1;
		}
	}
}
