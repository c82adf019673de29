#pragma once

// Helpers that a test's own main() runs before Qt starts: an X server or a session bus of the
// test's own.

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorel::test {

/// Starts `argv` and reads one line that it reports: on its standard output, or, when
/// `fdArg` is an index of `argv`, on a pipe whose number replaces that argument (Xvfb's
/// -displayfd). Gives the child's pid and the line; pid 0 when it did not start or said
/// nothing.
inline std::pair<pid_t, std::string> startReadingLine(const std::vector<const char*>& argv,
                                                      int fdArg = -1)
{
  int fds[2];
  if (pipe(fds) != 0)
    return {0, {}};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<std::string> args(argv.begin(), argv.end());
    if (fdArg >= 0)
      args[fdArg] = std::to_string(fds[1]);
    else
      dup2(fds[1], 1);
    std::vector<char*> raw;
    for (auto& a : args)
      raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }
  close(fds[1]);
  std::string line;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    line += c;
  close(fds[0]);
  if (pid > 0 && line.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return {0, {}};
  }
  return {pid > 0 ? pid : 0, line};
}

/// Xvfb on a free display with one screen of `size` ("1440x900x24"): pid and display number.
inline std::pair<pid_t, std::string> startXvfb(const char* size)
{
  return startReadingLine(
      {"Xvfb", "-displayfd", "", "-screen", "0", size, "-nolisten", "tcp", "-noreset"}, 2);
}

inline void stopChild(pid_t pid)
{
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

} // namespace quorel::test
