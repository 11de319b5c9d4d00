/*
 * Reads a whole replay into memory, checks it, and then feeds it to the engine one step at a time.
 * open reads the file, and read walks it line by line. read validates the header, the step times,
 * the input changes and the closing count, and keeps only an index of each line's text and first
 * step, plus every step time. start then restores the header's engine state and routes controller
 * readings to `shown`. Each feedStep re-parses a line's changes when its first step comes and
 * applies them. handBack, run at most once, returns the live keyboard, mouse, focus, frame rate
 * and window size.
 */
#include "core/ReplayPlayer.h"

#include "core/Engine.h"
#include "core/Files.h"
#include "core/JsonMembers.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

#include <GLFW/glfw3.h>
#include <json/value.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace {
std::string lineProblem(std::size_t number, const std::string& what) {
	return "line " + std::to_string(number) + ": " + what;
}

/// The shortest text that reads back as `number`.
std::string numberText(double number) {
	std::array<char, 32> text{};
	const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
	// to_chars without a precision writes the shortest text that round-trips, so 0.1 prints as
	// "0.1" instead of to_string's "0.100000".
	return error == std::errc() ? std::string(text.data(), end) : std::to_string(number);
}

// Only spaces, tabs and carriage returns count as blank, so CRLF files and empty lines are
// skipped. An empty view is blank too.
bool isBlank(std::string_view text) {
	return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

/// Parses one line; empty with the reason when it is no JSON object.
bool parseLine(std::string_view text, Json::Value& line, std::string& problem) {
	std::string errors;
	// Valid JSON that is not an object, such as a bare number or an array, still fails.
	if (vesk::parseJson(std::string(text), line, errors) && line.isObject()) {
		return true;
	}
	// Each line is a document of its own: the reader's "Line 1" would only mislead.
	std::string detail = vesk::oneLineJsonProblem(errors);
	if (detail.rfind("Line 1, ", 0) == 0) {
		detail = detail.substr(8);
	}
	problem = "it is not a JSON object" + (detail.empty() ? "" : " (" + detail + ")");
	return false;
}

/// A title as a message quotes it: a damaged header's must not make a line of a hundred
/// kilobytes.
std::string quotedTitle(const std::string& title) {
	constexpr std::size_t longest = 80;
	// Example: a 100-byte title is quoted as its first 80 bytes followed by "...".
	return "\"" + (title.size() <= longest ? title : title.substr(0, longest) + "...") + "\"";
}
} // namespace

// Tests may replace this, so that controller checks in open do not depend on the machine's
// joysticks.
std::function<bool(int)> ReplayPlayer::controllerPresent = [](int slot) {
	return glfwJoystickPresent(slot) == GLFW_TRUE;
};

// The order is fixed: file exists, file reads, text checks, controllers present. Only after all of
// these does the player start. Every refusal logs and returns null, so the game goes on without a
// replay.
std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const std::string& path, ReplaySpeed speed) {
	const auto refuse = [&path](const std::string& problem) {
		Log::warn("Replay \"" + path + "\" cannot be played, " + problem + "; the game starts without it");
		return nullptr;
	};
	if (!vesk::fileExists(path)) {
		return refuse("there is no such file");
	}
	std::string problem;
	std::optional<std::string> text = vesk::tryReadFile(path, problem);
	if (!text) {
		return refuse("it could not be read (" + problem + ")");
	}
	std::optional<ReplayPlayer> read = ReplayPlayer::read(std::move(*text), problem);
	if (!read) {
		return refuse(problem);
	}
	// controllerLines is indexed by slot, and 0 marks a slot the replay never uses.
	for (std::size_t slot = 0; slot < read->controllerLines.size(); ++slot) {
		const std::size_t where = read->controllerLines[slot];
		if (where != 0 && !controllerPresent(static_cast<int>(slot))) {
			return refuse(
			    lineProblem(where, "it uses controller " + std::to_string(slot) + ", which this machine lacks"));
		}
	}
	// The player moves to the heap before start, because start's joystick lambda captures `this`
	// and needs an address that stays put.
	auto player = std::make_unique<ReplayPlayer>(std::move(*read));
	player->path = path;
	player->speed = speed;
	if (!player->complete) {
		Log::warn("Replay \"" + path +
		          "\" has no closing line (its recording was cut short); it plays as far as it goes");
	}
	if (!player->header.sameGame()) {
		Log::warn("Replay \"" + path + "\" was recorded by " + quotedTitle(player->header.title) + ", not by " +
		          quotedTitle(vesk::title) + "; it may not play back the same");
	}
	// Started only after the warnings, so a player is never left half-started on a refusal path.
	player->start();
	return player;
}

