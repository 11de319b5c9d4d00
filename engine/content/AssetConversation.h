#pragma once

#include "content/Asset.h"

#include <memory>

class Conversation;

/// A conversation written directly in the scenario's asset list; nothing to load. Owns it.
class AssetConversation final : public Asset {
public:
	AssetConversation(const Json::Value& json, Scenario* scenario);
	~AssetConversation() override;
	static AssetConversation* create(const Json::Value& json, Scenario* scenario);

	std::unique_ptr<Conversation> conversation;
};
