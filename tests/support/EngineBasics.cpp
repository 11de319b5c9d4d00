/*
 * Writes default engine files into assets/engine basics/ of a scratch folder: a JPEG picture
 * through stb_image_write with its JSON definition, an Ogg Vorbis tone through libsndfile, a copy
 * of the system font and a one-triangle OBJ mesh. The folder is made first, so every later write
 * has its parent.
 */
#include "support/EngineBasics.h"

#include "support/TempWorkDir.h"

#include <sndfile.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

const char* const systemOpenSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

namespace {
void writeTone(const std::string& path) {
	SF_INFO info{};
	info.channels = 1;
	info.samplerate = 44100;
	info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr) {
		throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
	}
	std::vector<float> samples(4410);
	for (std::size_t i = 0; i < samples.size(); ++i) {
		// A period of 100 samples at 44100 Hz gives a 441 Hz sine; 4410 samples make 0.1 s at a
		// quarter of full scale.
		samples[i] = 0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * static_cast<double>(i) / 100.0));
	}
	sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
	sf_close(file);
}
} // namespace

void writeEngineBasics(const TempWorkDir& dir) {
	const fs::path folder = dir.path() / "assets" / "engine basics";
	fs::create_directories(folder);

	std::vector<unsigned char> pixels(8 * 8 * 3);
	for (std::size_t i = 0; i < pixels.size(); ++i) {
		// The cast wraps: i = 52 gives 260, stored as 4.
		pixels[i] = static_cast<unsigned char>(i * 5);
	}
	if (stbi_write_jpg((folder / "img_tindle.jpg").c_str(), 8, 8, 3, pixels.data(), 90) == 0) {
		throw std::runtime_error("cannot write the default picture");
	}
	dir.write("assets/engine basics/img_tindle.jpg.def", R"({"u": 0, "v": 0, "w": 8, "h": 8, "t": "img_tindle.jpg"})");
	writeTone((folder / "SCENE.ogg").string());
	// Throws if the font is not at that path or the copy already exists.
	fs::copy_file(systemOpenSans, folder / "OpenSans-Regular.ttf");
	dir.write("assets/engine basics/Nimbrel_logo.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
	                                                   "vt 0 0\nvt 1 0\nvt 0 1\n"
	                                                   "vn 0 0 1\n"
	                                                   "f 1/1/1 2/2/1 3/3/1\n");
}
