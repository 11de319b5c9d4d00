/*
 * Builds and owns a Conversation made from the asset's own JSON.
 */
#include "content/AssetConversation.h"

#include "content/Conversation.h"

AssetConversation::AssetConversation(const Json::Value& json, Scenario* scenario)
    : Asset(json, scenario), conversation(std::make_unique<Conversation>(json, scenario)) {
}

// The destructor is defined here, where Conversation is complete, so unique_ptr can delete it.
AssetConversation::~AssetConversation() = default;

AssetConversation* AssetConversation::create(const Json::Value& json, Scenario* scenario) {
	return new AssetConversation(json, scenario);
}
