/*
 * Builds every step and option once, in the constructor, each owned through unique_ptr; the
 * scenario pointer is passed down to the steps, while options are made from their JSON alone.
 */
#include "content/Conversation.h"

#include "content/Dialogue.h"
#include "content/Option.h"
#include "core/JsonMembers.h"

Conversation::Conversation(const Json::Value& json, Scenario* scenario)
    : scenario(scenario), id(vesk::stringMember(json, "id", "NO_ID")) {
	for (const Json::Value* step : vesk::elementsOf(vesk::memberOf(json, "dialogue"))) {
		dialogue.push_back(std::make_unique<Dialogue>(*step, scenario));
	}
	for (const Json::Value* option : vesk::elementsOf(vesk::memberOf(json, "options"))) {
		options.push_back(std::make_unique<Option>(*option));
	}
}

Conversation::~Conversation() = default;
