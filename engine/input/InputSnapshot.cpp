/*
 * Moves the player's device state between the Keyboard and Mouse singletons, the engine's focus
 * flag and window, and replay lines. `capture` copies the devices into a snapshot and `apply`
 * copies a snapshot back. `changesSince` writes only the members that differ from the previous
 * step's snapshot, and `readChanges` overwrites only the members a line carries, checking each
 * through the file-local MemberReader. A line therefore rebuilds a step only when the snapshot
 * already holds the step before it, so lines must be read in their recorded order.
 */
#include "input/InputSnapshot.h"

#include "core/Engine.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

#include <GLFW/glfw3.h>
#include <json/value.h>

#include <cmath>
#include <string>
#include <string_view>

namespace {
// Largest values a replay may carry: beyond them a file is damaged, not a game.
constexpr double largestCoordinate = 1.0e6;
// The hidden cursor's position grows with every motion the same way; this is decades of it.
constexpr double largestRawCoordinate = 1.0e12;
// Caps on the length of a controller's arrays in a line, checked before any element is read.
constexpr std::size_t mostControllerButtons = 256;
constexpr std::size_t mostControllerAxes = 64;

// Writes the set in ascending order, as std::set iterates, so equal sets always give the same
// array.
Json::Value arrayOf(const std::set<int>& values) {
	Json::Value array(Json::arrayValue);
	for (const int value : values) {
		array.append(value);
	}
	return array;
}

// Two numbers as a JSON array; the window's width and height pass through it as doubles.
Json::Value pair(double first, double second) {
	Json::Value array(Json::arrayValue);
	array.append(first);
	array.append(second);
	return array;
}

// A reading written whole, with button states as the integers 0 or 1 and axes widened to double:
// the form `joysticks` below reads back.
Json::Value readingJson(const JoystickReading& reading) {
	Json::Value object(Json::objectValue);
	object["buttons"] = Json::Value(Json::arrayValue);
	for (const unsigned char state : reading.buttons) {
		object["buttons"].append(static_cast<int>(state));
	}
	object["axes"] = Json::Value(Json::arrayValue);
	for (const float axis : reading.axes) {
		object["axes"].append(static_cast<double>(axis));
	}
	return object;
}

bool isWhole(const Json::Value& value, long long low, long long high) {
	return value.isIntegral() && value.asLargestInt() >= low && value.asLargestInt() <= high;
}

// True for a number whose magnitude is at most `largest`; NaN and infinities fail before the range
// is checked.
bool isFinite(const Json::Value& value, double largest) {
	return value.isNumeric() && std::isfinite(value.asDouble()) && std::fabs(value.asDouble()) <= largest;
}

/// Reads the reader's checks of one member; each states its own wording.
class MemberReader {
public:
	// Holds references only: the line and the caller's `problem` must outlive the reader, and
	// every failure writes its message into `problem`.
	MemberReader(const Json::Value& line, std::string& problem) : line(line), problem(problem) {}

	/// The member, or null when the line lacks it.
	const Json::Value* find(const char* name) const { return line.isMember(name) ? &line[name] : nullptr; }

	// Quotes the member name and builds the message, so the name keys with "a number" gives
	// `"keys" must be a number`; it always returns false, so a check can end with `return
	// fail(...)`.
	bool fail(std::string_view name, std::string_view what) {
		std::string quoted(1, '"');
		quoted.append(name).push_back('"');
		return failWith(quoted, what);
	}
	bool failWith(const std::string& subject, std::string_view what) {
		problem = subject + " must be " + std::string(what);
		return false;
	}

	// A missing member leaves the field as it is and returns true. Values collect in a local set
	// first, so a bad element leaves `field` untouched, and duplicates collapse: [5, 5] reads as
	// {5}.
	bool set(const char* name, std::set<int>& field, int low, int high) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		const std::string what =
		    "an array of whole numbers from " + std::to_string(low) + " to " + std::to_string(high);
		if (!member->isArray()) {
			return fail(name, what);
		}
		std::set<int> values;
		for (const Json::Value& value : *member) {
			if (!isWhole(value, low, high)) {
				return fail(name, what);
			}
			values.insert(value.asInt());
		}
		field = std::move(values);
		return true;
	}

