// A replay as a player may hand it over ("data/replays/*.jsonl"): read, checked, and every step
// fed to the devices.
#include "FuzzSupport.h"
#include "core/Log.h"
#include "core/ReplayPlayer.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string text(reinterpret_cast<const char*>(data), size);
	std::string problem;
	try {
		std::optional<ReplayPlayer> player = ReplayPlayer::read(text, problem);
		while (player && !player->finished()) {
			static_cast<void>(player->nextTime());
			player->feedStep();
		}
	} catch (const EngineStop&) {
	}
	return 0;
}
