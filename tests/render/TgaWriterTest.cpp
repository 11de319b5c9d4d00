/*
 * Checks vesk::writeTga: the 18-byte header it writes for 1 to 4 channels, pixel bytes reordered
 * to BGR(A), and the flag choosing which stored row comes first. It also checks the false results
 * for arguments or paths it cannot write, and that a write failing part way leaves no file behind.
 */
#include "render/TgaWriter.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {
int byteAt(const std::string& file, std::size_t offset) {
	// Read through unsigned char, so bytes of 128 and up come out as 128 to 255, not negative; at
	// throws if the file is too short.
	return static_cast<unsigned char>(file.at(offset));
}

int wordAt(const std::string& file, std::size_t offset) {
	// A little-endian 16-bit field: bytes 3 then 1 read as 259.
	return byteAt(file, offset) | (byteAt(file, offset + 1) << 8);
}

std::vector<int> pixelBytes(const std::string& file) {
	std::vector<int> bytes;
	// Pixels start right after the 18-byte header, since the header declares no image id and no
	// colour map.
	for (std::size_t i = 18; i < file.size(); ++i) {
		bytes.push_back(byteAt(file, i));
	}
	return bytes;
}
} // namespace

TEST(TgaWriter, HeaderFollowsTheChannelCount) {
	struct Case {
		int channels;
		int imageType;
		int bitsPerPixel;
		int alphaBits;
	};
	// In the TGA format, type 3 is uncompressed grey and type 2 uncompressed colour. Bits per
	// pixel are 8 per channel. Descriptor byte 17 holds the alpha bit count (8 with 2 or 4
	// channels), and with its origin bits clear, the first row in the file is the bottom one.
	const Case cases[] = {{1, 3, 8, 0}, {2, 3, 16, 8}, {3, 2, 24, 0}, {4, 2, 32, 8}};
	TempWorkDir dir;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.channels);
		const int width = 3;
		const int height = 2;
		const std::vector<unsigned char> data(static_cast<std::size_t>(width * height * c.channels), 7);
		ASSERT_TRUE(vesk::writeTga("image.tga", width, height, c.channels, data.data(), true));
		const std::string file = dir.read("image.tga");

		ASSERT_EQ(file.size(), 18u + data.size()) << "no image id, colour map or footer";
		EXPECT_EQ(byteAt(file, 0), 0);
		EXPECT_EQ(byteAt(file, 1), 0);
		EXPECT_EQ(byteAt(file, 2), c.imageType) << "uncompressed";
		EXPECT_EQ(wordAt(file, 3), 0);
		EXPECT_EQ(wordAt(file, 5), 0);
		EXPECT_EQ(byteAt(file, 7), 0);
		EXPECT_EQ(wordAt(file, 8), 0);
		EXPECT_EQ(wordAt(file, 10), 0);
		EXPECT_EQ(wordAt(file, 12), width);
		EXPECT_EQ(wordAt(file, 14), height);
		EXPECT_EQ(byteAt(file, 16), c.bitsPerPixel);
		EXPECT_EQ(byteAt(file, 17), c.alphaBits) << "origin at the lower left";
	}
}

TEST(TgaWriter, PixelsAreBgraAndRowsFollowTheOrderFlag) {
	// Two rows of one RGBA pixel each: row 0 then row 1 as stored.
	const unsigned char data[] = {10, 20, 30, 40, 50, 60, 70, 80};
	TempWorkDir dir;

	ASSERT_TRUE(vesk::writeTga("inOrder.tga", 1, 2, 4, data, true));
	// With the flag true, rows keep their stored order, and RGBA 10, 20, 30, 40 is written as 30,
	// 20, 10, 40: red and blue swap, and alpha stays last.
	EXPECT_EQ(pixelBytes(dir.read("inOrder.tga")), (std::vector<int>{30, 20, 10, 40, 70, 60, 50, 80}));

	ASSERT_TRUE(vesk::writeTga("lastFirst.tga", 1, 2, 4, data, false));
	EXPECT_EQ(pixelBytes(dir.read("lastFirst.tga")), (std::vector<int>{70, 60, 50, 80, 30, 20, 10, 40}));

	// The order flag is the writer's own state: a later call is not affected by an earlier one.
	ASSERT_TRUE(vesk::writeTga("again.tga", 1, 2, 4, data, true));
	EXPECT_EQ(pixelBytes(dir.read("again.tga")), (std::vector<int>{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(TgaWriter, GreyAndColourPixelLayouts) {
	struct Case {
		int channels;
		std::vector<unsigned char> pixel;
		std::vector<int> written;
	};
	const Case cases[] = {
	    {1, {9}, {9}},
	    {2, {9, 200}, {9, 200}},
	    {3, {1, 2, 3}, {3, 2, 1}},
	};
	TempWorkDir dir;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.channels);
		// Grey and grey-alpha bytes are written unchanged; only three-channel pixels swap red and
		// blue.
		ASSERT_TRUE(vesk::writeTga("p.tga", 1, 1, c.channels, c.pixel.data(), false));
		EXPECT_EQ(pixelBytes(dir.read("p.tga")), c.written);
	}
}

TEST(TgaWriter, ReportsWhatCannotBeWritten) {
	TempWorkDir dir;
	const unsigned char pixel[4] = {};
	// A missing folder, 5 channels, zero width and null data each give false.
	EXPECT_FALSE(vesk::writeTga("missing/folder/x.tga", 1, 1, 4, pixel, true));
	EXPECT_FALSE(vesk::writeTga("x.tga", 1, 1, 5, pixel, true));
	EXPECT_FALSE(vesk::writeTga("x.tga", 0, 1, 4, pixel, true));
	EXPECT_FALSE(vesk::writeTga("x.tga", 1, 1, 4, nullptr, true));
}

TEST(TgaWriter, AWriteThatFailsPartWayLeavesNoFile) {
	TempWorkDir dir;
	// Every write into this device fails as on a full disk; the link stands for the file.
	std::filesystem::create_symlink("/dev/full", "full.tga");
	const std::vector<unsigned char> pixels(64 * 64 * 4, 200);
	std::string problem;
	EXPECT_FALSE(vesk::writeTga("full.tga", 64, 64, 4, pixels.data(), true, &problem));
	EXPECT_EQ(problem, "No space left on device");
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("full.tga")));
}