	// A present value must be integral within [low, high]; for modifiers that range is 0 to
	// 1|2|4|8 = 15.
	bool whole(const char* name, int& field, int low, int high) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		if (!isWhole(*member, low, high)) {
			return fail(name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
		}
		field = member->asInt();
		return true;
	}

	// Used for the wheel, which has the same bound as the cursor.
	bool number(const char* name, double& field) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		if (!isFinite(*member, largestCoordinate)) {
			return fail(name, "a number");
		}
		field = member->asDouble();
		return true;
	}

	bool flag(const char* name, bool& field) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		if (!member->isBool()) {
			return fail(name, "true or false");
		}
		field = member->asBool();
		return true;
	}

	// Both elements are checked before either field is written, so a half-bad pair changes
	// nothing; `largest` lets the raw cursor take its wider bound.
	bool numberPair(const char* name, double& first, double& second, double largest = largestCoordinate) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		if (!member->isArray() || member->size() != 2 || !isFinite((*member)[0], largest) ||
		    !isFinite((*member)[1], largest)) {
			return fail(name, "an array of two numbers");
		}
		first = (*member)[0].asDouble();
		second = (*member)[1].asDouble();
		return true;
	}

	// Zero is allowed on each side: a snapshot captured with no window keeps 0 x 0, and `apply`
	// ignores that size.
	bool size(const char* name, int& width, int& height) {
		const Json::Value* member = find(name);
		if (member == nullptr) {
			return true;
		}
		if (!member->isArray() || member->size() != 2 || !isWhole((*member)[0], 0, InputSnapshot::largestWindowSide) ||
		    !isWhole((*member)[1], 0, InputSnapshot::largestWindowSide)) {
			return fail(name,
			            "an array of two whole numbers from 0 to " + std::to_string(InputSnapshot::largestWindowSide));
		}
		width = (*member)[0].asInt();
		height = (*member)[1].asInt();
		return true;
	}

	// Each key of the object names a slot. Entries are checked in turn and each is stored once it
	// passes, so a bad entry stops the read after earlier slots have already been replaced. A slot
	// absent from the object keeps its previous reading.
	bool joysticks(std::map<int, JoystickReading>& readings) {
		const Json::Value* member = find("joysticks");
		if (member == nullptr) {
			return true;
		}
		if (!member->isObject()) {
			return fail("joysticks", "an object of controller readings by slot");
		}
		for (const std::string& key : member->getMemberNames()) {
			const Json::Value& entry = (*member)[key];
			// Messages about a single entry name it, as in `controller 2 of "joysticks" must be
			// ...`.
			const std::string where = "controller " + key + " of \"joysticks\"";
			const int slot = slotOf(key);
			if (slot < 0) {
				return fail("joysticks", "keyed by controller slots from 0 to " + std::to_string(GLFW_JOYSTICK_LAST));
			}
			JoystickReading reading;
			// A non-object entry yields null for both arrays, so it fails the array test below
			// with the same message as a missing array.
			const Json::Value& buttons = entry.isObject() ? entry["buttons"] : Json::Value::nullSingleton();
			const Json::Value& axes = entry.isObject() ? entry["axes"] : Json::Value::nullSingleton();
			if (!buttons.isArray() || buttons.size() > mostControllerButtons || !axes.isArray() ||
			    axes.size() > mostControllerAxes) {
				return failWith(where, "an object of \"buttons\" and \"axes\" arrays");
			}
			for (const Json::Value& state : buttons) {
				// GLFW_RELEASE and GLFW_PRESS are 0 and 1, the only states a stored reading may
				// hold.
				if (!isWhole(state, GLFW_RELEASE, GLFW_PRESS)) {
					return failWith(where, "an object whose \"buttons\" are 0 (up) or 1 (down)");
				}
				reading.buttons.push_back(static_cast<unsigned char>(state.asInt()));
			}
			for (const Json::Value& axis : axes) {
				// Axes must lie in [-1, 1]; the bound passed to isFinite is the range check.
				if (!isFinite(axis, 1.0)) {
					return failWith(where, "an object whose \"axes\" are numbers from -1 to 1");
				}
				reading.axes.push_back(axis.asFloat());
			}
			readings[slot] = std::move(reading);
		}
		return true;
	}

	/// The slot a key names, or -1.
	static int slotOf(const std::string& key) {
		// Accepts one or two digits with no leading zero, so each slot has exactly one spelling:
		// "7" gives 7, while "07" and "x" give -1, and "16" gives -1 because GLFW_JOYSTICK_LAST is
		// 15.
		if (key.empty() || key.size() > 2 || key.find_first_not_of("0123456789") != std::string::npos ||
		    (key.size() > 1 && key[0] == '0')) {
			return -1;
		}
		// The two-character limit above keeps the value small, so stoi cannot overflow here.
		const int slot = std::stoi(key);
		return slot <= GLFW_JOYSTICK_LAST ? slot : -1;
	}

