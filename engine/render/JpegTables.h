#pragma once

#include <cstddef>
#include <string>

/// A look at a JPEG stream's Huffman tables before it reaches the image decoder.
///
/// The packaged decoder trusts two things a broken file can get wrong: that every scan names
/// tables an earlier DHT segment defined (an undefined one is read from uninitialised memory,
/// and the decoder fails its own assertion or reads past the table), and that a DHT table
/// holds at most 256 codes (more are written past the table). Everything else it checks
/// itself, so this walk only follows the markers the way the decoder does and looks at these.
namespace vesk {

/// Why the decoder must not be given these bytes, or an empty string when they are not a
/// JPEG stream or every scan finds its tables.
std::string jpegTableFault(const unsigned char* bytes, std::size_t size);

/// The same for a file, read only as far as the walk goes: a file that does not start like a
/// JPEG stream is not read past its first bytes, and none is held in memory whole. An empty
/// string when it cannot be read, which the decoder reports.
std::string jpegTableFaultInFile(const std::string& path);

/// Why the decoder refused a JPEG file, in words a user can act on ("the file is cut short",
/// "arithmetic-coded JPEG is not supported", "lossless JPEG is not supported"), where the
/// decoder's own words would not say it; empty otherwise, and for a file that is no JPEG stream.
std::string jpegRefusalInFile(const std::string& path);

} // namespace vesk
