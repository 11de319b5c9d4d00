#include "content/Dialogue.h"

#include "content/Condition.h"
#include "content/JsonMembers.h"
#include "core/Event.h"

Dialogue::Dialogue(const Json::Value& json, Scenario* scenario)
    : speaker(content::stringMember(json, "speaker", "NO_SPEAKER_DEFINED")), scenario(scenario) {
	for (const Json::Value* line : content::elementsOf(content::memberOf(json, "text"))) {
		text.push_back(content::textOf(*line));
	}
	for (const Json::Value* trigger : content::elementsOf(content::memberOf(json, "triggers"))) {
		triggers.push_back(std::make_unique<vesk::Event>(*trigger));
	}
	for (const Json::Value* condition : content::elementsOf(content::memberOf(json, "conditions"))) {
		conditions.push_back(std::make_unique<Condition>(*condition, scenario));
	}
}

Dialogue::~Dialogue() = default;
