#pragma once

/// The process's one OpenAL device and context. Audio objects call `initOpenAl` before their
/// first AL call; without a usable device the engine runs silent (AL calls without a
/// current context do nothing).
namespace vesk {

/// Opens the default device on the first call; later calls do nothing.
void initOpenAl();
/// Destroys the context and closes the device, if open.
void closeOpenAl();
bool openAlReady();

} // namespace vesk