// Line numbers count every line, blank ones included, so messages match an editor's numbering.
std::optional<ReplayPlayer> ReplayPlayer::read(std::string text, std::string& problem) {
	ReplayPlayer player;
	player.text = std::move(text);
	const std::string& all = player.text;
	bool headerRead = false;
	double previousTime = 0.0;
	InputSnapshot input;
	std::size_t number = 0;
	std::size_t start = 0;
	const auto fail = [&problem](const std::string& what) {
		problem = what;
		return std::nullopt;
	};
	while (start < all.size()) {
		++number;
		std::size_t end = all.find('\n', start);
		const bool lastWithoutNewline = end == std::string::npos;
		if (lastWithoutNewline) {
			end = all.size();
		}
		const std::string_view lineText(all.data() + start, end - start);
		const std::size_t lineBegin = start;
		// Moves past the newline. For a last line without one, start becomes size + 1, and that
		// ends the loop.
		start = end + 1;
		if (isBlank(lineText)) {
			continue;
		}
		// longestLine is 1 << 20 bytes, so the shift turns it into "1" for the message.
		if (lineText.size() > longestLine) {
			return fail(lineProblem(number, "it is longer than " + std::to_string(longestLine >> 20) +
			                                    " MB, far more than a recording writes"));
		}
		Json::Value line;
		std::string errors;
		if (!parseLine(lineText, line, errors)) {
			// The recorder ends every line; a last line that is no whole object was cut while
			// written. One that is whole lacks only its newline, as editors often save.
			return fail(
			    lineProblem(number, lastWithoutNewline ? "the file ends inside it (the replay is cut short)" : errors));
		}
		// The first non-blank line must be the header. Its lastStepTime becomes the floor for the
		// first step time, so steps cannot go back past the recorded run's last step.
		if (!headerRead) {
			if (!player.header.read(line, errors)) {
				return fail(lineProblem(number, errors));
			}
			headerRead = true;
			previousTime = player.header.lastStepTime;
			continue;
		}
		// Any non-blank line after the closing line fails the whole file.
		if (player.complete) {
			return fail(lineProblem(number, "it follows the closing line"));
		}
		if (line.isMember("end")) {
			const Json::Value& count = line["end"];
			// The closing count must equal the steps read. Example: lines holding 2, 1024 and 5
			// times need "end": 1031.
			if (!count.isIntegral() || count.asLargestInt() != player.steps) {
				return fail(lineProblem(number, "the closing line counts " + vesk::textOf(count) + " steps where " +
				                                    std::to_string(player.steps) + " came before it"));
			}
			player.complete = true;
			continue;
		}
		const Json::Value& times = line["t"];
		if (!times.isArray() || times.empty()) {
			return fail(lineProblem(number, "\"t\" must be an array of the step times"));
		}
		for (const Json::Value& time : times) {
			// isfinite rejects infinities and NaN. Equal consecutive times pass; only a decrease
			// fails, as checked next.
			if (!time.isNumeric() || !std::isfinite(time.asDouble()) || time.asDouble() > largestTime) {
				return fail(lineProblem(number, "\"t\" must be an array of the step times, numbers up to " +
				                                    std::to_string(static_cast<long long>(largestTime))));
			}
			if (time.asDouble() < previousTime) {
				return fail(lineProblem(number, "the step times go back, from " + numberText(previousTime) + " to " +
				                                    numberText(time.asDouble())));
			}
			previousTime = time.asDouble();
			player.times.push_back(previousTime);
		}
		// `input` is kept across lines, so each line's changes are read on top of the earlier
		// ones, as feedStep later does with `shown`.
		if (!input.readChanges(line, errors)) {
			return fail(lineProblem(number, errors));
		}
		for (const auto& [slot, reading] : input.joysticks) {
			// A slot counts as used only when its reading has buttons or axes, and the first line
			// that uses it is remembered for open's message.
			const bool used = !reading.buttons.empty() || !reading.axes.empty();
			if (used && player.controllerLines.size() <= static_cast<std::size_t>(slot)) {
				player.controllerLines.resize(static_cast<std::size_t>(slot) + 1, 0);
			}
			if (used && player.controllerLines[static_cast<std::size_t>(slot)] == 0) {
				player.controllerLines[static_cast<std::size_t>(slot)] = number;
			}
		}
		// Each entry stores the line's offset and length into `text`, its file line number and the
		// index of its first step. This is what lets feedStep re-parse the line later without
		// keeping parsed JSON.
		player.lines.push_back({static_cast<std::uint32_t>(lineBegin), static_cast<std::uint32_t>(lineText.size()),
		                        static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(player.steps)});
		player.steps += static_cast<long long>(times.size());
	}
	if (!headerRead) {
		// A file of only blank lines is not empty, so it gets "it holds no header".
		return fail(all.empty() ? "the file is empty" : "it holds no header");
	}
	if (player.lines.empty()) {
		// A header followed only by a closing line ("end": 0) still fails here.
		return fail("it holds no steps");
	}
	player.lines.shrink_to_fit();
	player.times.shrink_to_fit();
	return player;
}

