/*
 * Turns an event into a yes/no check: the constructor stamps the event with the scenario's path,
 * and each evaluate looks its tag up afresh in the scenario's predicate map.
 */
#include "content/Condition.h"

#include "content/Scenario.h"
#include "core/Event.h"
#include "core/Log.h"

Condition::Condition(const Json::Value& json, Scenario* scenario)
    : event(std::make_unique<vesk::Event>(json)), scenario(scenario) {
	if (scenario != nullptr) {
		event->setStringArg("scenario", scenario->src);
	}
}

Condition::~Condition() = default;

bool Condition::evaluate() {
	const ConditionImplementations* implementations =
	    scenario != nullptr ? scenario->conditionImplementations : nullptr;
	if (implementations != nullptr) {
		const auto found = implementations->find(event->tag);
		// An empty function counts as no predicate.
		if (found != implementations->end() && found->second) {
			return found->second(event.get());
		}
	}
	Log::error("No condition implementation found for condition " + event->tag);
	return false;
}
