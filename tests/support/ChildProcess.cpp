#include "support/ChildProcess.h"

#include <csignal>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workingDir) {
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
		execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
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
	const auto end = std::chrono::steady_clock::now() + timeout;
	while (errorText.find(text) == std::string::npos) {
		if (std::chrono::steady_clock::now() > end) {
			return false;
		}
		drain(50);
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
		const pid_t done = waitpid(pid, &status, WNOHANG);
		if (done == pid) {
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
