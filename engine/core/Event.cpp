#include "core/Event.h"

#include "core/Log.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>

namespace vesk {
namespace {
// jsoncpp throws when asked for a member of a non-object; a malformed event is read as if
// the member were missing instead.
const Json::Value& memberOf(const Json::Value& object, const char* key) {
	static const Json::Value missing;
	if (!object.isObject()) {
		return missing;
	}
	const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
	return found != nullptr ? *found : missing;
}

std::string upperCase(std::string text) {
	std::transform(text.begin(), text.end(), text.begin(),
	               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
	return text;
}
} // namespace

Event::Event(const char* tag) : tag(tag) {
}

Event::Event(const std::string& tag) : tag(tag) {
}

Event::Event(const Json::Value& json) {
	const Json::Value& type = memberOf(json, "type");
	if (type.isConvertibleTo(Json::stringValue)) {
		tag = type.asString();
	}
	const Json::Value& args = memberOf(json, "args");
	if (!args.isObject()) {
		return;
	}
	for (const std::string& name : args.getMemberNames()) {
		readArgument(name, args[name]);
	}
}

void Event::readArgument(const std::string& name, const Json::Value& argument) {
	std::string type = "NO_TYPE";
	if (argument.isObject() && argument.isMember("type")) {
		const Json::Value& typeValue = argument["type"];
		type = typeValue.isConvertibleTo(Json::stringValue) ? upperCase(typeValue.asString()) : "";
	}
	const Json::Value& value = memberOf(argument, "value");

	// A value that cannot take the declared type (text given as a number, say) would make
	// jsoncpp throw; such an argument is skipped with a warning.
	auto convertible = [&](Json::ValueType kind) {
		if (value.isConvertibleTo(kind)) {
			return true;
		}
		Log::warn("Event argument \"" + name + "\" cannot be read as " + type);
		return false;
	};

	if (type == "FLOAT" || type == "DOUBLE") {
		if (convertible(Json::realValue)) {
			setFloatArg(name, static_cast<float>(value.asDouble()));
		}
	} else if (type == "INT") {
		if (convertible(Json::intValue)) {
			setIntArg(name, value.asInt());
		}
	} else if (type == "STRING") {
		if (convertible(Json::stringValue)) {
			setStringArg(name, value.asString());
		}
	} else if (type == "NO_TYPE") {
		if (value.isNumeric()) {
			setFloatArg(name, static_cast<float>(value.asDouble()));
		} else if (value.isString()) {
			setStringArg(name, value.asString());
		}
	} else {
		Log::error("Invalid argument type");
	}
}

void Event::setFloatArg(const std::string& name, float value) {
	floatArgs[name] = value;
}

void Event::setIntArg(const std::string& name, int value) {
	intArgs[name] = value;
}

void Event::setStringArg(const std::string& name, const std::string& value) {
	stringArgs[name] = value;
}

float Event::getFloatArg(const std::string& name) const {
	const auto found = floatArgs.find(name);
	return found != floatArgs.end() ? found->second : 0.0f;
}

int Event::getIntArg(const std::string& name) const {
	const auto found = intArgs.find(name);
	return found != intArgs.end() ? found->second : 0;
}

std::string Event::getStringArg(const std::string& name) const {
	const auto found = stringArgs.find(name);
	return found != stringArgs.end() ? found->second : std::string();
}

} // namespace vesk
