// A conversation as authored in JSON: dialogue steps with their texts, triggers and
// conditions, and the options that end it.
#include "FuzzSupport.h"
#include "content/Condition.h"
#include "content/Conversation.h"
#include "content/Dialogue.h"
#include "content/Option.h"
#include "content/Scenario.h"
#include "core/Event.h"
#include "core/Log.h"

#include <json/json.h>

namespace {
Scenario* scenario = nullptr;
ConditionImplementations implementations = {
    {"always", [](vesk::Event*) { return true; }},
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openAudio();
	fuzzing::openFreeType();
	// Texture samplers load their pictures as they are read.
	fuzzing::openGl();
	// Conditions name the scenario they belong to and look their implementations up there.
	scenario = new Scenario(fuzzing::writeInput("data/scenario.json", reinterpret_cast<const std::uint8_t*>("{}"), 2));
	scenario->conditionImplementations = &implementations;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	Json::Value json;
	if (!fuzzing::readJson(data, size, json)) {
		return 0;
	}
	try {
		Conversation conversation(json, scenario);
		for (const auto& step : conversation.dialogue) {
			for (const auto& condition : step->conditions) {
				try {
					condition->evaluate();
				} catch (const EngineStop&) {
					// An unknown condition is a stop; the others still get their turn.
				}
			}
		}
	} catch (const EngineStop&) {
	}
	return 0;
}
