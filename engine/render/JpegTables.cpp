#include "render/JpegTables.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr int noMarker = -1;
constexpr int startOfImage = 0xD8;
constexpr int endOfImage = 0xD9;
constexpr int startOfScan = 0xDA;
constexpr int defineHuffmanTables = 0xC4;
constexpr int progressiveFrame = 0xC2;
constexpr int losslessFrame = 0xC3;
constexpr std::size_t tableSlots = 4;
constexpr int maxCodes = 256;

/// Reads the stream the way the decoder does: bytes past the end read as 0. Only what the
/// walk looks at is read; segment bodies are passed over in small pieces.
class Reader {
public:
	explicit Reader(std::streambuf& bytes) : bytes(bytes) {}

	[[nodiscard]] bool atEnd() { return bytes.sgetc() == std::char_traits<char>::eof(); }
	int byte() {
		const int value = bytes.sbumpc();
		return value == std::char_traits<char>::eof() ? 0 : value;
	}
	int word() {
		const int high = byte();
		return high << 8 | byte();
	}
	void skip(std::size_t count) {
		std::array<char, 4096> scratch{};
		while (count > 0) {
			const auto wanted = static_cast<std::streamsize>(std::min(count, scratch.size()));
			const std::streamsize got = bytes.sgetn(scratch.data(), wanted);
			if (got < wanted) {
				return;
			}
			count -= static_cast<std::size_t>(got);
		}
	}

	/// The next marker: junk before an 0xFF is passed over, as are fill bytes after it. (The
	/// decoder passes over junk only before the frame header and refuses it later, so this
	/// may look at scans the decoder never reaches, never the other way round.)
	int marker() {
		while (!atEnd()) {
			if (byte() != 0xFF) {
				continue;
			}
			int code = 0xFF;
			while (code == 0xFF && !atEnd()) {
				code = byte();
			}
			return code == 0xFF ? noMarker : code;
		}
		return noMarker;
	}

	/// Passes over entropy-coded data up to the marker that ends it. Stuffed zeros and
	/// restart markers belong to the data.
	int markerAfterScanData() {
		while (true) {
			const int code = marker();
			if (code != 0x00 && (code < 0xD0 || code > 0xD7)) {
				return code;
			}
		}
	}

private:
	std::streambuf& bytes;
};

/// Bytes in memory, read through the same reader as a file.
class MemoryBytes : public std::streambuf {
public:
	MemoryBytes(const unsigned char* bytes, std::size_t size) {
		// The get area is only read, never written.
		char* begin = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
		setg(begin, begin, begin + size);
	}
};

struct Tables {
	std::array<bool, tableSlots> dc{};
	std::array<bool, tableSlots> ac{};
};

/// Reads a DHT segment, marking the tables it defines. Empty when the decoder would take it
/// or refuse it itself; the fault otherwise.
std::string readTables(Reader& reader, Tables& tables) {
	int left = reader.word() - 2;
	while (left > 0) {
		const int selector = reader.byte();
		const int kind = selector >> 4;
		const int slot = selector & 15;
		if (kind > 1 || slot >= static_cast<int>(tableSlots)) {
			return {};
		}
		int codes = 0;
		for (int length = 0; length < 16; ++length) {
			codes += reader.byte();
		}
		if (codes > maxCodes) {
			return "the JPEG stream has a Huffman table of more than 256 codes";
		}
		reader.skip(static_cast<std::size_t>(codes));
		left -= 17 + codes;
		(kind == 0 ? tables.dc : tables.ac)[static_cast<std::size_t>(slot)] = true;
	}
	return {};
}

