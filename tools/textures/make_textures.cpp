// Draws every picture of the game and the engine into an assets folder.
//
// Usage: make_textures <assets folder>
// Writes textures/*.png (64 x 64 RGBA pictures of the game) and, under "engine basics/",
// the placeholder picture with its sampler definition and the two splash images.

#include "textures/EngineArt.h"
#include "textures/Figures.h"
#include "textures/Room.h"
#include "textures/Screens.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Output {
	std::string path;
	Canvas picture;
};

std::vector<Output> gamePictures() {
	using namespace figures;
	std::vector<Output> out;
	out.push_back({"bg.png", room::playRoom()});
	for (int i = 1; i <= 3; ++i) {
		out.push_back({"cloud_" + std::to_string(i) + ".png", room::clouds(i)});
	}
	out.push_back({"poser.png", poser(relaxed())});
	for (int i = 1; i <= 3; ++i) {
		out.push_back({"poser-posing_" + std::to_string(i) + ".png", poser(posing(i))});
	}
	out.push_back({"peep.png", photographer(Shot::Walking)});
	out.push_back({"peep-ready.png", photographer(Shot::Ready)});
	out.push_back({"peep-flash.png", photographer(Shot::Flash)});
	out.push_back({"plus.png", screens::plus()});
	for (int i = 1; i <= screens::snapshotCount; ++i) {
		out.push_back({"uiPose_" + std::to_string(i) + ".png", screens::snapshot(i)});
	}
	out.push_back({"MENU.png", screens::menu()});
	out.push_back({"CLICK.png", screens::clickPrompt()});
	out.push_back({"BEST.png", screens::bestBoard()});
	out.push_back({"BEST-NEW.png", screens::bestNewMark()});
	out.push_back({"HOLD.png", screens::holdHint()});
	for (int i = 1; i <= 5; ++i) {
		out.push_back({"ENDING_" + std::to_string(i) + ".png", screens::ending(i)});
	}
	return out;
}

bool writeText(const std::string& path, const std::string& text) {
	std::ofstream file(path);
	file << text;
	return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: make_textures <assets folder>\n");
		return 2;
	}
	const std::string assets = argv[1];
	const std::string basics = assets + "/engine basics/";
	bool ok = true;
	for (const Output& o : gamePictures()) {
		ok = o.picture.writePng(assets + "/textures/" + o.path) && ok;
	}
	ok = engineart::placeholder().writeJpg(basics + "img_tindle.jpg", 92) && ok;
	// The sampler covers the whole placeholder; "t" is relative to this file's folder.
	ok = writeText(basics + "img_tindle.jpg.def",
	               "{\"t\": \"img_tindle.jpg\", \"u\": 0, \"v\": 0, \"w\": 256, \"h\": 256}\n") &&
	     ok;
	ok = engineart::engineSplash().writePng(basics + "splash-engine.png") && ok;
	ok = engineart::makersSplash().writePng(basics + "splash-quorrin.png") && ok;
	if (!ok) {
		std::fprintf(stderr, "make_textures: could not write every picture under %s\n", assets.c_str());
		return 1;
	}
	return 0;
}
