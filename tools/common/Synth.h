#pragma once

#include <string>
#include <vector>

/// A very small synthesiser and sequencer for the game's music and effects: oscillators,
/// envelopes, a filter, a delay, and notes written as text. Everything is deterministic
/// (the noise source is seeded), so the generated files are the same on every run.
namespace synth {

constexpr int sampleRate = 44100;

/// A stereo take in floating point. A looping take wraps whatever sounds past its end
/// (note tails, echoes) back to its start, so the file loops without a seam.
struct Buffer {
	std::vector<float> left, right;
	bool looping = false;

	Buffer(double seconds, bool loops);
	size_t frames() const { return left.size(); }
	/// Adds one frame at index i (wrapped when looping, dropped past the end otherwise).
	void add(long long i, float l, float r);
	void mix(const Buffer& other, float gain);
	float peak() const;
	/// Both channels become their average (for effects written as mono files).
	void makeMono();
	/// Scales the take so its loudest sample has magnitude `target`.
	void normalise(float target);
};

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise, Bell };

/// Attack, decay and release in seconds; sustain as a level from 0 to 1.
struct Envelope {
	float attack = 0.005f;
	float decay = 0.1f;
	float sustain = 0.7f;
	float release = 0.1f;
};

struct Instrument {
	Wave wave = Wave::Sine;
	Envelope envelope;
	float gain = 1.0f;
	/// A second oscillator this many cents sharp makes the sound wider; 0 uses one.
	float detuneCents = 0.0f;
	float vibratoHz = 0.0f;
	float vibratoCents = 0.0f;
	/// Two-pole low-pass cut-off in Hz (0: open); the envelope adds `cutoffSweep` Hz at the
	/// start of each note, falling with the decay, for a plucked brightness.
	float cutoff = 0.0f;
	float cutoffSweep = 0.0f;
	/// One-pole high-pass in Hz (0: off), for hats and thin clicks.
	float highpass = 0.0f;
	/// The pitch starts at frequency x glideFrom and slides to the note in glideTime seconds
	/// (drum thumps, blips).
	float glideFrom = 1.0f;
	float glideTime = 0.0f;
	/// -1 is hard left, +1 hard right.
	float pan = 0.0f;
};

double midiToHz(double midi);
/// "C4" = 60, "F#3", "Bb5"; throws on anything else.
int noteNumber(const std::string& name);

/// Renders one note of `seconds` held length (the release follows) into the buffer.
void playNote(Buffer& out, const Instrument& instrument, double startSeconds, double seconds, double hz,
              float velocity = 1.0f);

/// A line of music as text: one token per step, separated by spaces. A note name
/// ("C5", "F#4") starts a note, "-" holds the previous one a step longer, "." is a rest,
/// "x" plays the instrument's own pitch (drums) and "|" is only a bar line for the reader.
/// Returns the number of steps the line spans.
int playLine(Buffer& out, const Instrument& instrument, const std::string& line, double startSeconds,
             double stepSeconds, float velocity = 1.0f, double drumHz = 0.0);

/// A feedback echo; with a looping take the echoes run over the seam.
void echo(Buffer& buffer, double delaySeconds, float feedback, float wet);

/// Writes the take as Ogg Vorbis, stereo or (`mono` true, the channels averaged) mono.
/// Returns false when the file could not be written.
bool writeOgg(const std::string& path, const Buffer& buffer, bool mono, double quality = 0.6);

} // namespace synth