/// Reads an SOS header. Empty when every component's tables are defined for this scan.
std::string readScanHeader(Reader& reader, const Tables& tables, bool progressive) {
	const int length = reader.word();
	const int components = reader.byte();
	if (components < 1 || components > 4 || length != 6 + 2 * components) {
		return {}; // refused by the decoder
	}
	std::vector<int> selectors;
	for (int i = 0; i < components; ++i) {
		reader.byte();
		selectors.push_back(reader.byte());
	}
	const int spectralStart = reader.byte();
	reader.skip(2);
	// A sequential scan decodes both kinds of coefficient; a progressive one either the DC
	// coefficients alone or a band of AC coefficients.
	const bool needsDc = !progressive || spectralStart == 0;
	const bool needsAc = !progressive || spectralStart != 0;
	for (const int selector : selectors) {
		const auto dc = static_cast<std::size_t>(selector >> 4);
		const auto ac = static_cast<std::size_t>(selector & 15);
		if (dc >= tableSlots || ac >= tableSlots) {
			return {}; // refused by the decoder
		}
		if ((needsDc && !tables.dc[dc]) || (needsAc && !tables.ac[ac])) {
			return "a JPEG scan uses a Huffman table the stream never defines";
		}
	}
	return {};
}

/// Arithmetic coding, in any of its frame kinds.
bool arithmeticFrame(int code) {
	return code == 0xC9 || code == 0xCA || code == 0xCB || code == 0xCD || code == 0xCE || code == 0xCF;
}

std::string refusal(std::streambuf& bytes) {
	Reader reader(bytes);
	if (bytes.sgetc() != 0xFF || reader.marker() != startOfImage) {
		return {};
	}
	const std::string cutShort = "the file is cut short";
	int code = reader.marker();
	while (code != endOfImage) {
		if (code == noMarker) {
			return cutShort;
		}
		if (arithmeticFrame(code)) {
			return "arithmetic-coded JPEG is not supported";
		}
		if (code == losslessFrame) {
			return "lossless JPEG is not supported";
		}
		if (code == startOfImage || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
			code = reader.marker(); // a marker without a segment
			continue;
		}
		const int length = reader.word();
		reader.skip(static_cast<std::size_t>(std::max(length - 2, 0)));
		// Every segment is followed by at least the end-of-image marker.
		if (reader.atEnd()) {
			return cutShort;
		}
		code = code == startOfScan ? reader.markerAfterScanData() : reader.marker();
	}
	return {};
}

std::string tableFault(std::streambuf& bytes) {
	Reader reader(bytes);
	// The decoder takes a stream for JPEG when its first marker is a start of image; nothing
	// else is read of any other file.
	if (bytes.sgetc() != 0xFF || reader.marker() != startOfImage) {
		return {};
	}
	Tables tables;
	bool framed = false;
	bool progressive = false;
	int code = reader.marker();
	while (code != noMarker && code != endOfImage) {
		if (code == defineHuffmanTables) {
			if (std::string fault = readTables(reader, tables); !fault.empty()) {
				return fault;
			}
		} else if (code == startOfScan) {
			if (!framed) {
				return {}; // the decoder wants a frame header first
			}
			if (std::string fault = readScanHeader(reader, tables, progressive); !fault.empty()) {
				return fault;
			}
			code = reader.markerAfterScanData();
			continue;
		} else if (code == startOfImage || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
			return {}; // the decoder refuses a marker without a segment here, and stops
		} else {
			if (!framed && code >= 0xC0 && code <= 0xC2) {
				framed = true;
				progressive = code == progressiveFrame;
			}
			const int length = reader.word();
			if (length < 2) {
				return {}; // refused by the decoder
			}
			reader.skip(static_cast<std::size_t>(length - 2));
		}
		code = reader.marker();
	}
	return {};
}

} // namespace

std::string jpegTableFault(const unsigned char* bytes, std::size_t size) {
	MemoryBytes memory(bytes, size);
	return tableFault(memory);
}

namespace {
/// The walk over the file, or an empty string when it is no regular file or cannot be read.
std::string walkFile(const std::string& path, std::string (*walk)(std::streambuf&)) {
	// A folder opens as a file here, and reading it fails; the decoder reports either.
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error)) {
		return {};
	}
	std::filebuf file;
	if (file.open(path, std::ios::in | std::ios::binary) == nullptr) {
		return {};
	}
	return walk(file);
}
} // namespace

std::string jpegTableFaultInFile(const std::string& path) {
	return walkFile(path, tableFault);
}

std::string jpegRefusalInFile(const std::string& path) {
	return walkFile(path, refusal);
}

} // namespace vesk
