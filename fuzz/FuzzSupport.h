#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Json {
class Value;
}

/// What every fuzz target shares. A target is one `LLVMFuzzerTestOneInput`; these helpers
/// give it a quiet engine whose errors arrive as `EngineStop` (the stop the real program
/// turns into exit status 1, so a stop is an accepted outcome), and a scratch working folder
/// in which the project's assets are reachable under "assets/".
namespace fuzzing {

/// Once per process: silences the log, makes errors throw, and moves into the scratch folder.
void prepare();

/// Opens OpenAL (the null driver when no device is there) for targets that decode audio.
void openAudio();

/// Creates a hidden window with an OpenGL 3.3 core context, made the engine's window, for
/// targets whose loaders upload what they read. Needs a display (scripts/fuzz provides one).
void openGl();

/// Starts FreeType for the font target.
void openFreeType();

/// Reads the input as JSON the way content files are read; false when it is not JSON.
bool readJson(const std::uint8_t* data, std::size_t size, Json::Value& json);

/// Writes the input to `name` in the scratch folder and returns the path to read it from.
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);

} // namespace fuzzing
