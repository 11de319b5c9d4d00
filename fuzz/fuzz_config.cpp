// The configuration file as a player may leave it ("data/config.json").
#include "FuzzSupport.h"
#include "core/Configuration.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string path = fuzzing::writeInput("data/config.json", data, size);
	Configuration config;
	try {
		config.load(path);
	} catch (const EngineStop&) {
	}
	return 0;
}
