#include "support/VirtualDisplay.h"

#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay() {
	int fds[2];
	if (pipe(fds) != 0) {
		return;
	}
	// The server picks a free display number and writes it to the pipe once it accepts clients,
	// so nothing races another suite's servers for a number.
	const std::string fdText = std::to_string(fds[1]);
	pid = fork();
	if (pid == 0) {
		close(fds[0]);
		const int devNull = open("/dev/null", O_WRONLY);
		if (devNull >= 0) {
			dup2(devNull, STDOUT_FILENO);
			dup2(devNull, STDERR_FILENO);
		}
		execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1280x1024x24", "-noreset", "-nolisten",
		       "tcp", static_cast<char*>(nullptr));
		_exit(127);
	}
	close(fds[1]);
	if (pid < 0) {
		close(fds[0]);
		return;
	}
	std::string number;
	pollfd fd{fds[0], POLLIN, 0};
	char c = 0;
	while (poll(&fd, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
		number += c;
	}
	close(fds[0]);
	if (!number.empty()) {
		displayName = ":" + number;
	}
}

VirtualDisplay::~VirtualDisplay() {
	if (pid > 0) {
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
	}
}
