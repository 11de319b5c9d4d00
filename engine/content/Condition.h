#pragma once

#include "content/NodeContent.h"

#include <memory>

namespace Json {
class Value;
}
namespace vesk {
class Event;
}
class Scenario;

/// A gate on a dialogue step: an event whose tag names a predicate the game registers with
/// the scenario (`Scenario::conditionImplementations`) and whose arguments that predicate
/// reads. Every condition also carries the string argument "scenario", the path of the file
/// it came from, so one predicate can serve several scenarios. Owns its event.
class Condition : public NodeContent {
public:
	/// The event JSON form: {"type": tag, "args": {...}}.
	Condition(const Json::Value& json, Scenario* scenario);
	~Condition() override;

	/// The registered predicate's answer; without one for the tag, an error and false.
	virtual bool evaluate();

	std::unique_ptr<vesk::Event> event;
	/// Not owned; outlives the condition.
	Scenario* scenario;
};
