#pragma once

#include <string>
#include <vector>

namespace Json {
class Value;
}

/// Reading the members of authored JSON without ever throwing: a member that is missing, or
/// whose kind cannot give the value asked for (an object where text belongs), reads as its
/// default. Used by the content classes only.
namespace content {

/// The member, or a null value when it is missing or `object` is not an object.
const Json::Value& memberOf(const Json::Value& object, const char* key);
std::string stringMember(const Json::Value& object, const char* key, const std::string& fallback);
bool boolMember(const Json::Value& object, const char* key, bool fallback);
float floatMember(const Json::Value& object, const char* key, float fallback);
/// A scalar as text (numbers and booleans written out); arrays and objects in compact JSON.
std::string textOf(const Json::Value& value);
/// The elements of an array in order, or the member values of an object in the JSON library's
/// member order; any other kind has none.
std::vector<const Json::Value*> elementsOf(const Json::Value& value);

} // namespace content
