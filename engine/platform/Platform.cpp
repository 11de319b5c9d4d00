#include "platform/Platform.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Asks hybrid-graphics drivers to run the program on the discrete GPU.
extern "C" {
__attribute__((visibility("default"), used)) std::uint32_t NvOptimusEnablement = 1;
}

namespace platform {
namespace {
volatile std::sig_atomic_t terminationFlag = 0;
volatile std::sig_atomic_t frameLoopRunning = 0;

extern "C" void onTerminationSignal(int) {
	if (terminationFlag != 0 && frameLoopRunning == 0) {
		// Only calls that are safe in a signal handler: the log's stream is not.
		constexpr char message[] = "ERROR: Interrupted again while loading; ending at once\n";
		[[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
		_exit(1);
	}
	terminationFlag = 1;
}
} // namespace

bool createFolder(const std::string& path) {
	std::error_code error;
	std::filesystem::create_directory(path, error);
	return std::filesystem::is_directory(path, error);
}

std::string executableFolder() {
	std::error_code error;
	const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::string() : program.parent_path().string();
}

void installTerminationHandlers() {
	std::signal(SIGINT, onTerminationSignal);
	std::signal(SIGTERM, onTerminationSignal);
}

void enterFrameLoop() {
	frameLoopRunning = 1;
}

bool terminationRequested() {
	return terminationFlag != 0;
}

void clearTerminationRequest() {
	terminationFlag = 0;
}

unsigned int gpuHint() {
	return NvOptimusEnablement;
}

void keepFreedMemory() {
#if defined(__GLIBC__)
	// glibc returns the top of the heap to the system once more than 128 KB of it is free,
	// and serves larger blocks by mapping fresh pages; a software rasteriser's per-draw
	// buffers cross both lines in every frame. Blocks up to 32 MB (glibc's largest) now
	// come from the heap, and up to 64 MB of free heap is kept.
	mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
	mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace platform
