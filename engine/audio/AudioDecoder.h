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
/// The data ends where the file really ends (or where a file cut short stops decoding),
/// whatever its header claims. A file that cannot be opened, or gives no sample in a pass, is a
/// warning naming the file ("... it plays as silence"), given once: the file is then closed and
/// reads as empty.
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
	/// Reports the file as undecodable, with the reason, and closes it.
	void fail(const std::string& reason);

	bool isOpen() const { return file != nullptr; }

	const std::string filePath;
	/// Interleaved channels; 0 when the file did not open.
	int channels = 0;
	/// Frames per second; 0 when the file did not open.
	int sampleRate = 0;
	/// Samples (frames x channels) the header claims, which a cut or made-up file may not hold.
	std::int64_t claimedSamples = 0;

private:
	void close();

	SNDFILE* file = nullptr;
	/// The rest of a frame a piece ended inside of; libsndfile reads whole frames only.
	std::vector<std::int16_t> pending;
	std::size_t pendingTaken = 0;
	/// Samples read since the pass began.
	std::int64_t samplesInPass = 0;
};
