#include "core/ReplayRecorder.h"

#include "core/Log.h"

#include <json/writer.h>

#include <utility>

namespace {
constexpr std::chrono::seconds flushInterval(1);

/// One line of compact JSON whose numbers read back to the same doubles.
std::string lineText(const Json::Value& line) {
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "";
	builder["precision"] = 17;
	builder["precisionType"] = "significant";
	return Json::writeString(builder, line) + '\n';
}
} // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::create(const std::string& path, const ReplayHeader& header) {
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	if (!file.is_open()) {
		Log::warn("Replay \"" + path + "\" could not be created; this run is not recorded");
		return nullptr;
	}
	std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, std::move(file)));
	recorder->writeLine(header.toJson());
	recorder->file.flush();
	return recorder;
}

ReplayRecorder::ReplayRecorder(const std::string& path, std::ofstream file)
    : path(path), file(std::move(file)), lastFlush(std::chrono::steady_clock::now()) {
	previousReader = std::exchange(vesk::readJoystick, [this](int slot) {
		JoystickReading reading = previousReader(slot);
		noteJoystick(slot, reading);
		return reading;
	});
}

ReplayRecorder::~ReplayRecorder() {
	finish();
}

void ReplayRecorder::recordStep(double time, const InputSnapshot& input) {
	if (!open) {
		return;
	}
	closeStep();
	// Controller readings carry over: a step that polls none saw the last ones.
	std::map<int, JoystickReading> readings = std::move(current.joysticks);
	current = input;
	current.joysticks = std::move(readings);
	stepTime = time;
	stepOpen = true;
	++steps;
	if (std::chrono::steady_clock::now() - lastFlush >= flushInterval) {
		writePendingLine();
		file.flush();
		lastFlush = std::chrono::steady_clock::now();
	}
}

void ReplayRecorder::noteJoystick(int slot, const JoystickReading& reading) {
	if (open && stepOpen) {
		current.joysticks[slot] = reading;
	}
}

void ReplayRecorder::closeStep() {
	if (!stepOpen) {
		return;
	}
	stepOpen = false;
	Json::Value changes = current.changesSince(previous);
	if (!changes.empty() || pendingTimes.empty()) {
		writePendingLine();
		pendingChanges = std::move(changes);
		previous = current;
	}
	pendingTimes.push_back(stepTime);
}

void ReplayRecorder::writePendingLine() {
	if (pendingTimes.empty()) {
		return;
	}
	Json::Value line = pendingChanges.isObject() ? pendingChanges : Json::Value(Json::objectValue);
	Json::Value& times = line["t"];
	for (const double time : pendingTimes) {
		times.append(time);
	}
	writeLine(line);
	pendingTimes.clear();
	pendingChanges = Json::Value(Json::objectValue);
}

void ReplayRecorder::writeLine(const Json::Value& line) {
	if (failed) {
		return;
	}
	file << lineText(line);
	if (!file) {
		// A full disk must not cost the player the game; the replay is what is lost.
		failed = true;
		Log::warn("Replay \"" + path + "\" could not be written; the rest of this run is not recorded");
	}
}

bool ReplayRecorder::finish() {
	if (!open) {
		return !failed;
	}
	closeStep();
	writePendingLine();
	Json::Value end(Json::objectValue);
	end["end"] = static_cast<Json::Int64>(steps);
	writeLine(end);
	file.close();
	failed = failed || file.fail();
	open = false;
	vesk::readJoystick = std::move(previousReader);
	return !failed;
}
