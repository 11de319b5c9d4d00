/*
 * Copies both strings out in the constructor; the JSON is not kept.
 */
#include "content/Option.h"

#include "core/JsonMembers.h"

Option::Option(const Json::Value& json)
    : label(vesk::stringMember(json, "label", "")), convoId(vesk::stringMember(json, "convoId", "END")) {
}
