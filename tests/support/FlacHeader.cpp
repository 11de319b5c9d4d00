#include "support/FlacHeader.h"

std::string flacHeaderOnly(std::uint64_t frames, int channels, int sampleRate) {
	std::string flac = "fLaC";
	// The last metadata block, of type STREAMINFO, 34 bytes long.
	flac += std::string("\x80\x00\x00\x22", 4);
	const auto putBits = [&flac](std::uint64_t value, int bytes) {
		for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
			flac += static_cast<char>((value >> shift) & 0xff);
		}
	};
	putBits(4096, 2); // smallest block, in frames
	putBits(4096, 2); // largest block
	putBits(0, 3);    // smallest and largest frame in bytes: unknown
	putBits(0, 3);
	// 20 bits of sample rate, 3 of channels - 1, 5 of bits per sample - 1, 36 of frames.
	const std::uint64_t packed = static_cast<std::uint64_t>(sampleRate) << 44 |
	                             static_cast<std::uint64_t>(channels - 1) << 41 | std::uint64_t{15} << 36 |
	                             (frames & 0xFFFFFFFFFull);
	putBits(packed, 8);
	flac += std::string(16, '\0'); // no MD5 signature
	return flac;
}
