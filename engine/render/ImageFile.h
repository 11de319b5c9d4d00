#pragma once

#include <string>

/// Decoding of picture files (PNG, JPEG, BMP, TGA, GIF, PSD, HDR, PIC, PNM) into 8-bit pixels,
/// rows top first, as many channels as the file has. The decoder is compiled into the engine
/// with its internal consistency checks off: as shipped, a malformed file can trip one and
/// abort the whole program, where the engine wants a decode error it can report.
namespace imagefile {
/// The pixels (free them with `release`), or null with the reason in `failureReason()`.
unsigned char* decode(const std::string& path, int& width, int& height, int& channels);
/// Reads only the header; false when the file is not a picture the decoder knows.
bool readSize(const std::string& path, int& width, int& height, int& channels);
void release(unsigned char* pixels);
/// Why the last decode on this thread failed.
const char* failureReason();
} // namespace imagefile
