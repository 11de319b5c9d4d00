#include "audio/Effects.h"

#include <cmath>

namespace effects {

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Instrument;
using synth::Wave;

/// Sounds heard on their own (the engine's) peak here.
constexpr float effectPeak = 0.7f;
/// The game's effects play over both music tracks: lower, so the whole mix stays below full
/// scale (make_audio checks the sum).
constexpr float gameEffectPeak = 0.28f;

Instrument bell(float decay, float gain) {
	Instrument i;
	i.wave = Wave::Bell;
	i.envelope = {0.002f, decay, 0.0f, decay};
	i.gain = gain;
	return i;
}

Instrument noisePuff(float attack, float decay, float cutoff, float highpass, float gain) {
	Instrument i;
	i.wave = Wave::Noise;
	i.envelope = {attack, decay, 0.0f, 0.03f};
	i.cutoff = cutoff;
	i.highpass = highpass;
	i.gain = gain;
	return i;
}

Instrument glide(Wave wave, float from, float time, Envelope envelope, float gain) {
	Instrument i;
	i.wave = wave;
	i.glideFrom = from;
	i.glideTime = time;
	i.envelope = envelope;
	i.gain = gain;
	return i;
}

double hz(const char* note) {
	return synth::midiToHz(synth::noteNumber(note));
}

/// A camera shutter: two short clicks, the second one softer ("ka-chick").
void shutter(Buffer& out) {
	const Instrument click = noisePuff(0.0005f, 0.012f, 9000.0f, 1500.0f, 0.6f);
	synth::playNote(out, click, 0.0, 0.008, 1.0);
	synth::playNote(out, click, 0.055, 0.008, 1.0, 0.6f);
}

Buffer finish(Buffer out, float peak = gameEffectPeak) {
	out.makeMono();
	out.normalise(peak);
	return out;
}

} // namespace

Buffer poseIn() {
	Buffer out(0.5, false);
	synth::playNote(out, noisePuff(0.06f, 0.08f, 6000.0f, 2000.0f, 0.25f), 0.0, 0.1, 1.0);
	synth::playNote(out, glide(Wave::Triangle, 0.4f, 0.12f, {0.005f, 0.15f, 0.3f, 0.08f}, 0.6f), 0.0, 0.12, hz("E6"));
	synth::playNote(out, bell(0.18f, 0.35f), 0.07, 0.05, hz("G6"));
	synth::playNote(out, bell(0.22f, 0.35f), 0.13, 0.05, hz("C7"));
	return finish(out);
}

Buffer poseOut() {
	Buffer out(0.4, false);
	synth::playNote(out, noisePuff(0.03f, 0.1f, 2500.0f, 400.0f, 0.2f), 0.0, 0.08, 1.0);
	synth::playNote(out, glide(Wave::Triangle, 2.0f, 0.13f, {0.005f, 0.12f, 0.3f, 0.1f}, 0.6f), 0.0, 0.12, hz("C5"));
	return finish(out);
}

Buffer flash() {
	Buffer out(1.4, false);
	shutter(out);
	// A major arpeggio that climbs: the sound of a shot that worked.
	const char* const chime[] = {"C6", "E6", "G6", "C7"};
	for (int i = 0; i < 4; ++i) {
		synth::playNote(out, bell(0.55f, 0.3f), 0.06 + 0.045 * i, 0.08, hz(chime[i]), 0.8f + 0.05f * i);
	}
	synth::playNote(out, bell(0.4f, 0.12f), 0.27, 0.05, hz("E7"));
	synth::playNote(out, bell(0.4f, 0.1f), 0.32, 0.05, hz("G7"));
	synth::echo(out, 0.09, 0.3f, 0.5f);
	return finish(out);
}

Buffer flashWrong() {
	Buffer out(0.9, false);
	shutter(out);
	// Two soft, round notes that sag downwards: not harsh, just "nope".
	Instrument horn = glide(Wave::Square, 1.0f, 0.0f, {0.01f, 0.2f, 0.6f, 0.08f}, 0.35f);
	horn.cutoff = 700.0f;
	horn.cutoffSweep = 500.0f;
	synth::playNote(out, horn, 0.09, 0.13, hz("E4"));
	horn.glideFrom = 1.19f;
	horn.glideTime = 0.3f;
	horn.vibratoHz = 6.0f;
	horn.vibratoCents = 30.0f;
	synth::playNote(out, horn, 0.27, 0.32, hz("Bb3"), 0.9f);
	return finish(out);
}

Buffer defaultSound() {
	Buffer out(1.4, false);
	synth::playNote(out, bell(0.6f, 0.35f), 0.0, 0.1, hz("G5"));
	synth::playNote(out, bell(0.8f, 0.35f), 0.14, 0.1, hz("C6"));
	Instrument pad = glide(Wave::Triangle, 1.0f, 0.0f, {0.05f, 0.5f, 0.4f, 0.4f}, 0.12f);
	synth::playNote(out, pad, 0.0, 0.5, hz("C4"));
	synth::playNote(out, pad, 0.0, 0.5, hz("G4"));
	return finish(out, effectPeak);
}

