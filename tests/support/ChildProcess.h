#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

/// Runs a program in a given working folder and collects its standard error, for tests that
/// check what the real executable says and how it ends.
class ChildProcess {
public:
	/// `environment` holds "NAME=value" entries that replace or add to this process's own.
	/// `fileSizeLimit`, when given, is the most bytes the program may write into one file:
	/// writes past it fail as they do on a full disk (the signal they would raise is ignored).
	ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workingDir,
	             const std::vector<std::string>& environment = {},
	             std::optional<unsigned long> fileSizeLimit = std::nullopt);
	~ChildProcess();
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	/// Reads standard error until it contains the text or the time runs out.
	bool waitForOutput(const std::string& text, std::chrono::seconds timeout);
	void signal(int signalNumber);
	/// Waits for the end; the exit status, or 128 + signal number when a signal ended it,
	/// or -1 after a timeout (the program is then killed).
	int wait(std::chrono::seconds timeout);
	const std::string& output() const { return errorText; }
	/// The program's peak resident memory in KiB, once `wait` has seen it end; 0 before.
	long peakMemoryKiB() const { return peakMemory; }

private:
	pid_t pid = -1;
	int errorPipe = -1;
	std::string errorText;
	long peakMemory = 0;
	void drain(int timeoutMs);
};
