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

#include <cmath>
#include <utility>

namespace {
std::string lineProblem(std::size_t number, const std::string& what) {
	return "line " + std::to_string(number) + ": " + what;
}
} // namespace

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const std::string& path, ReplaySpeed speed) {
	const auto refuse = [&path](const std::string& problem) {
		Log::warn("Replay \"" + path + "\" cannot be played, " + problem + "; the game starts without it");
		return nullptr;
	};
	if (!vesk::fileExists(path)) {
		return refuse("there is no such file");
	}
	std::string problem;
	const std::optional<std::string> text = vesk::tryReadFile(path, problem);
	if (!text) {
		return refuse("it could not be read (" + problem + ")");
	}
	std::optional<ReplayPlayer> read = ReplayPlayer::read(*text, problem);
	if (!read) {
		return refuse(problem);
	}
	int slot = 0;
	if (const std::size_t where = read->missingController(slot); where != 0) {
		return refuse(lineProblem(where, "it uses controller " + std::to_string(slot) + ", which this machine lacks"));
	}
	auto player = std::make_unique<ReplayPlayer>(std::move(*read));
	player->path = path;
	player->speed = speed;
	if (!player->complete) {
		Log::warn("Replay \"" + path +
		          "\" has no closing line (its recording was cut short); it plays as far as it goes");
	}
	if (player->header.title != vesk::title) {
		Log::warn("Replay \"" + path + "\" was recorded by \"" + player->header.title + "\", not by \"" + vesk::title +
		          "\"; it may not play back the same");
	}
	player->start();
	return player;
}

std::optional<ReplayPlayer> ReplayPlayer::read(const std::string& text, std::string& problem) {
	if (text.empty()) {
		problem = "the file is empty";
		return std::nullopt;
	}
	ReplayPlayer player;
	InputSnapshot input;
	std::size_t number = 0;
	std::size_t start = 0;
	while (start < text.size()) {
		++number;
		const std::size_t end = text.find('\n', start);
		if (end == std::string::npos) {
			// The recorder ends every line; a file that stops inside one was cut while written.
			problem = lineProblem(number, "the file ends inside it (the replay is cut short)");
			return std::nullopt;
		}
		const std::string lineText = text.substr(start, end - start);
		start = end + 1;
		Json::Value line;
		std::string errors;
		if (!vesk::parseJson(lineText, line, errors) || !line.isObject()) {
			// Each line is a document of its own: the reader's "Line 1" would only mislead.
			std::string detail = vesk::oneLineJsonProblem(errors);
			if (detail.rfind("Line 1, ", 0) == 0) {
				detail = detail.substr(8);
			}
			problem = lineProblem(number, "it is not a JSON object" + (detail.empty() ? "" : " (" + detail + ")"));
			return std::nullopt;
		}
		if (number == 1) {
			if (!player.header.read(line, errors)) {
				problem = lineProblem(number, errors);
				return std::nullopt;
			}
			continue;
		}
		if (player.complete) {
			problem = lineProblem(number, "it follows the closing line");
			return std::nullopt;
		}
		if (line.isMember("end")) {
			const Json::Value& count = line["end"];
			if (!count.isIntegral() || count.asLargestInt() != player.steps) {
				problem = lineProblem(number, "the closing line counts " + vesk::textOf(count) + " steps where " +
				                                  std::to_string(player.steps) + " came before it");
				return std::nullopt;
			}
			player.complete = true;
			continue;
		}
		const Json::Value& times = line["t"];
		if (!times.isArray() || times.empty()) {
			problem = lineProblem(number, "\"t\" must be an array of the step times");
			return std::nullopt;
		}
		Line stretch;
		for (const Json::Value& time : times) {
			if (!time.isNumeric() || !std::isfinite(time.asDouble())) {
				problem = lineProblem(number, "\"t\" must be an array of the step times");
				return std::nullopt;
			}
			stretch.times.push_back(time.asDouble());
		}
		if (!input.readChanges(line, errors)) {
			problem = lineProblem(number, errors);
			return std::nullopt;
		}
		stretch.input = input;
		player.steps += static_cast<long long>(stretch.times.size());
		player.lines.push_back(std::move(stretch));
		player.fileLines.push_back(number);
	}
	if (player.lines.empty()) {
		problem = "it holds no steps";
		return std::nullopt;
	}
	return player;
}

std::size_t ReplayPlayer::missingController(int& slot) const {
	for (std::size_t i = 0; i < lines.size(); ++i) {
		for (const auto& [recordedSlot, reading] : lines[i].input.joysticks) {
			const bool used = !reading.buttons.empty() || !reading.axes.empty();
			if (used && glfwJoystickPresent(recordedSlot) != GLFW_TRUE) {
				slot = recordedSlot;
				return fileLines[i];
			}
		}
	}
	return 0;
}

void ReplayPlayer::start() {
	started = true;
	header.restore();
	liveFocused = shownFocused = vesk::focused;
	liveMouseActive = shownMouseActive = Mouse::getInstance().active;
	previousReader = std::exchange(vesk::readJoystick, [this](int slot) {
		if (lines.empty()) {
			return JoystickReading{};
		}
		const auto& readings = lines[line < lines.size() ? line : lines.size() - 1].input.joysticks;
		const auto reading = readings.find(slot);
		return reading != readings.end() ? reading->second : JoystickReading{};
	});
}

ReplayPlayer::~ReplayPlayer() {
	handBack();
}

void ReplayPlayer::feedStep() {
	if (finished()) {
		return;
	}
	noteLiveFocus();
	const InputSnapshot& input = lines[line].input;
	input.apply();
	shownFocused = input.focused;
	shownMouseActive = input.mouseActive;
	if (++timeInLine == lines[line].times.size()) {
		timeInLine = 0;
		++line;
	}
}

void ReplayPlayer::noteLiveFocus() {
	// Whatever differs from what the replay showed last, the live window changed since.
	if (vesk::focused != shownFocused) {
		liveFocused = vesk::focused;
	}
	if (Mouse::getInstance().active != shownMouseActive) {
		liveMouseActive = Mouse::getInstance().active;
	}
}

void ReplayPlayer::handBack() {
	if (!started || handedBack) {
		return;
	}
	handedBack = true;
	vesk::readJoystick = std::move(previousReader);
	noteLiveFocus();
	Keyboard& keyboard = Keyboard::getInstance();
	keyboard.keysDown.clear();
	keyboard.justDownKeys.clear();
	keyboard.justUpKeys.clear();
	keyboard.shift = keyboard.control = keyboard.alt = keyboard.super = false;
	Mouse& mouse = Mouse::getInstance();
	mouse.buttonsDown.clear();
	mouse.justPressedButtons.clear();
	mouse.justReleasedButtons.clear();
	mouse.wheelDelta = 0.0;
	mouse.active = liveMouseActive;
	vesk::focused = liveFocused;
	Log::info("Replay \"" + path + "\" played to its end; the devices are live again");
}
