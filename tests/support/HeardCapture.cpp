/*
 * Points OpenAL Soft at its wave driver through a config file and environment variables, then
 * reads the file it writes. framesSoFar estimates progress from the file size while the file
 * grows, and samples and loudest decode it with libsndfile once it is complete. bytesPerFrame must
 * match the stereo float32 format written into the config.
 */
#include "support/HeardCapture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {
// Two channels of 4-byte floats.
constexpr long bytesPerFrame = 2 * 4;
} // namespace

HeardCapture::HeardCapture(const std::filesystem::path& folder) : file((folder / "heard.wav").string()) {
	const std::filesystem::path config = folder / "alsoft.conf";
	std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\n"
	                         "frequency = 44100\noutput-limiter = false\ndither = false\n\n[wave]\nfile = "
	                      << file << "\n";
	// The last argument 1 overwrites any value the environment already had.
	setenv("ALSOFT_CONF", config.c_str(), 1);
	setenv("ALSOFT_DRIVERS", "wave", 1);
}

long HeardCapture::framesSoFar() const {
	std::ifstream in(file, std::ios::binary);
	std::string head(256, '\0');
	in.read(head.data(), static_cast<std::streamsize>(head.size()));
	head.resize(static_cast<std::size_t>(in.gcount()));
	// The samples follow the "data" tag and its length.
	const std::size_t data = head.find("data");
	if (data == std::string::npos) {
		return 0;
	}
	std::error_code error;
	const auto size = static_cast<long>(std::filesystem::file_size(file, error));
	// Frames are what follows the tag and its 4-byte length: a 8044-byte file with "data" at
	// offset 36 gives (8044 − 36 − 8) / 8 = 1000; a file still shorter than its header gives 0.
	return error ? 0 : std::max(0L, (size - static_cast<long>(data) - 8) / bytesPerFrame);
}

std::vector<float> HeardCapture::samples() const {
	SF_INFO info{};
	SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
	// EXPECT_NE does not return, hence the check below.
	EXPECT_NE(sound, nullptr) << "nothing captured: " << sf_strerror(nullptr);
	if (sound == nullptr) {
		return {};
	}
	EXPECT_EQ(info.channels, 2);
	std::vector<float> result(static_cast<std::size_t>(info.frames) * info.channels);
	sf_readf_float(sound, result.data(), info.frames);
	sf_close(sound);
	return result;
}

float HeardCapture::loudest(long from, long to) const {
	const std::vector<float> all = samples();
	if (all.empty()) {
		return -1.0f;
	}
	const long frames = static_cast<long>(all.size() / 2);
	const long end = to < 0 ? frames : std::min(to, frames);
	float result = 0.0f;
	// from and to count frames; doubling them indexes the interleaved samples.
	for (long i = std::max(from, 0L) * 2; i < end * 2; ++i) {
		result = std::max(result, std::abs(all[static_cast<std::size_t>(i)]));
	}
	return result;
}
