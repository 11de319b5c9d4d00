#pragma once

#include "core/Node.h"

#include <map>
#include <string>

namespace Json {
class Value;
}

namespace vesk {

class EventManager;

/// A named message with typed arguments, queued on an `EventManager` and dispatched to the
/// listeners registered for its tag. The three argument maps are independent: one name may
/// hold unrelated values in each. A queued event belongs to its manager, which deletes it
/// after dispatch; an event handed straight to `handleEvent` stays with the caller.
class Event final : public Node {
public:
	explicit Event(const char* tag);
	explicit Event(const std::string& tag);
	/// Reads {"type": tag, "args": {name: {"type": ..., "value": ...}, ...}}. Argument types are
	/// "FLOAT", "DOUBLE", "INT", "STRING" in any letter case; without a type a number becomes a
	/// float and a string a string. Any other type name is an error and the argument is skipped.
	explicit Event(const Json::Value& json);

	void setFloatArg(const std::string& name, float value);
	void setIntArg(const std::string& name, int value);
	void setStringArg(const std::string& name, const std::string& value);
	/// The stored value, or 0 when absent; reading never inserts.
	float getFloatArg(const std::string& name) const;
	/// The stored value, or 0 when absent; reading never inserts.
	int getIntArg(const std::string& name) const;
	/// The stored value, or "" when absent; reading never inserts.
	std::string getStringArg(const std::string& name) const;

	std::string tag;
	std::map<std::string, std::string> stringArgs;
	std::map<std::string, float> floatArgs;
	std::map<std::string, int> intArgs;
	/// The manager the event was queued on (not owning).
	EventManager* manager = nullptr;
	/// The manager calling listeners with it at this moment (not owning).
	EventManager* currentManager = nullptr;

private:
	void readArgument(const std::string& name, const Json::Value& argument);
};

} // namespace vesk
