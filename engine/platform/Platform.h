#pragma once

#include <string>

/// The few things that differ between operating systems.
namespace platform {

/// Creates a folder if missing; false when it neither exists nor could be made.
bool createFolder(const std::string& path);
/// The folder holding the running program's file; empty when the system does not tell.
std::string executableFolder();

/// Routes Ctrl+C and termination requests to `terminationRequested` instead of killing the
/// process, so the frame loop can close the window and shut down in order. Until
/// `enterFrameLoop`, while start-up and loading run with no frame to end them, a second
/// request ends the process at once with exit status 1.
void installTerminationHandlers();
/// Called once the frame loop starts: from now on every request waits for the next frame.
void enterFrameLoop();
bool terminationRequested();
void clearTerminationRequest();

/// Keeps memory the program frees for its own reuse instead of handing it back to the
/// system at each free. GL drivers allocate and free scratch memory at every draw; handed
/// back, it would be faulted in again page by page in the next frame. Where the C library
/// offers no such setting this does nothing.
void keepFreedMemory();

/// The exported discrete-GPU hint; reading it keeps it linked into the program.
unsigned int gpuHint();

} // namespace platform