Buffer engineSplash() {
	Buffer out(10.0, false);
	// The picture rolls through fifty repeats and slows to rest at 6 s; each repeat that
	// passes is a tick, climbing a pentatonic scale. Tick times invert the roll's motion
	// (offset = -50 (e^3 + 1) with e running from -1 to 0 over the first 6 seconds).
	const int scale[] = {0, 2, 4, 7, 9};
	Instrument tick = glide(Wave::Triangle, 1.0f, 0.0f, {0.001f, 0.06f, 0.0f, 0.03f}, 0.3f);
	tick.cutoff = 3000.0f;
	for (int k = 1; k < 50; ++k) {
		const double e = std::cbrt(k / 50.0 - 1.0);
		const double t = 6.0 * (e + 1.0);
		const int note = 72 + scale[k % 5] + 12 * (k / 5 % 2);
		synth::playNote(out, tick, t, 0.03, synth::midiToHz(note), static_cast<float>(0.25 + 0.75 * t / 6.0));
	}
	// Landing: a warm C major ninth, bells over a soft pad.
	const char* const bells[] = {"C5", "E5", "G5", "B5", "D6"};
	for (int i = 0; i < 5; ++i) {
		synth::playNote(out, bell(1.6f, 0.25f), 6.0 + 0.03 * i, 0.2, hz(bells[i]));
	}
	Instrument pad = glide(Wave::Saw, 1.0f, 0.0f, {0.02f, 1.0f, 0.5f, 1.2f}, 0.1f);
	pad.cutoff = 1200.0f;
	pad.detuneCents = 8.0f;
	for (const char* n : {"C3", "G3", "E4"}) {
		synth::playNote(out, pad, 6.0, 1.8, hz(n));
	}
	// Leaving from 8 s: the roll speeds up again (offset = -25 e^5, e = 4 (t/10 - 0.8)),
	// with a rising whoosh under it.
	for (int k = 1; k <= 7; ++k) {
		const double t = 10.0 * (0.8 + std::pow(k / 25.0, 0.2) / 4.0);
		synth::playNote(out, tick, t, 0.03, synth::midiToHz(84 + scale[k % 5]), 0.6f);
	}
	for (int g = 0; g < 24; ++g) {
		const double t = 8.0 + g * 0.075;
		const float cutoff = 400.0f + 250.0f * static_cast<float>(g);
		const float swell = static_cast<float>(std::sin(3.14159265 * (g + 0.5) / 24.0));
		synth::playNote(out, noisePuff(0.05f, 0.1f, cutoff, 200.0f, 0.12f), t, 0.1, 1.0, swell);
	}
	return finish(out, effectPeak);
}

Buffer makersSplash() {
	Buffer out(4.0, false);
	// The picture springs in: a swoop up, landing with a pop.
	synth::playNote(out, glide(Wave::Triangle, 0.35f, 0.3f, {0.01f, 0.3f, 0.6f, 0.08f}, 0.4f), 0.0, 0.3, hz("A5"));
	synth::playNote(out, glide(Wave::Sine, 2.0f, 0.04f, {0.001f, 0.05f, 0.0f, 0.02f}, 0.5f), 0.3, 0.04, hz("A4"));
	// The quail: a falling "quor", a trilled "rrin".
	synth::playNote(out, glide(Wave::Sine, 1.4f, 0.08f, {0.005f, 0.1f, 0.5f, 0.04f}, 0.3f), 0.45, 0.09, 1600.0);
	Instrument trill = glide(Wave::Sine, 1.0f, 0.0f, {0.01f, 0.2f, 0.6f, 0.06f}, 0.25f);
	trill.vibratoHz = 28.0f;
	trill.vibratoCents = 90.0f;
	synth::playNote(out, trill, 0.6, 0.24, 2000.0);
	// A little jingle while the name shows.
	const char* const jingle[] = {"E6", "G6", "C7"};
	for (int i = 0; i < 3; ++i) {
		synth::playNote(out, bell(0.7f, 0.25f), 0.95 + 0.1 * i, 0.08, hz(jingle[i]));
	}
	// Pulled away from 2 s: a slide whistle that lifts a little, then falls off.
	Instrument whistle = glide(Wave::Sine, 0.85f, 0.4f, {0.05f, 0.3f, 0.8f, 0.05f}, 0.22f);
	whistle.vibratoHz = 5.0f;
	whistle.vibratoCents = 15.0f;
	synth::playNote(out, whistle, 2.0, 0.4, 900.0);
	whistle.glideFrom = 900.0f / 260.0f;
	whistle.glideTime = 1.4f;
	whistle.envelope = {0.01f, 1.4f, 0.0f, 0.2f};
	synth::playNote(out, whistle, 2.4, 1.4, 260.0);
	return finish(out, effectPeak);
}

} // namespace effects
