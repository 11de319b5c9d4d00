/*
 * Implements the synthesiser and sequencer. playLine turns text tokens into note starts and
 * lengths. playNote renders each note sample by sample (oscillator, envelope, glide, vibrato,
 * filters, pan) and adds it into a Buffer, whose add wraps or drops frames past the end. echo, mix
 * and normalise then work on whole buffers, and writeOgg encodes through libsndfile and rewrites
 * the pages with a fixed serial. The noise generator's state is shared by every noise note in the
 * run, so the noise heard depends on the order in which notes are rendered.
 */
#include "common/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

constexpr double twoPi = 6.283185307179586;

/// The noise source: a fixed linear congruential generator, so every run makes the same files.
std::uint32_t noiseState = 0x1234567u;
float whiteNoise() {
	// Steps the 32-bit generator with wrap-around arithmetic and keeps its top 24 bits. Dividing
	// those by 2^23 gives 0 to just under 2, so the result lies in [-1, 1).
	noiseState = noiseState * 1664525u + 1013904223u;
	return static_cast<float>(noiseState >> 8) / 8388608.0f - 1.0f;
}

/// Softens the corner of a square or saw wave where it jumps (polyBLEP), which keeps high
/// notes free of the fizz that plain digital edges make.
double polyBlep(double t, double dt) {
	// t is the phase in cycles and dt the phase step per sample. Within one step after the jump
	// the correction runs from -1 at t = 0 up to 0; within one step before it, from 0 up to 1 at t
	// = 1. Together these round off the edge.
	if (t < dt) {
		t /= dt;
		return t + t - t * t - 1.0;
	}
	if (t > 1.0 - dt) {
		t = (t - 1.0) / dt;
		return t * t + t + t + 1.0;
	}
	return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double t) {
	switch (wave) {
	case Wave::Sine:
		return std::sin(twoPi * phase);
	case Wave::Triangle:
		// Rises from -1 at phase 0 to 1 at phase 0.5, then falls back.
		return 1.0 - 4.0 * std::abs(phase - 0.5);
	case Wave::Square: {
		double v = phase < 0.5 ? 1.0 : -1.0;
		v += polyBlep(phase, dt);
		// The falling edge sits at phase 0.5, so the correction is taken at the phase shifted by
		// half a cycle and subtracted.
		v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
		return v * 0.7;
	}
	case Wave::Pulse: {
		double v = phase < 0.25 ? 1.0 : -1.0;
		v += polyBlep(phase, dt);
		// The pulse is high for the first quarter; adding 0.75 maps its falling edge at 0.25 onto
		// the wrap point, where polyBlep acts.
		v -= polyBlep(std::fmod(phase + 0.75, 1.0), dt);
		return v * 0.7;
	}
	case Wave::Saw:
		// Rises from -1 to 1 over the cycle and drops at the wrap, hence the single subtracted
		// correction.
		return (2.0 * phase - 1.0 - polyBlep(phase, dt)) * 0.7;
	case Wave::Noise:
		return whiteNoise();
	case Wave::Bell: {
		// A struck bar: a few partials, the higher ones dying sooner.
		struct Partial {
			double ratio, amplitude, decay;
		};
		// Decay rates are per second from the note's start. The fundamental does not decay, which
		// leaves its fade to the envelope.
		static constexpr Partial partials[] = {
		    {1.0, 1.0, 0.0}, {2.0, 0.45, 3.0}, {3.0, 0.22, 5.0}, {4.16, 0.16, 8.0}, {5.43, 0.09, 12.0}};
		double v = 0.0;
		for (const Partial& p : partials) {
			v += p.amplitude * std::exp(-p.decay * t) * std::sin(twoPi * std::fmod(phase * p.ratio, 1.0));
		}
		return v * 0.6;
	}
	}
	return 0.0;
}

