/*
 * Builds an event from a tag, or from a JSON object whose "type" becomes the tag and whose "args"
 * object gives named, typed arguments. Arguments are kept in three maps, one each for floats, ints
 * and strings; setting a name again replaces its value in that map. The getters return 0 or an
 * empty string for a name not set.
 */
#include "core/Event.h"

#include "core/JsonMembers.h"
#include "core/Log.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>

namespace vesk {
namespace {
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

// A missing "type" gives an empty tag; "args" that is absent or not an object gives no arguments.
Event::Event(const Json::Value& json) : tag(stringMember(json, "type", "")) {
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
	if (const Json::Value* typeMember = findMember(argument, "type")) {
		// The type is upper-cased, so "float" and "Float" match too; a "type" that is not text
		// becomes "" and falls to the invalid-type error.
		type = upperCase(valueAs<std::string>(*typeMember).value_or(""));
	}
	const Json::Value& value = memberOf(argument, "value");

	// A value that cannot take the declared type (text given as a number, say) is skipped
	// with a warning.
	auto readAs = [&]<typename T>(std::optional<T> read) {
		if (!read) {
			Log::warn("Event argument \"" + name + "\" cannot be read as " + type);
		}
		return read;
	};

	// A "DOUBLE" is narrowed to float, like a "FLOAT".
	if (type == "FLOAT" || type == "DOUBLE") {
		if (const auto number = readAs(valueAs<double>(value))) {
			setFloatArg(name, static_cast<float>(*number));
		}
	} else if (type == "INT") {
		if (const auto number = readAs(valueAs<int>(value))) {
			setIntArg(name, *number);
		}
	} else if (type == "STRING") {
		if (const auto text = readAs(valueAs<std::string>(value))) {
			setStringArg(name, *text);
		}
	} else if (type == "NO_TYPE") {
		// Without a declared type, numbers become float arguments and strings become string
		// arguments; any other value is dropped without a warning.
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
	// Looked up only among float arguments: a name set as an int reads here as 0.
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
