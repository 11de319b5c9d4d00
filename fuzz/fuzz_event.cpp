// An event as authored in JSON (the "type" and typed "args" of conditions and triggers).
#include "FuzzSupport.h"

#include "core/Event.h"
#include "core/Log.h"

#include <json/json.h>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	Json::CharReaderBuilder builder;
	builder["allowComments"] = true;
	const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	Json::Value json;
	std::string errors;
	const char* text = reinterpret_cast<const char*>(data);
	if (!reader->parse(text, text + size, &json, &errors)) {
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