/// Envelope level while the note is held (t seconds after its start).
double heldLevel(const Envelope& e, double t) {
	// With attack 0 this branch never runs, so there is no division by zero; decay is clamped the
	// same way. After one decay time the part above sustain has fallen by e^-5, so sustain 0.7
	// with decay 0.1 s gives about 0.702 at attack + 0.1 s.
	if (t < e.attack) {
		return t / e.attack;
	}
	return e.sustain + (1.0 - e.sustain) * std::exp(-5.0 * (t - e.attack) / std::max(e.decay, 1e-4f));
}

/// Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, no reflection, zero start.
std::uint32_t oggCrc(const std::uint8_t* data, size_t size) {
	// Bits are shifted in most significant first, with no final inversion.
	std::uint32_t crc = 0;
	for (size_t i = 0; i < size; ++i) {
		crc ^= static_cast<std::uint32_t>(data[i]) << 24;
		for (int bit = 0; bit < 8; ++bit) {
			crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
		}
	}
	return crc;
}

/// libsndfile gives every Ogg stream a random serial number, so two runs would write
/// different files from the same sound. Setting one fixed serial (and the page checksums
/// that cover it) makes the generated files reproducible.
bool setOggSerial(const std::string& path, std::uint32_t serial) {
	std::vector<std::uint8_t> bytes;
	{
		std::ifstream in(path, std::ios::binary);
		bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// Walks the pages. Header bytes 14 to 17 hold the serial and 22 to 25 the checksum, both
	// little-endian, and byte 26 holds the segment count. The segment table that follows gives
	// lengths that add up to the body. A header or length that does not fit returns false before
	// anything is rewritten.
	size_t at = 0;
	while (at + 27 <= bytes.size()) {
		if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') {
			return false;
		}
		const size_t segments = bytes[at + 26];
		if (at + 27 + segments > bytes.size()) {
			return false;
		}
		size_t size = 27 + segments;
		for (size_t i = 0; i < segments; ++i) {
			size += bytes[at + 27 + i];
		}
		if (at + size > bytes.size()) {
			return false;
		}
		for (int i = 0; i < 4; ++i) {
			bytes[at + 14 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(serial >> (8 * i));
			// The checksum field must be zero while the CRC is taken over the whole page.
			bytes[at + 22 + static_cast<size_t>(i)] = 0;
		}
		const std::uint32_t crc = oggCrc(&bytes[at], size);
		for (int i = 0; i < 4; ++i) {
			bytes[at + 22 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
		}
		at += size;
	}
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	// True only if the pages cover the file exactly and the rewrite succeeded.
	return at == bytes.size() && static_cast<bool>(out);
}

} // namespace

// The frame count rounds seconds x 44100, so 2 s gives 88200 frames.
Buffer::Buffer(double seconds, bool loops)
    : left(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f),
      right(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f), looping(loops) {
}

void Buffer::add(long long i, float l, float r) {
	const long long n = static_cast<long long>(frames());
	if (looping) {
		// The modulo is taken twice so that negative indices wrap too: with 100 frames, -3 becomes
		// 97 and 205 becomes 5.
		i = ((i % n) + n) % n;
	} else if (i < 0 || i >= n) {
		return;
	}
	left[static_cast<size_t>(i)] += l;
	right[static_cast<size_t>(i)] += r;
}

void Buffer::mix(const Buffer& other, float gain) {
	// Only the frames both takes share are mixed; anything in other past this take's end is
	// ignored.
	for (size_t i = 0; i < std::min(frames(), other.frames()); ++i) {
		left[i] += other.left[i] * gain;
		right[i] += other.right[i] * gain;
	}
}

float Buffer::peak() const {
	float p = 0.0f;
	for (size_t i = 0; i < frames(); ++i) {
		p = std::max({p, std::abs(left[i]), std::abs(right[i])});
	}
	return p;
}

void Buffer::makeMono() {
	for (size_t i = 0; i < frames(); ++i) {
		left[i] = right[i] = 0.5f * (left[i] + right[i]);
	}
}

void Buffer::normalise(float target) {
	const float p = peak();
	// A silent take is left alone, which keeps target / p from dividing by zero.
	if (p <= 0.0f) {
		return;
	}
	for (size_t i = 0; i < frames(); ++i) {
		left[i] *= target / p;
		right[i] *= target / p;
	}
}

double midiToHz(double midi) {
	return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

int noteNumber(const std::string& name) {
	static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
	if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
		throw std::invalid_argument("not a note: " + name);
	}
	int n = semitone[name[0] - 'A'];
	size_t i = 1;
	if (name[i] == '#') {
		++n;
		++i;
	} else if (name[i] == 'b') {
		--n;
		++i;
	}
	// "F#3" gives 5 + 1 + 12 x 4 = 54, "Bb5" gives 11 - 1 + 12 x 6 = 82 and "C-1" gives 0. Only a
	// lowercase b flattens the note, and std::stoi throws when no digits follow.
	return n + 12 * (std::stoi(name.substr(i)) + 1);
}

void playNote(Buffer& out, const Instrument& in, double startSeconds, double seconds, double hz, float velocity) {
	const Envelope& e = in.envelope;
	const double total = seconds + e.release;
	const long long count = static_cast<long long>(total * sampleRate);
	const long long start = std::llround(startSeconds * sampleRate);
	const double releaseLevel = heldLevel(e, seconds);
	// Constant-power pan: pan -1 gives angle 0 (left gain 1, right 0), pan 0 gives pi / 4 (both
	// about 0.707), and pan +1 gives pi / 2.
	const double angle = (std::clamp(in.pan, -1.0f, 1.0f) + 1.0) * twoPi / 8.0;
	const double gainL = std::cos(angle) * in.gain * velocity;
	const double gainR = std::sin(angle) * in.gain * velocity;
	const double detune = std::pow(2.0, in.detuneCents / 1200.0);

	// The second oscillator starts a quarter cycle ahead, so the detuned pair does not begin
	// exactly in step.
	double phase1 = 0.0, phase2 = 0.25;
	double low1 = 0.0, low2 = 0.0, highState = 0.0;
	for (long long i = 0; i < count; ++i) {
		const double t = static_cast<double>(i) / sampleRate;
		// After note-off the level falls from where the held envelope stood, with the same e^-5
		// drop per release time.
		double level = t < seconds ? heldLevel(e, t) : releaseLevel * std::exp(-5.0 * (t - seconds) / e.release);
		// The last few milliseconds fade to nothing, so no note ends on a step.
		level *= std::min(1.0, (total - t) / 0.004);

		double ratio = 1.0;
		if (in.glideTime > 0.0f && t < in.glideTime) {
			// A geometric slide from glideFrom to 1. With glideFrom 4 and glideTime 0.1 s, the
			// pitch starts two octaves up and is one octave up at 0.05 s.
			ratio = std::pow(in.glideFrom, 1.0 - t / in.glideTime);
		}
		if (in.vibratoCents > 0.0f) {
			// The vibrato depth grows over the first quarter second.
			const double depth = std::min(1.0, t / 0.25) * in.vibratoCents / 1200.0;
			ratio *= std::pow(2.0, depth * std::sin(twoPi * in.vibratoHz * t));
		}
		const double f = hz * ratio;
		const double dt = f / sampleRate;
		double v = oscillator(in.wave, phase1, dt, t);
		// The phase advances by the current frequency each sample, so glide and vibrato bend the
		// pitch without phase jumps.
		phase1 = std::fmod(phase1 + dt, 1.0);
		if (in.detuneCents != 0.0f) {
			v = 0.5 * (v + oscillator(in.wave, phase2, dt * detune, t));
			phase2 = std::fmod(phase2 + dt * detune, 1.0);
		}

		if (in.cutoff > 0.0f) {
			const double sweep = in.cutoffSweep * std::exp(-5.0 * t / std::max(e.decay, 1e-4f));
			// The swept cut-off is capped at 0.45 x 44100 = 19845 Hz, below the Nyquist frequency.
			const double c = std::min(in.cutoff + sweep, 0.45 * sampleRate);
			const double a = 1.0 - std::exp(-twoPi * c / sampleRate);
			// Two one-pole stages in series make the two-pole low-pass, and their state starts at
			// zero for every note.
			low1 += a * (v - low1);
			low2 += a * (low1 - low2);
			v = low2;
		}
		if (in.highpass > 0.0f) {
			const double a = 1.0 - std::exp(-twoPi * in.highpass / sampleRate);
			highState += a * (v - highState);
			// The high-pass is the input minus its own one-pole low-pass.
			v -= highState;
		}
		v *= level;
		out.add(start + i, static_cast<float>(v * gainL), static_cast<float>(v * gainR));
	}
}

int playLine(Buffer& out, const Instrument& instrument, const std::string& line, double startSeconds,
             double stepSeconds, float velocity, double drumHz) {
	std::istringstream tokens(line);
	std::string token;
	int step = 0;
	// noteStart -1 means no note is pending, so a "-" after a rest only counts a step. For
	// example, "C4 - - . x" plays C4 from step 0 for three steps and the drum pitch at step 4,
	// then returns 5. Any other token goes to noteNumber, which may throw.
	int noteStart = -1, noteSteps = 0;
	double noteHz = 0.0;
	auto flush = [&] {
		if (noteStart >= 0) {
			playNote(out, instrument, startSeconds + noteStart * stepSeconds, noteSteps * stepSeconds, noteHz,
			         velocity);
		}
		noteStart = -1;
	};
	while (tokens >> token) {
		if (token == "|") {
			continue;
		}
		if (token == "-") {
			++noteSteps;
		} else {
			flush();
			if (token == "x") {
				noteStart = step;
				noteSteps = 1;
				noteHz = drumHz;
			} else if (token != ".") {
				noteStart = step;
				noteSteps = 1;
				noteHz = midiToHz(noteNumber(token));
			}
		}
		++step;
	}
	flush();
	return step;
}

void echo(Buffer& buffer, double delaySeconds, float feedback, float wet) {
	const long long n = static_cast<long long>(buffer.frames());
	const long long d = std::llround(delaySeconds * sampleRate);
	std::vector<float> echoL(static_cast<size_t>(n), 0.0f), echoR(static_cast<size_t>(n), 0.0f);
	// Ping-pong: each repeat changes side. A looping take is run round several times so the
	// echoes of its end are heard at its start, exactly as they would be while it loops.
	const int passes = buffer.looping ? 4 : 1;
	for (long long k = 0; k < n * passes; ++k) {
		const long long i = k % n;
		const long long j = k - d;
		if (j < 0) {
			continue;
		}
		const size_t src = static_cast<size_t>(j % n);
		const float dry = 0.5f * (buffer.left[src] + buffer.right[src]);
		// The first repeat lands left at delay d with gain feedback, the next right at 2d with
		// feedback squared, and so on. The dry signal is read before any echo is added to the
		// buffer.
		echoL[static_cast<size_t>(i)] = feedback * (dry + echoR[src]);
		echoR[static_cast<size_t>(i)] = feedback * echoL[src];
	}
	for (long long i = 0; i < n; ++i) {
		buffer.left[static_cast<size_t>(i)] += wet * echoL[static_cast<size_t>(i)];
		buffer.right[static_cast<size_t>(i)] += wet * echoR[static_cast<size_t>(i)];
	}
}

bool writeOgg(const std::string& path, const Buffer& buffer, bool mono, double quality) {
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = mono ? 1 : 2;
	info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (!file) {
		return false;
	}
	sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
	std::vector<float> interleaved;
	interleaved.reserve(buffer.frames() * static_cast<size_t>(info.channels));
	for (size_t i = 0; i < buffer.frames(); ++i) {
		if (mono) {
			interleaved.push_back(0.5f * (buffer.left[i] + buffer.right[i]));
		} else {
			interleaved.push_back(buffer.left[i]);
			interleaved.push_back(buffer.right[i]);
		}
	}
	const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(buffer.frames()));
	sf_close(file);
	// The serial is rewritten only after every frame was written; a short write or a failed
	// rewrite returns false.
	return written == static_cast<sf_count_t>(buffer.frames()) && setOggSerial(path, 0x506f7365u);
}

} // namespace synth
