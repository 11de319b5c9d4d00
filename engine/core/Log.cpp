/*
 * Sends every message through write, which hands it to an installed sink or else writes one line
 * to standard error with a level prefix. warn and error throw EngineStop, when their flag is set,
 * only after the message has gone out; warnFromCallback never throws.
 */
#include "core/Log.h"

#include <iostream>

bool Log::throwOnWarning = false;
bool Log::throwOnError = false;

namespace {
Log::Sink& currentSink() {
	// The sink is a function-local static, so it is built on first use whatever order static
	// initialisation runs in.
	static Log::Sink sink;
	return sink;
}

const char* levelName(Log::Level level) {
	switch (level) {
	case Log::Level::Info:
		return "INFO";
	case Log::Level::Warning:
		return "WARN";
	case Log::Level::Error:
		return "ERROR";
	}
	return "";
}
} // namespace

void Log::write(Level level, const std::string& message) {
	if (currentSink()) {
		currentSink()(level, message);
		return;
	}
	// One write per line, so that nothing (a signal handler's last words) lands inside it.
	std::cerr << std::string(levelName(level)) + ": " + message + '\n';
}

Log::Sink Log::setSink(Sink sink) {
	// The old sink is moved out before the new one goes in, so the caller gets it back intact.
	Sink previous = std::move(currentSink());
	currentSink() = std::move(sink);
	return previous;
}

void Log::info(const std::string& message) {
	write(Level::Info, message);
}

void Log::warn(const std::string& message) {
	write(Level::Warning, message);
	if (throwOnWarning) {
		throw EngineStop(message);
	}
}

void Log::warnFromCallback(const std::string& message) {
	write(Level::Warning, message);
}

void Log::error(const std::string& message) {
	write(Level::Error, message);
	if (throwOnError) {
		throw EngineStop(message);
	}
}
