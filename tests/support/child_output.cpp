// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/child_output.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>

// Runs child in a forked process with its standard output on a pipe and returns what it wrote, or
// nullopt, dropping partial output, if the pipe has not ended within the given seconds.
std::optional<std::string> ChildOutput(const std::function<void()>& child, int seconds) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);  // or the child would print what the test printed before
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    child();
    std::fflush(stdout);
    // Skips the atexit handlers and static destructors inherited from the parent; it flushes
    // nothing either, hence the fflush.
    _exit(0);
  }
  // With this end still open here, read would never report the end.
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string output;
  bool ended = false;
  while (!ended) {
    // Measured afresh each round: of 2 seconds, output at 1.5 leaves 500 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{fds[0], POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ended = true;
    else output.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  // Otherwise waitpid could block on a child still running.
  if (!ended) kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (!ended) return std::nullopt;
  return output;
}