private:
	const Json::Value& line;
	std::string& problem;
};
} // namespace

// Copies the singletons' fields as they stand. The joystick map stays empty, and with no window
// the size stays 0 x 0.
InputSnapshot InputSnapshot::capture() {
	const Keyboard& keyboard = Keyboard::getInstance();
	const Mouse& mouse = Mouse::getInstance();
	InputSnapshot now;
	// Copies the set before erasing, so the keyboard's own sets keep GLFW_KEY_UNKNOWN.
	const auto known = [](const std::set<int>& keys) {
		std::set<int> named(keys);
		named.erase(GLFW_KEY_UNKNOWN);
		return named;
	};
	now.keys = known(keyboard.keysDown);
	now.keysJustDown = known(keyboard.justDownKeys);
	now.keysJustUp = known(keyboard.justUpKeys);
	// Packs the four flags into GLFW's modifier bits: shift and alt held give 1 | 4 = 5.
	now.modifiers = (keyboard.shift ? GLFW_MOD_SHIFT : 0) | (keyboard.control ? GLFW_MOD_CONTROL : 0) |
	                (keyboard.alt ? GLFW_MOD_ALT : 0) | (keyboard.super ? GLFW_MOD_SUPER : 0);
	now.buttons = mouse.buttonsDown;
	now.buttonsJustDown = mouse.justPressedButtons;
	now.buttonsJustUp = mouse.justReleasedButtons;
	now.mouseX = mouse.mouseX;
	now.mouseY = mouse.mouseY;
	now.rawX = mouse.rawX;
	now.rawY = mouse.rawY;
	now.wheel = mouse.wheelDelta;
	now.mouseActive = mouse.active;
	now.focused = vesk::focused;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &now.windowWidth, &now.windowHeight);
	}
	return now;
}

