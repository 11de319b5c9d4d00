#pragma once

#include "content/NodeContent.h"

#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}
class Dialogue;
class Option;
class Scenario;

/// Authored talk: dialogue steps in file order and the choices offered at the end, each
/// naming the conversation it leads to. The engine holds the data; a game that plays
/// conversations steps through it with `currentDialogue` and `Dialogue::currentText`. Owns
/// its steps and options.
class Conversation final : public NodeContent {
public:
	/// "id" ("NO_ID" when missing), "dialogue" and "options" (arrays, or objects whose member
	/// values are taken).
	Conversation(const Json::Value& json, Scenario* scenario);
	~Conversation() override;

	/// Index of the step being shown; -1 before the first.
	int currentDialogue = -1;
	/// Not owned.
	Scenario* scenario;
	std::vector<std::unique_ptr<Option>> options;
	std::string id;
	std::vector<std::unique_ptr<Dialogue>> dialogue;
};
