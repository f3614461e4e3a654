#pragma once
// What the purchase kill tests share: the steps a purchase can be killed at, a child process that
// reports its states through a pipe and may die by SIGKILL, and the confirmation stand-in in a process
// of its own (forked first, while the test process has a single thread).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "server/ValidatePurchaseStandIn.h"
#include "services/BaseAnalyticsManager.h"

namespace PurchaseKill {

enum class KillPoint {
  Charged,        // the store charged; its report is held back
  Reported,       // the store reported; the confirmation is on its way
  Confirmed,      // confirmed; nothing granted yet
  CoinsBooked,    // the coins are booked, the undos not yet
  RewardsBooked,  // every reward booked, the success events raised, nothing written yet
  Written,        // the grant is written; the store has not been told to finish
  Finished,       // the store finished the purchase
  None,
};

inline const char* Name(KillPoint p) {
  switch (p) {
    case KillPoint::Charged: return "Charged";
    case KillPoint::Reported: return "Reported";
    case KillPoint::Confirmed: return "Confirmed";
    case KillPoint::CoinsBooked: return "CoinsBooked";
    case KillPoint::RewardsBooked: return "RewardsBooked";
    case KillPoint::Written: return "Written";
    case KillPoint::Finished: return "Finished";
    case KillPoint::None: return "None";
  }
  return "?";
}

[[noreturn]] inline void Die() {
  kill(getpid(), SIGKILL);
  _exit(99);
}

// Dies when the named analytics event is sent.
class KillOn : public Corvanta::Analytics::IAnalyticsSink {
 public:
  explicit KillOn(std::string name) : name_(std::move(name)) {}
  void Deliver(const Corvanta::Analytics::HACustomEvent& e) override {
    if (e.name() == name_) Die();
  }

 private:
  std::string name_;
};

// In a child: one state written to the test process.
template <class State>
void Report(int fd, const State& s) {
  if (write(fd, &s, sizeof s) != sizeof s) _exit(5);
}

// Runs body(fd) in a child process; collects every state it reported and its wait status.
template <class State, class F>
bool RunChild(F body, std::vector<State>& states, int& status) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
  }
  close(fds[1]);
  State s;
  while (read(fds[0], &s, sizeof s) == sizeof s) states.push_back(s);
  close(fds[0]);
  waitpid(pid, &status, 0);
  return true;
}

// The confirmation stand-in in its own process: Start() gives its port (0 on failure); Finish()
// stops it and tells whether it confirmed exactly one purchase over its life.
class StandInProcess {
 public:
  StandInProcess(std::string signingKey, std::string receiptKey)
      : signingKey_(std::move(signingKey)), receiptKey_(std::move(receiptKey)) {}
  StandInProcess(const StandInProcess&) = delete;
  StandInProcess& operator=(const StandInProcess&) = delete;
  ~StandInProcess() { Finish(); }

  int Start() {
    int portPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe_) != 0) return 0;
    pid_ = fork();
    if (pid_ < 0) return 0;
    if (pid_ == 0) {
      close(portPipe[0]);
      close(stopPipe_[1]);
      Tillbrook::Game::ValidatePurchaseStandIn standIn(signingKey_, receiptKey_);
      int port = standIn.Start();
      if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(5);
      char c;
      while (read(stopPipe_[0], &c, 1) > 0) {}
      standIn.Stop();
      _exit(standIn.ConfirmedCount() == 1 ? 0 : 7);
    }
    close(portPipe[1]);
    close(stopPipe_[0]);
    int port = 0;
    if (read(portPipe[0], &port, sizeof port) != static_cast<ssize_t>(sizeof port)) port = 0;
    close(portPipe[0]);
    return port;
  }

  bool Finish() {
    if (pid_ <= 0) return false;
    close(stopPipe_[1]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string signingKey_, receiptKey_;
  int stopPipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

}  // namespace PurchaseKill
