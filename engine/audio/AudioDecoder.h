#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

/// An audio file open for decoding to interleaved 16-bit samples, front to back in pieces of
/// any length, and rewound for another pass: the engine's one use of libsndfile. A sound's
/// buffer reads it through once; a stream keeps it open while it plays and reads one chunk
/// at a time, so a file deleted meanwhile plays on.
///
/// What it gives is what OpenAL plays: one or two channels of 16-bit samples. Data decoded as
/// floats (Vorbis, Opus, MP3, float WAV) keeps its level, and whatever lies past full scale is
/// clipped rather than wrapped round. A file of more than two channels is mixed down to
/// stereo: the channels of each side to that side, centre channels to both at -3 dB, the
/// low-frequency channel left out, and the whole scaled so that the mix cannot pass full
/// scale.
///
/// The data ends where the file really ends (or where a file cut short stops decoding),
/// whatever its header claims, and always on a whole frame: a frame cut off by the end of the
/// file is left out. A file that cannot be opened, or gives no sample in a pass, is a warning
/// naming the file ("... it plays as silence"), given once: the file is then closed and reads
/// as empty.
class AudioDecoder final {
public:
	/// Only a regular file is opened (a pipe would wait for a writer).
	explicit AudioDecoder(std::string filePath);
	~AudioDecoder();
	AudioDecoder(const AudioDecoder&) = delete;
	AudioDecoder& operator=(const AudioDecoder&) = delete;

	/// Decodes the next `count` samples into `into`; fewer only at the end of the data (none
	/// once the file is closed). A piece may end inside a frame: the next read goes on there.
	int read(std::int16_t* into, int count);
	/// Back to the first sample, for another pass.
	void rewind();
	/// Reads go on from `sample` (from the start of its frame); false when the data does not
	/// reach it, and reads then give nothing until the next rewind or seek.
	bool seek(std::int64_t sample);
	/// Reports the file as undecodable, with the reason, and closes it.
	void fail(const std::string& reason);

	bool isOpen() const { return file != nullptr; }

	const std::string filePath;
	/// Interleaved channels of the decoded samples (1 or 2); 0 when the file did not open.
	int channels = 0;
	/// Channels the file itself holds; more than 2 are mixed down to `channels`.
	int fileChannels = 0;
	/// Frames per second; 0 when the file did not open.
	int sampleRate = 0;
	/// Samples (frames x `channels`) the header claims, which a cut or made-up file may not hold.
	std::int64_t claimedSamples = 0;
	/// OpenAL's refusal of this file's samples has been reported (see `vesk::uploadDecoded`).
	bool refusalSaid = false;

private:
	void close();
	/// Decodes up to `frames` frames into `decoded`; the number of frames decoded.
	int decodeFrames(int frames);
	/// The weights that mix the file's channels down to stereo, from where each one plays.
	void planMixDown(int format);

	SNDFILE* file = nullptr;
	/// The file's data is decoded as floats, which can lie past full scale.
	bool floatData = false;
	/// Stereo weight of each of the file's channels: left, right, left, right, ...; empty
	/// when the channels are given as they are.
	std::vector<float> mixWeights;
	std::vector<std::int16_t> shortFrames;
	std::vector<float> floatFrames;
	/// The frames decoded last, as the caller gets them.
	std::vector<std::int16_t> decoded;
	/// The rest of a frame a piece ended inside of: `decoded` from here on.
	std::size_t pendingTaken = 0;
	/// Samples read since the pass began (or from its start up to where a seek went).
	std::int64_t samplesInPass = 0;
	/// A seek went past the data.
	bool pastTheEnd = false;
};
