#pragma once

#include "content/NodeContent.h"

#include <string>

namespace Json {
class Value;
}

/// A choice offered at the end of a conversation and the conversation it leads to.
class Option final : public NodeContent {
public:
	/// "label" ("" when missing) and "convoId" ("END" when missing).
	explicit Option(const Json::Value& json);

	std::string label;
	/// Id of the next conversation; "END" ends the talk.
	std::string convoId;
};
