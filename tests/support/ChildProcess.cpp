#include "support/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
/// This process's environment for the child. Sanitizer builds preload a library that keeps
/// every library loaded until exit, so the child's leak check does not report the caches of
/// the GL driver that a shutdown cut short unloads, unless the overrides name their own
/// LD_PRELOAD (empty: the program runs as a user starts it); ASan is told that its runtime
/// need not come first.
std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides) {
	std::vector<std::string> variables;
	for (char** entry = environ; *entry != nullptr; ++entry) {
		variables.emplace_back(*entry);
	}
	for (const std::string& entry : overrides) {
		const std::string name = entry.substr(0, entry.find('=') + 1);
		std::erase_if(variables, [&name](const std::string& variable) { return variable.rfind(name, 0) == 0; });
		variables.push_back(entry);
	}
#if defined(__SANITIZE_ADDRESS__)
	const char* asanOptions = std::getenv("ASAN_OPTIONS");
	const bool ownPreload = std::any_of(overrides.begin(), overrides.end(),
	                                    [](const std::string& entry) { return entry.rfind("LD_PRELOAD=", 0) == 0; });
	std::erase_if(variables, [ownPreload](const std::string& variable) {
		return (!ownPreload && variable.rfind("LD_PRELOAD=", 0) == 0) || variable.rfind("ASAN_OPTIONS=", 0) == 0;
	});
	if (!ownPreload) {
		variables.push_back(std::string("LD_PRELOAD=") + NIMBREL_KEEP_LOADED);
	}
	variables.push_back(std::string("ASAN_OPTIONS=") + (asanOptions != nullptr ? asanOptions : "") +
	                    (asanOptions != nullptr && *asanOptions != '\0' ? ":" : "") + "verify_asan_link_order=0");
#endif
	return variables;
}
} // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workingDir,
                           const std::vector<std::string>& overrides, std::optional<unsigned long> fileSizeLimit) {
	// Built before the fork: the child may only make async-signal-safe calls until it execs.
	const std::vector<std::string> environment = childEnvironment(overrides);
	std::vector<char*> envp;
	for (const std::string& variable : environment) {
		envp.push_back(const_cast<char*>(variable.c_str()));
	}
	envp.push_back(nullptr);
	char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
	int fds[2];
	if (pipe(fds) != 0) {
		throw std::runtime_error("pipe failed");
	}
	pid = fork();
	if (pid < 0) {
		throw std::runtime_error("fork failed");
	}
	if (pid == 0) {
		close(fds[0]);
		dup2(fds[1], STDERR_FILENO);
		close(fds[1]);
		if (chdir(workingDir.c_str()) != 0) {
			_exit(127);
		}
		if (fileSizeLimit) {
			// An ignored signal stays ignored across exec, so the write itself fails instead.
			const rlimit limit{*fileSizeLimit, *fileSizeLimit};
			if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
				_exit(127);
			}
		}
		execve(program.c_str(), argv, envp.data());
		_exit(127);
	}
	close(fds[1]);
	errorPipe = fds[0];
}

ChildProcess::~ChildProcess() {
	if (pid > 0) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	if (errorPipe >= 0) {
		close(errorPipe);
	}
}

void ChildProcess::drain(int timeoutMs) {
	pollfd fd{errorPipe, POLLIN, 0};
	if (poll(&fd, 1, timeoutMs) > 0) {
		char buffer[4096];
		const ssize_t n = read(errorPipe, buffer, sizeof buffer);
		if (n > 0) {
			errorText.append(buffer, static_cast<std::size_t>(n));
		}
	}
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::seconds timeout) {
	// At least one read, even with no time to wait: a caller that looks between actions keeps
	// the pipe drained, so the program never blocks writing to it.
	const auto end = std::chrono::steady_clock::now() + timeout;
	while (errorText.find(text) == std::string::npos) {
		drain(50);
		if (std::chrono::steady_clock::now() > end) {
			return errorText.find(text) != std::string::npos;
		}
	}
	return true;
}

void ChildProcess::signal(int signalNumber) {
	kill(pid, signalNumber);
}

int ChildProcess::wait(std::chrono::seconds timeout) {
	const auto end = std::chrono::steady_clock::now() + timeout;
	int status = 0;
	while (true) {
		drain(20);
		rusage usage{};
		const pid_t done = wait4(pid, &status, WNOHANG, &usage);
		if (done == pid) {
			peakMemory = usage.ru_maxrss;
			break;
		}
		if (std::chrono::steady_clock::now() > end) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
			pid = -1;
			return -1;
		}
	}
	pid = -1;
	// Collect whatever is left in the pipe.
	for (int i = 0; i < 50; ++i) {
		const std::size_t before = errorText.size();
		drain(10);
		if (errorText.size() == before) {
			break;
		}
	}
	if (WIFSIGNALED(status)) {
		return 128 + WTERMSIG(status);
	}
	return WEXITSTATUS(status);
}
