#pragma once

#include <string>

/// The engine's one image writer: uncompressed TGA, for screenshots and saved textures.
namespace vesk {

/// The whole TGA file for `channels` interleaved bytes per pixel (1 or 2: grey and grey +
/// alpha; 3 or 4: RGB and RGBA, stored in the file as B, G, R and A), with its origin at the
/// lower-left corner. With `rowsInOrder` the rows of `data` go to the file as they are stored,
/// which is upright for pixels read back from GL (bottom row first); otherwise the last row
/// goes first, which is upright for decoded images (top row first). Empty when the arguments
/// describe no image. Safe to call from any thread.
std::string encodeTga(int width, int height, int channels, const unsigned char* data, bool rowsInOrder);

/// Writes what `encodeTga` makes to `path`.
/// False when the arguments describe no image or the file cannot be written completely; no file
/// is then left at `path`, and `problem` (when given) says why.
bool writeTga(const std::string& path, int width, int height, int channels, const unsigned char* data, bool rowsInOrder,
              std::string* problem = nullptr);

} // namespace vesk
