#include "render/ImageRefusal.h"

#include "render/JpegTables.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

/// A PNG file ends with its IEND chunk; one that stops before it, or inside a chunk, was cut
/// short (an interrupted copy or download). Only chunk headers are read.
bool pngCutShort(const std::string& path) {
	std::ifstream file(path, std::ios::binary);
	constexpr std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	std::array<char, 8> start{};
	if (!file.read(start.data(), start.size()) ||
	    !std::equal(signature.begin(), signature.end(), start.begin(),
	                [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
		return false;
	}
	std::error_code error;
	const auto size = std::filesystem::file_size(path, error);
	if (error) {
		return false;
	}
	std::uintmax_t at = signature.size();
	std::array<unsigned char, 8> header{};
	while (file.read(reinterpret_cast<char*>(header.data()), header.size())) {
		const std::uintmax_t length = std::uintmax_t{header[0]} << 24 | std::uintmax_t{header[1]} << 16 |
		                              std::uintmax_t{header[2]} << 8 | header[3];
		// Header, data and checksum.
		at += 8 + length + 4;
		if (at > size) {
			return true;
		}
		if (header[4] == 'I' && header[5] == 'E' && header[6] == 'N' && header[7] == 'D') {
			return false;
		}
		file.seekg(static_cast<std::streamoff>(at));
	}
	return true;
}

} // namespace

std::string vesk::imageRefusal(const std::string& path, const char* decoderReason) {
	const std::string reason = decoderReason != nullptr ? decoderReason : "";
	// A header declaring too large a picture is refused for what it declares, however little
	// follows it.
	if (reason == "too large") {
		return reason;
	}
	if (pngCutShort(path)) {
		return "the file is cut short";
	}
	if (std::string refusal = jpegRefusalInFile(path); !refusal.empty()) {
		return refusal;
	}
	return reason.empty() ? "the decoder gave no reason" : reason;
}
