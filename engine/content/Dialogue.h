#pragma once

#include "content/NodeContent.h"

#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}
namespace vesk {
class Event;
}
class Condition;
class Scenario;

/// One step of a conversation: who speaks, the lines in order, the events the step raises
/// and the conditions that gate it. Owns its events and conditions.
class Dialogue final : public NodeContent {
public:
	/// "speaker" ("NO_SPEAKER_DEFINED" when missing), "text", "triggers", "conditions"; each
	/// list may also be given as an object, whose member values are taken.
	Dialogue(const Json::Value& json, Scenario* scenario);
	~Dialogue() override;

	std::string speaker;
	std::vector<std::string> text;
	/// Index of the line being shown; -1 before the first.
	int currentText = -1;
	/// Ready to be queued on an event manager.
	std::vector<std::unique_ptr<vesk::Event>> triggers;
	std::vector<std::unique_ptr<Condition>> conditions;
	/// Not owned.
	Scenario* scenario;
};
