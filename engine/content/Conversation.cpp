#include "content/Conversation.h"

#include "content/Dialogue.h"
#include "content/JsonMembers.h"
#include "content/Option.h"

Conversation::Conversation(const Json::Value& json, Scenario* scenario)
    : scenario(scenario), id(content::stringMember(json, "id", "NO_ID")) {
	for (const Json::Value* step : content::elementsOf(content::memberOf(json, "dialogue"))) {
		dialogue.push_back(std::make_unique<Dialogue>(*step, scenario));
	}
	for (const Json::Value* option : content::elementsOf(content::memberOf(json, "options"))) {
		options.push_back(std::make_unique<Option>(*option));
	}
}

Conversation::~Conversation() = default;
