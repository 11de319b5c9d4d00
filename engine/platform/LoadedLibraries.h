#pragma once

namespace platform {

/// Keeps every shared library loaded now mapped until the process ends, whoever unloads it
/// later. GLFW's shutdown unloads the GL driver, whose caches would then be left with
/// nothing pointing at them and no code to name them: a leak checker at exit reports them
/// as leaks of an unknown module.
void keepLoadedLibrariesMapped();

} // namespace platform