// The frame rate and window size are saved before header.restore overwrites the frame rate, so
// that handBack can put back the live values.
void ReplayPlayer::start() {
	started = true;
	liveFps = vesk::config.fps;
	if (vesk::window != nullptr) {
		glfwGetWindowSize(vesk::window, &liveWidth, &liveHeight);
	}
	header.restore();
	// Seeding `shown` with the live focus means the first noteLiveFocus sees no change.
	liveFocused = shown.focused = vesk::focused;
	liveMouseActive = shown.mouseActive = Mouse::getInstance().active;
	previousReader = std::exchange(vesk::readJoystick, [this](int slot) {
		// What the step fed last showed, up to its very last step.
		const auto reading = shown.joysticks.find(slot);
		return reading != shown.joysticks.end() ? reading->second : JoystickReading{};
	});
}

ReplayPlayer::~ReplayPlayer() {
	handBack();
}

void ReplayPlayer::feedStep() {
	// Calls after the last step do nothing, so the loop may keep calling it.
	if (finished()) {
		return;
	}
	if (started) {
		// Runs before this step's input is applied, so any focus change the live window reported
		// since the last step is kept for handBack.
		noteLiveFocus();
	}
	if (step == lines[line].firstStep) {
		// Checked when the file was read, so it reads the same now.
		Json::Value changes;
		std::string problem;
		// The result is ignored because read already accepted this exact text.
		parseLine(std::string_view(text).substr(lines[line].begin, lines[line].length), changes, problem);
		shown.readChanges(changes, problem);
	}
	shown.apply();
	++step;
	if (line + 1 < lines.size() && step == lines[line + 1].firstStep) {
		++line;
	}
}

void ReplayPlayer::noteLiveFocus() {
	// Whatever differs from what the replay showed last, the live window changed since.
	if (vesk::focused != shown.focused) {
		liveFocused = vesk::focused;
	}
	if (Mouse::getInstance().active != shown.mouseActive) {
		liveMouseActive = Mouse::getInstance().active;
	}
}

