/*
 * LogCapture puts its own sink into Log for its lifetime and restores the earlier one when
 * destroyed, so captures nest like a stack; its queries search the recorded level and message
 * pairs. StopOnError saves and restores Log::throwOnError the same way.
 */
#pragma once

#include "core/Log.h"

#include <string>
#include <utility>
#include <vector>

/// Collects every log message while alive, instead of printing it.
class LogCapture {
public:
	LogCapture() {
		// The sink captures this, which is why copying is deleted: a copy would leave Log writing
		// into the original.
		previous = Log::setSink(
		    [this](Log::Level level, const std::string& message) { messages.emplace_back(level, message); });
	}
	~LogCapture() { Log::setSink(std::move(previous)); }
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	bool contains(const std::string& text) const {
		for (const auto& [level, message] : messages) {
			// Whole message, any level; containsPrefix does partial matches.
			if (message == text) {
				return true;
			}
		}
		return false;
	}
	int count(const std::string& text) const {
		int n = 0;
		for (const auto& [level, message] : messages) {
			n += message == text ? 1 : 0;
		}
		return n;
	}
	bool containsPrefix(Log::Level wanted, const std::string& prefix) const {
		for (const auto& [level, message] : messages) {
			if (level == wanted && message.rfind(prefix, 0) == 0) {
				return true;
			}
		}
		return false;
	}
	// In the order they were logged.
	std::vector<std::string> at(Log::Level wanted) const {
		std::vector<std::string> result;
		for (const auto& [level, message] : messages) {
			if (level == wanted) {
				result.push_back(message);
			}
		}
		return result;
	}

	std::vector<std::pair<Log::Level, std::string>> messages;

private:
	Log::Sink previous;
};

/// Turns stop-on-error on for a test, as the program's entry point does.
class StopOnError {
public:
	StopOnError() : previous(Log::throwOnError) { Log::throwOnError = true; }
	~StopOnError() { Log::throwOnError = previous; }

private:
	bool previous;
};
