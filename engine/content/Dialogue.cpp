/*
 * Fills a step from its JSON once, in the constructor, reading text, triggers and conditions in
 * that order; each condition gets the same scenario pointer, which it needs to stamp its event and
 * find its predicate.
 */
#include "content/Dialogue.h"

#include "content/Condition.h"
#include "core/Event.h"
#include "core/JsonMembers.h"

Dialogue::Dialogue(const Json::Value& json, Scenario* scenario)
    : speaker(vesk::stringMember(json, "speaker", "NO_SPEAKER_DEFINED")), scenario(scenario) {
	for (const Json::Value* line : vesk::elementsOf(vesk::memberOf(json, "text"))) {
		text.push_back(vesk::textOf(*line));
	}
	for (const Json::Value* trigger : vesk::elementsOf(vesk::memberOf(json, "triggers"))) {
		triggers.push_back(std::make_unique<vesk::Event>(*trigger));
	}
	for (const Json::Value* condition : vesk::elementsOf(vesk::memberOf(json, "conditions"))) {
		conditions.push_back(std::make_unique<Condition>(*condition, scenario));
	}
}

Dialogue::~Dialogue() = default;