// Polls GLFW for every key from GLFW_KEY_SPACE to GLFW_KEY_LAST, every mouse button and the
// cursor. With no window, everything is left released.
void ReplayPlayer::showLiveDevices() const {
	// A key or button the replay held and the player does not hold is seen released, so
	// whatever it started (a pose, a drag) ends as when a player lets go.
	InputSnapshot live;
	if (vesk::window != nullptr) {
		for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
			if (glfwGetKey(vesk::window, key) == GLFW_PRESS) {
				live.keys.insert(key);
			}
		}
		for (int button = 0; button <= GLFW_MOUSE_BUTTON_LAST; ++button) {
			if (glfwGetMouseButton(vesk::window, button) == GLFW_PRESS) {
				live.buttons.insert(button);
			}
		}
		glfwGetCursorPos(vesk::window, &live.rawX, &live.rawY);
		int width = 0;
		int height = 0;
		glfwGetWindowSize(vesk::window, &width, &height);
		if (vesk::cursorMode != GLFW_CURSOR_DISABLED) {
			// y is flipped so that it grows upward and is clamped to the window. Example: with a
			// height of 600 and rawY 100, mouseY is 500. A disabled cursor keeps the replay's last
			// position instead.
			live.mouseX = std::clamp(live.rawX, 0.0, static_cast<double>(width));
			live.mouseY = std::clamp(height - live.rawY, 0.0, static_cast<double>(height));
		} else {
			live.mouseX = shown.mouseX;
			live.mouseY = shown.mouseY;
		}
		live.rawY = height - live.rawY;
	}
	// Keys and buttons the replay showed held but the player does not hold become just-released
	// for this one hand-back step.
	std::set_difference(shown.keys.begin(), shown.keys.end(), live.keys.begin(), live.keys.end(),
	                    std::inserter(live.keysJustUp, live.keysJustUp.begin()));
	std::set_difference(shown.buttons.begin(), shown.buttons.end(), live.buttons.begin(), live.buttons.end(),
	                    std::inserter(live.buttonsJustUp, live.buttonsJustUp.begin()));
	const auto held = [&live](int left, int right) { return live.keys.contains(left) || live.keys.contains(right); };
	// Modifiers come from the polled keys, either side counting. Holding only right Control gives
	// GLFW_MOD_CONTROL.
	live.modifiers = (held(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT) ? GLFW_MOD_SHIFT : 0) |
	                 (held(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL) ? GLFW_MOD_CONTROL : 0) |
	                 (held(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT) ? GLFW_MOD_ALT : 0) |
	                 (held(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER) ? GLFW_MOD_SUPER : 0);
	live.mouseActive = liveMouseActive;
	live.focused = liveFocused;
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();
	keyboard.keysDown = live.keys;
	// Nothing counts as newly pressed at the hand-back, and the wheel shows no movement.
	keyboard.justDownKeys.clear();
	keyboard.justUpKeys = live.keysJustUp;
	keyboard.shift = (live.modifiers & GLFW_MOD_SHIFT) != 0;
	keyboard.control = (live.modifiers & GLFW_MOD_CONTROL) != 0;
	keyboard.alt = (live.modifiers & GLFW_MOD_ALT) != 0;
	keyboard.super = (live.modifiers & GLFW_MOD_SUPER) != 0;
	mouse.buttonsDown = live.buttons;
	mouse.justPressedButtons.clear();
	mouse.justReleasedButtons = live.buttonsJustUp;
	mouse.wheelDelta = 0.0;
	mouse.rawX = live.rawX;
	mouse.rawY = live.rawY;
	mouse.mouseX = live.mouseX;
	mouse.mouseY = live.mouseY;
	mouse.active = live.mouseActive;
	vesk::focused = live.focused;
}

void ReplayPlayer::handBack() {
	// Returns at once unless start ran, and it acts only once, so the destructor after an explicit
	// call changes nothing.
	if (!started || handedBack) {
		return;
	}
	handedBack = true;
	// The joystick reader goes back first, so any later step reads live controllers again.
	vesk::readJoystick = std::move(previousReader);
	noteLiveFocus();
	showLiveDevices();
	vesk::config.fps = liveFps;
	int width = 0;
	int height = 0;
	// The size is put back only for a windowed game with a known earlier size, and only when it
	// differs, so an unchanged window gets no resize request.
	if (vesk::window != nullptr && !vesk::config.fullscreen && liveWidth > 0 && liveHeight > 0) {
		glfwGetWindowSize(vesk::window, &width, &height);
		if (width != liveWidth || height != liveHeight) {
			glfwSetWindowSize(vesk::window, liveWidth, liveHeight);
		}
	}
	if (finished()) {
		Log::info("Replay \"" + path + "\" played to its end; the devices are live again");
	} else {
		Log::info("Replay \"" + path + "\" stopped after " + std::to_string(step) + " of its " + std::to_string(steps) +
		          " steps; the devices are live again");
	}
}
