#pragma once

#include <string>

/// The few things that differ between operating systems.
namespace platform {

/// Creates a folder if missing; false when it neither exists nor could be made.
bool createFolder(const std::string& path);

/// Routes Ctrl+C and termination requests to `terminationRequested` instead of killing the
/// process, so the frame loop can close the window and shut down in order.
void installTerminationHandlers();
bool terminationRequested();
void clearTerminationRequest();

/// The exported discrete-GPU hint; reading it keeps it linked into the program.
unsigned int gpuHint();

} // namespace platform
