// An audio file as a sound buffer decodes it whole (any format libsndfile reads); as a stream
// reads it, in chunks that need not hold whole frames, twice over, as a looping stream does.
#include "FuzzSupport.h"
#include "audio/AudioDecoder.h"
#include "audio/OpenAL_Buffer.h"
#include "core/Log.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openAudio();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string path = fuzzing::writeInput("data/sound", data, size);
	try {
		OpenAL_Buffer buffer(path);
		AudioDecoder stream(path);
		constexpr int chunk = 4410;
		std::vector<std::int16_t> samples(chunk);
		for (int pass = 0; pass < 2; ++pass) {
			while (stream.read(samples.data(), chunk) == chunk) {
			}
			stream.rewind();
		}
	} catch (const EngineStop&) {
	}
	return 0;
}
