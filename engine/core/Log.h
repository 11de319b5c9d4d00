#pragma once

#include <functional>
#include <stdexcept>
#include <string>

/// Thrown when the log is told to stop the program (an error with `throwOnError`, a warning
/// with `throwOnWarning`), after the message has been logged. The entry point catches it,
/// closes the devices and exits with 1, printing nothing more; tests observe a stop as this
/// exception.
class EngineStop : public std::runtime_error {
public:
	explicit EngineStop(const std::string& message) : std::runtime_error(message) {}
};

/// The engine's one log sink. Messages are finished strings; each becomes one line on
/// standard error prefixed with its level, unless a test has installed its own sink.
class Log final {
public:
	enum class Level { Info, Warning, Error };
	using Sink = std::function<void(Level, const std::string&)>;

	static void info(const std::string& message);
	static void warn(const std::string& message);
	static void error(const std::string& message);
	/// A warning reported from inside a library's own call (an error callback): logged like
	/// any warning, but it never stops the program, because no exception may cross the
	/// library's frames.
	static void warnFromCallback(const std::string& message);

	/// Replaces where messages go; an empty sink restores standard error. Returns the old sink.
	static Sink setSink(Sink sink);

	static bool throwOnWarning;
	static bool throwOnError;

private:
	static void write(Level level, const std::string& message);
};
