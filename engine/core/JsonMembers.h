#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Json {
class Value;
}

/// Reading typed members of JSON documents, for every reader of JSON in the engine. The JSON
/// library throws when asked for a member of something that is not an object, or for a value
/// its kind cannot give (text as a number); these functions never throw, so each reader decides
/// what a bad member means: authored content reads it as its default, the settings file stops
/// with the library's message, an event skips the argument with a warning.
namespace vesk {

/// The member, or null when it is missing or `object` is not an object.
const Json::Value* findMember(const Json::Value& object, std::string_view key);
/// The member, or a null value when it is missing or `object` is not an object.
const Json::Value& memberOf(const Json::Value& object, std::string_view key);

/// `value` as a T (bool, int, float, double or std::string), converted the JSON library's way:
/// null reads as false, 0 or "", a flag as 0 or 1, a number as its text. Empty when the value's
/// kind cannot give a T (text for a number, an object for a flag, a number beyond the range of
/// int); `problem`, when given, then receives the library's message.
template <typename T> std::optional<T> valueAs(const Json::Value& value, std::string* problem = nullptr);

/// The member converted as `valueAs` does; `fallback` when it is missing, null, or of a kind
/// that cannot give the value.
std::string stringMember(const Json::Value& object, std::string_view key, const std::string& fallback);
bool boolMember(const Json::Value& object, std::string_view key, bool fallback);
float floatMember(const Json::Value& object, std::string_view key, float fallback);

/// A scalar as text (numbers and booleans written out); arrays and objects in compact JSON.
std::string textOf(const Json::Value& value);
/// The elements of an array in order, or the member values of an object in the JSON library's
/// member order; any other kind has none.
std::vector<const Json::Value*> elementsOf(const Json::Value& value);

} // namespace vesk
