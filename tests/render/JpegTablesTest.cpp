#include "render/JpegTables.h"
#include "support/JpegStreams.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>

namespace {

std::string bytes(std::initializer_list<int> values) {
	std::string result;
	for (const int value : values) {
		result.push_back(static_cast<char>(value));
	}
	return result;
}

/// A one-component 8 x 8 progressive stream: a DC scan, then a band of AC coefficients whose
/// table is defined between the two scans. The DC scan's data holds a stuffed zero and a
/// restart marker, which belong to the data.
std::string progressive(bool defineAcTable, int dcScanSelectors = 0x00) {
	const std::string start = bytes({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0});
	const std::string dcTable = bytes({0xFF, 0xC4, 0, 20, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
	const std::string acTable = bytes({0xFF, 0xC4, 0, 20, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
	const std::string dcScan =
	    bytes({0xFF, 0xDA, 0, 8, 1, 1, dcScanSelectors, 0, 0, 0, 0x00, 0xFF, 0x00, 0x12, 0xFF, 0xD0, 0x34});
	const std::string acScan = bytes({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0, 0x00});
	const std::string end = bytes({0xFF, 0xD9});
	return start + dcTable + dcScan + (defineAcTable ? acTable : "") + acScan + end;
}

/// The encoded stream with its first Huffman table claiming more codes than a table holds.
std::string overfullTable(std::string jpeg) {
	const std::size_t table = jpeg.find("\xFF\xC4");
	// Marker, length and selector come before the sixteen code counts.
	jpeg[table + 5 + 14] = static_cast<char>(0xFF);
	jpeg[table + 5 + 15] = static_cast<char>(0xFF);
	return jpeg;
}

const std::string undefinedTable = "a JPEG scan uses a Huffman table the stream never defines";

} // namespace

TEST(JpegTables, ScansMustFindDefinedTablesOfAtMost256Codes) {
	const std::string encoded = encodeJpeg(16, 16);
	struct Case {
		const char* name;
		std::string stream;
		std::string fault;
	};
	const Case cases[] = {
	    {"encoded baseline", encoded, ""},
	    {"AC table never defined", withScanTables(encoded, 0, 2), undefinedTable},
	    {"DC table never defined", withScanTables(encoded, 3, 1), undefinedTable},
	    {"fill bytes before the start", "\xFF\xFF" + withScanTables(encoded, 0, 2), undefinedTable},
	    {"selector past the four tables, refused by the decoder", withScanTables(encoded, 0, 5), ""},
	    {"table of more than 256 codes", overfullTable(encoded),
	     "the JPEG stream has a Huffman table of more than 256 codes"},
	    {"progressive, AC table defined between the scans", progressive(true), ""},
	    {"progressive, AC table never defined", progressive(false), undefinedTable},
	    {"progressive DC scan naming an AC table it does not use", progressive(true, 0x03), ""},
	    {"not JPEG", "\x89PNG\r\n\x1a\n", ""},
	    {"empty", "", ""},
	    {"start of image only", bytes({0xFF, 0xD8}), ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const auto* data = reinterpret_cast<const unsigned char*>(c.stream.data());
		EXPECT_EQ(vesk::jpegTableFault(data, c.stream.size()), c.fault);
		if (c.fault.empty()) {
			// What passes may be decoded or refused, but the decoder survives it.
			int width = 0;
			int height = 0;
			int channels = 0;
			stbi_image_free(
			    stbi_load_from_memory(data, static_cast<int>(c.stream.size()), &width, &height, &channels, 0));
		}
	}
}

TEST(JpegTables, AFileIsWalkedLikeItsBytesAndWhatCannotBeReadIsLeftToTheDecoder) {
	TempWorkDir dir;
	// A comment segment moves the faulty scan past the first read of the file.
	const std::string broken = withScanTables(encodeJpeg(8, 8), 0, 2);
	const std::string comment = bytes({0xFF, 0xFE, 5002 >> 8, 5002 & 0xFF}) + std::string(5000, 'x');
	dir.write("broken.jpg", broken.substr(0, 2) + comment + broken.substr(2));
	EXPECT_EQ(vesk::jpegTableFaultInFile("broken.jpg"), undefinedTable);
	EXPECT_EQ(vesk::jpegTableFaultInFile("missing.jpg"), "");
	// A texture's source can name a folder; opening one succeeds and reading it fails.
	std::filesystem::create_directory("folder.jpg");
	EXPECT_EQ(vesk::jpegTableFaultInFile("folder.jpg"), "");
}
