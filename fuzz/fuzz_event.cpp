// An event as authored in JSON (the "type" and typed "args" of conditions and triggers).
#include "FuzzSupport.h"
#include "core/Event.h"
#include "core/Log.h"

#include <json/json.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	Json::Value json;
	if (!fuzzing::readJson(data, size, json)) {
		return 0;
	}
	try {
		vesk::Event event(json);
		// Reading back what was read, by every kind of accessor, is where a wrong kind would show.
		for (const auto& [name, value] : event.intArgs) {
			event.getIntArg(name);
			event.getFloatArg(name);
			event.getStringArg(name);
		}
		for (const auto& [name, value] : event.floatArgs) {
			event.getFloatArg(name);
		}
		for (const auto& [name, value] : event.stringArgs) {
			event.getStringArg(name);
		}
	} catch (const EngineStop&) {
	}
	return 0;
}
