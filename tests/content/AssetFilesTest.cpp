// Every file the engine and the game load from assets/ is present and decodes the way the
// loaders expect: pictures at their size and channel count, sounds at 44.1 kHz with the
// expected channels and no sample at full scale (which would be heard as clipping).

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum class Kind { Picture, Sound, File };

struct AssetFile {
	std::string path; // below assets/
	Kind kind;
	int width = 0, height = 0, channels = 0; // pictures: pixels and channels; sounds: channels
};

std::vector<AssetFile> expectedFiles() {
	std::vector<AssetFile> files = {
	    {"engine basics/img_tindle.jpg", Kind::Picture, 256, 256, 3},
	    {"engine basics/img_tindle.jpg.def", Kind::File},
	    {"engine basics/splash-engine.png", Kind::Picture, 768, 384, 4},
	    {"engine basics/splash-quorrin.png", Kind::Picture, 768, 384, 4},
	    {"engine basics/SCENE.ogg", Kind::Sound, 0, 0, 1},
	    {"engine basics/Nimbrel.ogg", Kind::Sound, 0, 0, 1},
	    {"engine basics/Quorrin.ogg", Kind::Sound, 0, 0, 1},
	    {"engine basics/OpenSans-Regular.ttf", Kind::File},
	    {"engine basics/OpenSans-Regular.LICENSE", Kind::File},
	    {"engine basics/Nimbrel_logo.obj", Kind::File},
	    {"fonts/PosePixel.ttf", Kind::File},
	    {"audio/BGM1.ogg", Kind::Sound, 0, 0, 2},
	    {"audio/BGM2.ogg", Kind::Sound, 0, 0, 2},
	    {"audio/in.ogg", Kind::Sound, 0, 0, 1},
	    {"audio/out.ogg", Kind::Sound, 0, 0, 1},
	    {"audio/flash.ogg", Kind::Sound, 0, 0, 1},
	    {"audio/flash-wrong.ogg", Kind::Sound, 0, 0, 1},
	};
	std::vector<std::string> textures = {
	    "bg",   "cloud_1",    "cloud_2",    "cloud_3", "poser", "poser-posing_1", "poser-posing_2", "poser-posing_3",
	    "peep", "peep-ready", "peep-flash", "plus",    "MENU",  "CLICK"};
	for (int i = 1; i <= 13; ++i) {
		textures.push_back("uiPose_" + std::to_string(i));
	}
	for (int i = 1; i <= 5; ++i) {
		textures.push_back("ENDING_" + std::to_string(i));
	}
	for (const std::string& t : textures) {
		files.push_back({"textures/" + t + ".png", Kind::Picture, 64, 64, 4});
	}
	return files;
}

/// Frames of a sound file, or -1 when it does not open.
long long checkSound(const std::string& path, int channels) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
	if (!file) {
		return -1;
	}
	EXPECT_EQ(info.channels, channels);
	EXPECT_EQ(info.samplerate, 44100);
	EXPECT_GT(info.frames, 0);
	std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
	EXPECT_EQ(sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size())),
	          static_cast<sf_count_t>(samples.size()));
	sf_close(file);
	int peak = 0;
	for (short s : samples) {
		peak = std::max(peak, std::abs(static_cast<int>(s)));
	}
	EXPECT_LT(peak, 32767) << "the sound reaches full scale";
	return info.frames;
}

} // namespace

TEST(AssetFiles, EveryFileIsPresentAndDecodes) {
	const std::filesystem::path assets = std::filesystem::path(NIMBREL_SOURCE_DIR) / "assets";
	long long bgm1Frames = 0, bgm2Frames = 0;
	for (const AssetFile& f : expectedFiles()) {
		SCOPED_TRACE(f.path);
		const std::string path = (assets / f.path).string();
		ASSERT_TRUE(std::filesystem::is_regular_file(path));
		EXPECT_GT(std::filesystem::file_size(path), 0u);
		if (f.kind == Kind::Picture) {
			int w = 0, h = 0, channels = 0;
			unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 0);
			ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
			stbi_image_free(pixels);
			EXPECT_EQ(w, f.width);
			EXPECT_EQ(h, f.height);
			EXPECT_EQ(channels, f.channels);
		} else if (f.kind == Kind::Sound) {
			const long long frames = checkSound(path, f.channels);
			if (f.path == "audio/BGM1.ogg") {
				bgm1Frames = frames;
			} else if (f.path == "audio/BGM2.ogg") {
				bgm2Frames = frames;
			}
		}
	}
	// The two music layers start together and loop together, so they must be equally long.
	EXPECT_GT(bgm1Frames, 0);
	EXPECT_EQ(bgm1Frames, bgm2Frames);
}
