// Synthesises every sound of the game and the engine into an assets folder.
//
// Usage: make_audio <assets folder>
// Writes audio/*.ogg (the two music loops in stereo, the effects in mono) and, under
// "engine basics/", the default sound and the two splash sounds. All at 44.1 kHz.

#include "audio/Effects.h"
#include "audio/Music.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Output {
	std::string path;
	synth::Buffer sound;
	bool mono;
};

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: make_audio <assets folder>\n");
		return 2;
	}
	const std::string assets = argv[1];
	const std::vector<Output> outputs = {
	    {"audio/BGM1.ogg", music::groove(), false},
	    {"audio/BGM2.ogg", music::poseLayer(), false},
	    {"audio/in.ogg", effects::poseIn(), true},
	    {"audio/out.ogg", effects::poseOut(), true},
	    {"audio/flash.ogg", effects::flash(), true},
	    {"audio/flash-wrong.ogg", effects::flashWrong(), true},
	    {"engine basics/SCENE.ogg", effects::defaultSound(), true},
	    {"engine basics/Nimbrel.ogg", effects::engineSplash(), true},
	    {"engine basics/Quorrin.ogg", effects::makersSplash(), true},
	};
	bool ok = true;
	for (const Output& o : outputs) {
		if (!synth::writeOgg(assets + "/" + o.path, o.sound, o.mono)) {
			std::fprintf(stderr, "make_audio: could not write %s\n", o.path.c_str());
			ok = false;
		}
	}
	return ok ? 0 : 1;
}
