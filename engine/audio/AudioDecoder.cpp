#include "audio/AudioDecoder.h"

#include "core/Files.h"
#include "core/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <limits>
#include <utility>

AudioDecoder::AudioDecoder(std::string path) : filePath(std::move(path)) {
	// Checked before libsndfile opens the file: opening a pipe would wait for a writer.
	if (const std::string reason = vesk::notAFileReason(filePath); !reason.empty()) {
		fail(reason);
		return;
	}
	SF_INFO info{};
	file = sf_open(filePath.c_str(), SFM_READ, &info);
	if (file == nullptr) {
		fail(sf_strerror(nullptr));
		return;
	}
	if (info.channels < 1) {
		fail("no channels");
		return;
	}
	channels = info.channels;
	sampleRate = info.samplerate;
	// A made-up header can claim the largest count there is.
	const std::int64_t most = std::numeric_limits<std::int64_t>::max() / channels;
	claimedSamples = std::clamp<std::int64_t>(info.frames, 0, most) * channels;
}

AudioDecoder::~AudioDecoder() {
	close();
}

void AudioDecoder::close() {
	if (file != nullptr) {
		sf_close(file);
		file = nullptr;
	}
	pending.clear();
	pendingTaken = 0;
}

void AudioDecoder::fail(const std::string& reason) {
	Log::warn("Audio file \"" + filePath + "\" could not be decoded (" + reason + "); it plays as silence");
	close();
}

int AudioDecoder::read(std::int16_t* into, int count) {
	if (file == nullptr || count <= 0) {
		return 0;
	}
	int done = 0;
	const int fromPending = std::min(count, static_cast<int>(pending.size() - pendingTaken));
	std::copy_n(pending.begin() + static_cast<std::ptrdiff_t>(pendingTaken), fromPending, into);
	pendingTaken += static_cast<std::size_t>(fromPending);
	done += fromPending;

	const int wholeFrames = (count - done) / channels * channels;
	const sf_count_t read = sf_read_short(file, into + done, wholeFrames);
	done += static_cast<int>(std::max<sf_count_t>(read, 0));
	if (read == wholeFrames && done < count) {
		// The piece ends inside a frame: the frame's rest waits for the next read.
		pending.assign(static_cast<std::size_t>(channels), 0);
		if (sf_read_short(file, pending.data(), channels) == channels) {
			pendingTaken = static_cast<std::size_t>(count - done);
			std::copy_n(pending.begin(), pendingTaken, into + done);
			done = count;
		} else {
			pending.clear();
			pendingTaken = 0;
		}
	}
	samplesInPass += done;
	// A short read is the end of the data. A file cut short ends where the decoder loses it
	// (libsndfile may call that an error): what was there plays.
	if (done < count && samplesInPass == 0) {
		fail("no audio data");
	}
	return done;
}

void AudioDecoder::rewind() {
	samplesInPass = 0;
	pending.clear();
	pendingTaken = 0;
	if (file != nullptr && sf_seek(file, 0, SEEK_SET) != 0) {
		fail(sf_strerror(file));
	}
}
