#pragma once

#include <string>

namespace vesk {

/// Why the image decoder could not decode the file at `path`, in words a user can act on: a PNG
/// or JPEG file that ends before its last chunk or marker is "the file is cut short", a kind of
/// JPEG the decoder lacks is named; otherwise the decoder's own reason, and never nothing.
std::string imageRefusal(const std::string& path, const char* decoderReason);

} // namespace vesk
