/*
 * Records a run as a replay file that ReplayPlayer reads. create opens the file, and the
 * constructor wraps the engine's joystick reader so each reading also lands in the open step.
 * recordStep closes the previous step and opens the next. closeStep either adds the step's time to
 * the pending line or, when its input changed or the line is full, writes that line and starts a
 * new one. writeLine enforces the size limit and marks write failures. finish flushes what is
 * pending, adds the closing count, closes the file and restores the joystick reader.
 */
#include "core/ReplayRecorder.h"

#include "core/Files.h"
#include "core/Log.h"

#include <json/writer.h>

#include <utility>

namespace {
// Pending lines are written and flushed once this much time has passed since the last flush.
constexpr std::chrono::seconds flushInterval(1);

/// One line of compact JSON whose numbers read back to the same doubles.
std::string lineText(const Json::Value& line) {
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "";
	// Seventeen significant digits make every double round-trip. Empty indentation keeps the
	// object on one line, and the newline ends it.
	builder["precision"] = 17;
	builder["precisionType"] = "significant";
	return Json::writeString(builder, line) + '\n';
}
} // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::create(const std::string& path) {
	// trunc replaces any earlier replay at the path, and binary keeps '\n' from being translated.
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	if (!file.is_open()) {
		Log::warn("Replay \"" + path + "\" could not be created; this run is not recorded");
		return nullptr;
	}
	// Plain `new` is used because the constructor is private, which make_unique cannot reach.
	return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(path, std::move(file)));
}

std::unique_ptr<ReplayRecorder> ReplayRecorder::create(const std::string& path, const ReplayHeader& header) {
	std::unique_ptr<ReplayRecorder> recorder = create(path);
	if (recorder != nullptr) {
		recorder->writeHeader(header);
	}
	return recorder;
}

ReplayRecorder::ReplayRecorder(const std::string& path, std::ofstream file)
    : path(path), largestFile(vesk::largestReadableFile), file(std::move(file)),
      lastFlush(std::chrono::steady_clock::now()) {
	// Every reading still comes from the earlier reader and is passed through unchanged; the wrap
	// only notes it for the open step.
	previousReader = std::exchange(vesk::readJoystick, [this](int slot) {
		JoystickReading reading = previousReader(slot);
		noteJoystick(slot, reading);
		return reading;
	});
}

ReplayRecorder::~ReplayRecorder() {
	finish();
}

void ReplayRecorder::writeHeader(const ReplayHeader& header) {
	if (headerWritten || !open) {
		return;
	}
	headerWritten = true;
	writeLine(header.toJson());
	file.flush();
}

void ReplayRecorder::recordStep(double time, const InputSnapshot& input) {
	if (!open || full) {
		return;
	}
	if (!headerWritten) {
		// A header written this late captures the engine state at the first step's boundary.
		writeHeader(ReplayHeader::ofThisRun());
	}
	// The previous step is closed first, so readings noted since the last call belong to it, not
	// to the new step.
	closeStep();
	// Controller readings carry over: a step that polls none saw the last ones.
	std::map<int, JoystickReading> readings = std::move(current.joysticks);
	current = input;
	current.joysticks = std::move(readings);
	stepTime = time;
	stepOpen = true;
	++steps;
	// Writing the pending line early means the next step starts a new line, which bounds what a
	// crash loses to about a second.
	if (std::chrono::steady_clock::now() - lastFlush >= flushInterval) {
		writePendingLine();
		file.flush();
		lastFlush = std::chrono::steady_clock::now();
	}
}

void ReplayRecorder::noteJoystick(int slot, const JoystickReading& reading) {
	// Readings made before the first step, or after finish, are not noted.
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
	// Example: 1030 steps with no change give one line of 1024 times, then a line of 6. `previous`
	// moves only when a line starts, so changes are measured against that line's first step.
	if (!changes.empty() || pendingTimes.empty() || pendingTimes.size() >= stepsPerLine) {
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
	if (writeLine(line)) {
		// Only steps in lines that reached the file count, so the closing count matches what the
		// player reads.
		stepsWritten += static_cast<long long>(pendingTimes.size());
	}
	pendingTimes.clear();
	pendingChanges = Json::Value(Json::objectValue);
}

bool ReplayRecorder::writeLine(const Json::Value& line) {
	if (failed || full) {
		return false;
	}
	const std::string text = lineText(line);
	// Room is kept for the closing line, so the file ends complete at the limit.
	constexpr std::size_t closingRoom = 32;
	// Example: with largestFile 1000 and 950 bytes written, a 30-byte line needs 1012 bytes and
	// sets full. The closing line is exempt from this check.
	if (bytesWritten + text.size() + closingRoom > largestFile && !line.isMember("end")) {
		full = true;
		// Sizes of 1 MiB or more are reported in whole megabytes.
		const std::string size = largestFile >= (1u << 20) ? std::to_string(largestFile >> 20) + " MB"
		                                                   : std::to_string(largestFile) + " bytes";
		Log::warn("Replay \"" + path + "\" has reached " + size +
		          ", the most a replay may hold; it ends here and the rest of this run is not recorded");
		return false;
	}
	file << text;
	bytesWritten += text.size();
	// The stream state after the write decides failure. Later writes then stop at the check above.
	if (!file) {
		// A full disk must not cost the player the game; the replay is what is lost.
		failed = true;
		Log::warn("Replay \"" + path + "\" could not be written; the rest of this run is not recorded");
		return false;
	}
	return true;
}

bool ReplayRecorder::finish() {
	if (!open) {
		// A second call returns the earlier result without writing.
		return !failed;
	}
	if (!headerWritten) {
		writeHeader(ReplayHeader::ofThisRun());
	}
	closeStep();
	writePendingLine();
	Json::Value end(Json::objectValue);
	end["end"] = static_cast<Json::Int64>(stepsWritten);
	// full is cleared because writeLine refuses everything while it is set, and the closing line
	// must still be written.
	full = false;
	writeLine(end);
	file.close();
	// A failing close also counts as a lost byte.
	failed = failed || file.fail();
	open = false;
	vesk::readJoystick = std::move(previousReader);
	return !failed;
}
