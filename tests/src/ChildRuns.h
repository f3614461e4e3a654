#pragma once
// A run of the game in a child process that reports its states to the test process through a pipe
// and may die by SIGKILL, as the tests of a game killed mid-way run it: the test reads back what each
// run reported and how it ended, and starts the next run over the same data.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>
#include <vector>

namespace ChildRuns {

// In a child: dies at once, with no goodbye (nothing flushed, no destructor run).
[[noreturn]] inline void Die() {
  kill(getpid(), SIGKILL);
  _exit(99);
}

// In a child: one state written to the test process.
template <class State>
void Report(int fd, const State& s) {
  static_assert(std::is_trivially_copyable_v<State>, "a state crosses the pipe as its bytes");
  if (write(fd, &s, sizeof s) != sizeof s) _exit(5);
}

// Runs body(fd) in a child process (which ends there, should body return); collects every state it
// reported and its wait status. False when the child could not be started or waited for.
template <class State, class F>
bool RunChild(F body, std::vector<State>& states, int& status) {
  static_assert(std::is_trivially_copyable_v<State>, "a state crosses the pipe as its bytes");
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  State s;
  while (read(fds[0], &s, sizeof s) == sizeof s) states.push_back(s);
  close(fds[0]);
  return waitpid(pid, &status, 0) == pid;
}

inline bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool ExitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace ChildRuns
