#pragma once

class TempWorkDir;

/// Writes small stand-ins for the engine's default files into "assets/engine basics/" of the
/// folder: an 8 x 8 JPEG picture with its sampler definition, a short Ogg Vorbis tone, a
/// TrueType font (a copy of the system's Open Sans) and a one-triangle OBJ mesh. Scenario
/// tests run against these, so they do not depend on the game's real assets.
void writeEngineBasics(const TempWorkDir& dir);

/// The system's Open Sans (the Debian package fonts-open-sans).
extern const char* const systemOpenSans;
