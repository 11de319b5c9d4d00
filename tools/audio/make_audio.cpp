// Synthesises every sound of the game and the engine into an assets folder.
//
// Usage: make_audio <assets folder>
// Writes audio/*.ogg (the two music loops in stereo, the effects in mono) and, under
// "engine basics/", the default sound and the two splash sounds. All at 44.1 kHz.

#include "audio/Effects.h"
#include "audio/Music.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Output {
	std::string path;
	synth::Buffer sound;
	bool mono;
};

/// The loudest the game's mix can get: both music tracks at full gain (the posing layer
/// swelled), a flash at full gain and a pose sound at the half gain the game plays it at, all
/// peaking at once. Kept below `ceiling` so the mix never clips, with room for the encoder.
bool leavesHeadroom(const synth::Buffer& groove, const synth::Buffer& layer,
                    std::initializer_list<const synth::Buffer*> flashes,
                    std::initializer_list<const synth::Buffer*> poseSounds) {
	constexpr float ceiling = 0.9f;
	constexpr float poseSoundGain = 0.5f;
	synth::Buffer music = groove;
	music.mix(layer, 1.0f);
	float flashPeak = 0.0f;
	for (const synth::Buffer* b : flashes) {
		flashPeak = std::max(flashPeak, b->peak());
	}
	float posePeak = 0.0f;
	for (const synth::Buffer* b : poseSounds) {
		posePeak = std::max(posePeak, b->peak());
	}
	const float worst = music.peak() + flashPeak + poseSoundGain * posePeak;
	std::printf("make_audio: music %.3f + flash %.3f + pose sound %.3f = %.3f at the worst (ceiling %.2f)\n",
	            music.peak(), flashPeak, poseSoundGain * posePeak, worst, ceiling);
	if (worst > ceiling) {
		std::fprintf(stderr, "make_audio: the mix could reach %.3f; lower the levels\n", worst);
		return false;
	}
	return true;
}

} // namespace

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: make_audio <assets folder>\n");
		return 2;
	}
	const std::string assets = argv[1];
	const synth::Buffer groove = music::groove();
	const synth::Buffer layer = music::poseLayer();
	const synth::Buffer poseIn = effects::poseIn();
	const synth::Buffer poseOut = effects::poseOut();
	const synth::Buffer flash = effects::flash();
	const synth::Buffer flashWrong = effects::flashWrong();
	if (!leavesHeadroom(groove, layer, {&flash, &flashWrong}, {&poseIn, &poseOut})) {
		return 1;
	}
	const std::vector<Output> outputs = {
	    {"audio/BGM1.ogg", groove, false},
	    {"audio/BGM2.ogg", layer, false},
	    {"audio/in.ogg", poseIn, true},
	    {"audio/out.ogg", poseOut, true},
	    {"audio/flash.ogg", flash, true},
	    {"audio/flash-wrong.ogg", flashWrong, true},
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
