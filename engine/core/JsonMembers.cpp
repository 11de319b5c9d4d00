/*
 * Wraps the JSON library's lookups and conversions so that none of them throws. findMember and
 * memberOf check that the value is an object before looking. valueAs catches the library's
 * exception and returns empty. The three typed member readers join these through memberOr, which
 * falls back when the member is absent, null or of the wrong kind.
 */
#include "core/JsonMembers.h"

#include <json/json.h>

#include <type_traits>

namespace vesk {
namespace {
// The accessor is chosen at compile time, and any type other than the four tested must be
// std::string or the static_assert fails; this is why valueAs exists only for the five types
// instantiated below.
template <typename T> T convert(const Json::Value& value) {
	if constexpr (std::is_same_v<T, bool>) {
		return value.asBool();
	} else if constexpr (std::is_same_v<T, int>) {
		return value.asInt();
	} else if constexpr (std::is_same_v<T, float>) {
		return value.asFloat();
	} else if constexpr (std::is_same_v<T, double>) {
		return value.asDouble();
	} else {
		static_assert(std::is_same_v<T, std::string>);
		return value.asString();
	}
}

template <typename T> T memberOr(const Json::Value& object, std::string_view key, const T& fallback) {
	const Json::Value& value = memberOf(object, key);
	// A null member gives the fallback before any conversion is tried, because the library would
	// read null as false, 0 or "". For example, {"speed": null} with fallback 2.5 gives 2.5, not
	// 0.
	return value.isNull() ? fallback : valueAs<T>(value).value_or(fallback);
}
} // namespace

const Json::Value* findMember(const Json::Value& object, std::string_view key) {
	// The begin/end form of find is used because a string_view need not end in a null character,
	// so key.data() alone could run past the key.
	return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

const Json::Value& memberOf(const Json::Value& object, std::string_view key) {
	// Every miss returns this one static null value by reference, so the caller's reference stays
	// valid for the whole program.
	static const Json::Value missing;
	const Json::Value* found = findMember(object, key);
	return found != nullptr ? *found : missing;
}

template <typename T> std::optional<T> valueAs(const Json::Value& value, std::string* problem) {
	// The library's conversions are the rules; asking it is the one way to keep them exactly.
	try {
		return convert<T>(value);
	} catch (const Json::Exception& e) {
		if (problem != nullptr) {
			*problem = e.what();
		}
		return std::nullopt;
	}
}

// The template body exists only in this file, so other files can call valueAs only for these five
// types; adding a type needs a line here and a branch in convert.
template std::optional<bool> valueAs<bool>(const Json::Value&, std::string*);
template std::optional<int> valueAs<int>(const Json::Value&, std::string*);
template std::optional<float> valueAs<float>(const Json::Value&, std::string*);
template std::optional<double> valueAs<double>(const Json::Value&, std::string*);
template std::optional<std::string> valueAs<std::string>(const Json::Value&, std::string*);

std::string stringMember(const Json::Value& object, std::string_view key, const std::string& fallback) {
	return memberOr(object, key, fallback);
}

bool boolMember(const Json::Value& object, std::string_view key, bool fallback) {
	return memberOr(object, key, fallback);
}

float floatMember(const Json::Value& object, std::string_view key, float fallback) {
	return memberOr(object, key, fallback);
}

std::string textOf(const Json::Value& value) {
	// Values the library can turn into text come back as that text; anything else is written as
	// JSON with empty indentation, which keeps it on one line.
	if (value.isConvertibleTo(Json::stringValue)) {
		return value.asString();
	}
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "";
	return Json::writeString(builder, value);
}

std::vector<const Json::Value*> elementsOf(const Json::Value& value) {
	std::vector<const Json::Value*> elements;
	// Other kinds give an empty vector. The pointers refer into value itself, so they are good
	// only while value lives and is not changed.
	if (value.isArray() || value.isObject()) {
		for (const Json::Value& element : value) {
			elements.push_back(&element);
		}
	}
	return elements;
}

} // namespace vesk
