// An audio file as a sound buffer decodes it (any format libsndfile reads).
#include "FuzzSupport.h"

#include "audio/OpenAL_Buffer.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openAudio();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string path = fuzzing::writeInput("data/sound", data, size);
	try {
		OpenAL_Buffer buffer(path);
	} catch (const EngineStop&) {
	}
	return 0;
}
