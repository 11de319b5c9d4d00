#include "audio/Music.h"

#include <map>
#include <sstream>
#include <vector>

namespace music {

namespace {

using synth::Buffer;
using synth::Instrument;
using synth::Wave;

// 120 beats a minute, four beats a bar, sixteen bars: 32 seconds, exactly 640 chunks of
// 2205 frames, so a streamed loop never ends on a partial chunk.
constexpr double beat = 0.5;
constexpr double bar = 4 * beat;
constexpr double sixteenth = beat / 4;
constexpr double eighth = beat / 2;
constexpr int bars = 16;

// The harmony, one entry per bar; two chords in a bar take two beats each. Bars 1-8 walk
// down from F to C, bars 9-16 answer and turn back to F through C7.
const char* const progression[bars] = {
    "Fmaj7", "Em7", "Dm7", "Cmaj7", "Fmaj7", "Em7",     "Dm7 G7", "Cmaj7",
    "Am7",   "Dm7", "G7",  "Cmaj7", "Fmaj7", "Em7 Am7", "Dm7 G7", "Cmaj7 C7",
};

struct Chord {
	int bass;                 // root, low
	std::vector<int> voicing; // four notes around middle C
};

const std::map<std::string, Chord>& chords() {
	static const std::map<std::string, Chord> table = {
	    {"Fmaj7", {41, {53, 57, 60, 64}}}, {"Em7", {40, {52, 55, 59, 62}}}, {"Dm7", {38, {50, 53, 57, 60}}},
	    {"Cmaj7", {36, {55, 59, 60, 64}}}, {"G7", {43, {55, 59, 62, 65}}},  {"Am7", {45, {57, 60, 64, 67}}},
	    {"C7", {36, {55, 58, 60, 64}}},
	};
	return table;
}

/// The chord sounding at a given beat of the loop.
const Chord& chordAt(double beatInLoop) {
	const int b = static_cast<int>(beatInLoop / 4) % bars;
	std::istringstream names(progression[b]);
	std::string first, second;
	names >> first >> second;
	const bool secondHalf = !second.empty() && (beatInLoop - b * 4) >= 2.0;
	return chords().at(secondHalf ? second : first);
}

// The tune of the pose layer, one bar per line, in eighth notes.
const char* const melody = "E5 - G5 A5 - - C6 - | B5 - A5 G5 - - E5 - | F5 - E5 D5 - - A5 - | G5 - - - E5 - C5 - | "
                           "E5 - G5 A5 - - C6 - | D6 - C6 B5 - G5 - - | A5 - G5 F5 - D5 B5 - | C6 - - - - - . . | "
                           "C6 - B5 A5 - E5 - G5 | A5 - - F5 - - D5 - | B5 - D6 - B5 - G5 F5 | E5 - - - - - G5 - | "
                           "A5 - C6 - E6 - D6 C6 | B5 - G5 - C6 - A5 - | F5 - A5 - G5 - B5 - | C6 - - - . . G5 - |";

// Drums for one bar in sixteenth notes; the last bar of each half has a small fill.
const char* const kick = "x . . . x . . . x . . . x . . .";
const char* const clap = ". . . . x . . . . . . . x . . .";
const char* const clapFill = ". . . . x . . . . . . . x . x x";
const char* const closedHat = ". . x . . . x . . . x . . . x .";
const char* const shaker = "x . x x x . x x x . x x x . x x";
const char* const openHat = ". . x . . . x . . . x . . . x .";

// Chord stabs: where in the bar (in sixteenths) the electric piano strikes, and for how long.
struct Stab {
	int step, length;
};
const Stab stabs[] = {{0, 3}, {6, 2}, {10, 2}, {14, 1}};

Instrument kickDrum() {
	Instrument i;
	i.wave = Wave::Sine;
	i.envelope = {0.001f, 0.22f, 0.0f, 0.05f};
	i.glideFrom = 3.0f;
	i.glideTime = 0.07f;
	i.gain = 0.75f;
	return i;
}

Instrument clapDrum() {
	Instrument i;
	i.wave = Wave::Noise;
	i.envelope = {0.001f, 0.12f, 0.0f, 0.05f};
	i.cutoff = 5000.0f;
	i.highpass = 900.0f;
	i.gain = 0.45f;
	return i;
}

Instrument hat(float decay, float pan) {
	Instrument i;
	i.wave = Wave::Noise;
	i.envelope = {0.001f, decay, 0.0f, 0.02f};
	i.highpass = 7000.0f;
	i.gain = 0.4f;
	i.pan = pan;
	return i;
}

Instrument bassGuitar() {
	Instrument i;
	i.wave = Wave::Pulse;
	i.envelope = {0.004f, 0.18f, 0.45f, 0.05f};
	i.cutoff = 500.0f;
	i.cutoffSweep = 1400.0f;
	i.gain = 0.45f;
	return i;
}

Instrument electricPiano() {
	Instrument i;
	i.wave = Wave::Triangle;
	i.envelope = {0.003f, 0.35f, 0.35f, 0.12f};
	i.detuneCents = 7.0f;
	i.cutoff = 1800.0f;
	i.cutoffSweep = 2500.0f;
	i.gain = 0.3f;
	return i;
}

Instrument pad(float pan) {
	Instrument i;
	i.wave = Wave::Saw;
	i.envelope = {0.35f, 0.6f, 0.8f, 0.4f};
	i.detuneCents = 9.0f;
	i.cutoff = 900.0f;
	i.gain = 0.07f;
	i.pan = pan;
	return i;
}

Instrument lead() {
	Instrument i;
	i.wave = Wave::Square;
	i.envelope = {0.008f, 0.2f, 0.6f, 0.09f};
	i.cutoff = 2200.0f;
	i.cutoffSweep = 1500.0f;
	i.vibratoHz = 5.5f;
	i.vibratoCents = 18.0f;
	i.gain = 0.2f;
	return i;
}

Instrument sparkle(float pan) {
	Instrument i;
	i.wave = Wave::Bell;
	i.envelope = {0.002f, 0.25f, 0.0f, 0.1f};
	i.gain = 0.09f;
	i.pan = pan;
	return i;
}

void drums(Buffer& out, bool poseLayer) {
	const Instrument k = kickDrum(), c = clapDrum();
	const Instrument closed = hat(0.035f, 0.25f);
	const Instrument shake = hat(0.03f, -0.35f);
	const Instrument open = hat(0.16f, 0.3f);
	for (int b = 0; b < bars; ++b) {
		const double t = b * bar;
		if (!poseLayer) {
			synth::playLine(out, k, kick, t, sixteenth, 1.0f, 55.0);
			synth::playLine(out, c, b % 8 == 7 ? clapFill : clap, t, sixteenth);
			synth::playLine(out, closed, closedHat, t, sixteenth);
		} else {
			synth::playLine(out, shake, shaker, t, sixteenth, 0.6f, 1.0);
			synth::playLine(out, open, openHat, t, sixteenth, 0.7f, 1.0);
		}
	}
}

void bassLine(Buffer& out) {
	// Disco octaves: every eighth note, the root low then an octave up.
	const Instrument bass = bassGuitar();
	for (int e = 0; e < bars * 8; ++e) {
		const Chord& chord = chordAt(e * 0.5);
		const int note = chord.bass + (e % 2 ? 12 : 0);
		synth::playNote(out, bass, e * eighth, eighth * 0.8, synth::midiToHz(note), e % 2 ? 0.75f : 1.0f);
	}
}

void harmony(Buffer& out) {
	const Instrument piano = electricPiano();
	const Instrument padLeft = pad(-0.5f), padRight = pad(0.5f);
	for (int b = 0; b < bars; ++b) {
		for (const Stab& s : stabs) {
			const double start = b * bar + s.step * sixteenth;
			const Chord& chord = chordAt(start / beat);
			for (int note : chord.voicing) {
				synth::playNote(out, piano, start, s.length * sixteenth, synth::midiToHz(note + 12),
				                s.step ? 0.8f : 1.0f);
			}
		}
		// The pad holds each chord, split across the two sides.
		for (int half = 0; half < 2; ++half) {
			const Chord& chord = chordAt(b * 4 + half * 2);
			for (size_t n = 0; n < chord.voicing.size(); ++n) {
				const Instrument& side = n % 2 ? padRight : padLeft;
				synth::playNote(out, side, b * bar + half * 2 * beat, 2 * beat, synth::midiToHz(chord.voicing[n]));
			}
		}
	}
}

void arpeggio(Buffer& out) {
	// Up and down the chord two octaves above its voicing, one note each sixteenth.
	const Instrument left = sparkle(-0.6f), right = sparkle(0.6f);
	static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
	for (int s = 0; s < bars * 16; ++s) {
		const Chord& chord = chordAt(s * 0.25);
		const int note = chord.voicing[static_cast<size_t>(order[s % 8])] + 24;
		synth::playNote(out, s % 2 ? right : left, s * sixteenth, sixteenth, synth::midiToHz(note),
		                s % 4 == 0 ? 1.0f : 0.7f);
	}
}

} // namespace

double loopSeconds() {
	return bars * bar;
}

synth::Buffer groove() {
	Buffer out(loopSeconds(), true);
	drums(out, false);
	bassLine(out);
	harmony(out);
	// Low enough that both tracks and the game's effects together stay below full scale.
	out.normalise(0.3f);
	return out;
}

synth::Buffer poseLayer() {
	Buffer out(loopSeconds(), true);
	Buffer tune(loopSeconds(), true);
	synth::playLine(tune, lead(), melody, 0.0, eighth);
	synth::echo(tune, 3 * sixteenth, 0.35f, 0.6f);
	out.mix(tune, 1.0f);
	arpeggio(out);
	drums(out, true);
	out.normalise(0.24f);
	return out;
}

} // namespace music