// Overwrites the singletons and the focus flag with this state; controller readings are not
// applied here.
void InputSnapshot::apply() const {
	Keyboard& keyboard = Keyboard::getInstance();
	keyboard.keysDown = keys;
	keyboard.justDownKeys = keysJustDown;
	keyboard.justUpKeys = keysJustUp;
	keyboard.shift = (modifiers & GLFW_MOD_SHIFT) != 0;
	keyboard.control = (modifiers & GLFW_MOD_CONTROL) != 0;
	keyboard.alt = (modifiers & GLFW_MOD_ALT) != 0;
	keyboard.super = (modifiers & GLFW_MOD_SUPER) != 0;
	Mouse& mouse = Mouse::getInstance();
	mouse.buttonsDown = buttons;
	mouse.justPressedButtons = buttonsJustDown;
	mouse.justReleasedButtons = buttonsJustUp;
	mouse.mouseX = mouseX;
	mouse.mouseY = mouseY;
	mouse.rawX = rawX;
	mouse.rawY = rawY;
	mouse.wheelDelta = wheel;
	mouse.active = mouseActive;
	vesk::focused = focused;
	// A size of 0 or less, as in a snapshot captured with no window, never resizes.
	if (vesk::window == nullptr || vesk::config.fullscreen || windowWidth <= 0 || windowHeight <= 0) {
		return;
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	// Resizes only on a difference, so a window already at the recorded size gets no resize call
	// each step.
	if (width != windowWidth || height != windowHeight) {
		glfwSetWindowSize(vesk::window, windowWidth, windowHeight);
	}
}

// Compares member by member and writes each changed member in full (a whole set, both coordinates)
// rather than a partial delta, so `readChanges` can simply overwrite.
Json::Value InputSnapshot::changesSince(const InputSnapshot& before) const {
	Json::Value changes(Json::objectValue);
	// Member pointers let one loop handle the six sets together with their names in the line.
	const std::pair<const char*, const std::set<int> InputSnapshot::*> sets[] = {
	    {"keys", &InputSnapshot::keys},
	    {"keysJustDown", &InputSnapshot::keysJustDown},
	    {"keysJustUp", &InputSnapshot::keysJustUp},
	    {"buttons", &InputSnapshot::buttons},
	    {"buttonsJustDown", &InputSnapshot::buttonsJustDown},
	    {"buttonsJustUp", &InputSnapshot::buttonsJustUp}};
	for (const auto& [name, field] : sets) {
		if (this->*field != before.*field) {
			changes[name] = arrayOf(this->*field);
		}
	}
	if (modifiers != before.modifiers) {
		changes["modifiers"] = modifiers;
	}
	if (mouseX != before.mouseX || mouseY != before.mouseY) {
		changes["mouse"] = pair(mouseX, mouseY);
	}
	if (rawX != before.rawX || rawY != before.rawY) {
		changes["raw"] = pair(rawX, rawY);
	}
	if (wheel != before.wheel) {
		changes["wheel"] = wheel;
	}
	if (mouseActive != before.mouseActive) {
		changes["mouseActive"] = mouseActive;
	}
	if (focused != before.focused) {
		changes["focused"] = focused;
	}
	if (windowWidth != before.windowWidth || windowHeight != before.windowHeight) {
		changes["window"] = pair(windowWidth, windowHeight);
	}
	// Only slots in this snapshot are visited. A slot that is new or whose reading differs is
	// written whole under its decimal key, the form slotOf accepts.
	for (const auto& [slot, reading] : joysticks) {
		const auto previous = before.joysticks.find(slot);
		if (previous == before.joysticks.end() || previous->second != reading) {
			changes["joysticks"][std::to_string(slot)] = readingJson(reading);
		}
	}
	return changes;
}

bool InputSnapshot::readChanges(const Json::Value& line, std::string& problem) {
	MemberReader read(line, problem);
	// Checks run in the order of the && chain and stop at the first failure, leaving earlier
	// members changed. Key codes are limited to GLFW_KEY_LAST and mouse buttons to
	// GLFW_MOUSE_BUTTON_LAST.
	return read.set("keys", keys, 0, GLFW_KEY_LAST) && read.set("keysJustDown", keysJustDown, 0, GLFW_KEY_LAST) &&
	       read.set("keysJustUp", keysJustUp, 0, GLFW_KEY_LAST) &&
	       read.whole("modifiers", modifiers, 0, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER) &&
	       read.set("buttons", buttons, 0, GLFW_MOUSE_BUTTON_LAST) &&
	       read.set("buttonsJustDown", buttonsJustDown, 0, GLFW_MOUSE_BUTTON_LAST) &&
	       read.set("buttonsJustUp", buttonsJustUp, 0, GLFW_MOUSE_BUTTON_LAST) &&
	       read.numberPair("mouse", mouseX, mouseY) && read.numberPair("raw", rawX, rawY, largestRawCoordinate) &&
	       read.number("wheel", wheel) && read.flag("mouseActive", mouseActive) && read.flag("focused", focused) &&
	       read.size("window", windowWidth, windowHeight) && read.joysticks(joysticks);
}
