#pragma once
// JPEG streams for tests: a real one from the packaged encoder, and the same with its scan
// pointed at Huffman tables it never defines, the kind of damage the decoder cannot take.
#include <string>

/// A baseline JPEG of a colour gradient. It defines DC and AC tables 0 and 1 only.
std::string encodeJpeg(int width, int height);

/// The stream with every component of its first scan using DC table `dc` and AC table `ac`.
std::string withScanTables(std::string jpeg, int dc, int ac);
