#pragma once
// What OpenAL Soft mixes, as a listener would get it: its wave driver writes the device's
// output to a file, in real time even without hardware.
#include <filesystem>
#include <string>
#include <vector>

/// Points OpenAL Soft at its wave driver, writing the mix (stereo, 32-bit float, 44.1 kHz,
/// without limiter or dither) to a file in `folder`. The driver is chosen when the first
/// device opens, so make this before any audio in the process. The file is complete once the
/// device is closed; a device opened again starts it afresh.
class HeardCapture {
public:
	static constexpr int rate = 44100;

	explicit HeardCapture(const std::filesystem::path& folder);

	/// Output frames written so far. The driver writes as it mixes, so this follows real
	/// time and marks moments to look at later.
	long framesSoFar() const;
	/// The loudest absolute sample of frames [from, to) of the capture (to the end when `to`
	/// is below 0), once the device is closed; -1 when nothing was captured.
	float loudest(long from = 0, long to = -1) const;
	/// Every captured sample, left and right interleaved, once the device is closed; empty
	/// when nothing was captured.
	std::vector<float> samples() const;

	const std::string file;
};
