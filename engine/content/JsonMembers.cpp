/*
 * Every getter goes through memberOf, which answers anything absent with one shared static null
 * value; the getters then test for null and for convertibility before converting.
 */
#include "content/JsonMembers.h"

#include <json/json.h>

namespace content {

const Json::Value& memberOf(const Json::Value& object, const char* key) {
	// Static, so the returned reference outlives the call.
	static const Json::Value missing;
	if (!object.isObject()) {
		return missing;
	}
	const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
	return found != nullptr ? *found : missing;
}

std::string stringMember(const Json::Value& object, const char* key, const std::string& fallback) {
	const Json::Value& value = memberOf(object, key);
	// The null test matters: the JSON library counts null as convertible to string, bool and real,
	// so a null member would otherwise read as "", false or 0 instead of the fallback.
	return !value.isNull() && value.isConvertibleTo(Json::stringValue) ? value.asString() : fallback;
}

bool boolMember(const Json::Value& object, const char* key, bool fallback) {
	const Json::Value& value = memberOf(object, key);
	return !value.isNull() && value.isConvertibleTo(Json::booleanValue) ? value.asBool() : fallback;
}

float floatMember(const Json::Value& object, const char* key, float fallback) {
	const Json::Value& value = memberOf(object, key);
	return !value.isNull() && value.isConvertibleTo(Json::realValue) ? value.asFloat() : fallback;
}

std::string textOf(const Json::Value& value) {
	// Numbers and booleans pass this test, so 3 gives "3" and true gives "true".
	if (value.isConvertibleTo(Json::stringValue)) {
		return value.asString();
	}
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "";
	return Json::writeString(builder, value);
}

std::vector<const Json::Value*> elementsOf(const Json::Value& value) {
	std::vector<const Json::Value*> elements;
	if (value.isArray() || value.isObject()) {
		for (const Json::Value& element : value) {
			elements.push_back(&element);
		}
	}
	return elements;
}

} // namespace content
