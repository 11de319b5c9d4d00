#include "content/Option.h"

#include "content/JsonMembers.h"

Option::Option(const Json::Value& json)
    : label(content::stringMember(json, "label", "")), convoId(content::stringMember(json, "convoId", "END")) {
}
