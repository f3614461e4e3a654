#pragma once
// What the purchase kill tests share: the steps a purchase can be killed at, a sink that kills the
// run at an analytics event, and the confirmation stand-in in a process of its own (forked first,
// while the test process has a single thread). The runs themselves are ChildRuns.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "server/standin/ValidatePurchaseStandIn.h"
#include "services/BaseAnalyticsManager.h"
#include "src/ChildRuns.h"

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

// Dies when the named analytics event is sent.
class KillOn : public Corvanta::Analytics::IAnalyticsSink {
 public:
  explicit KillOn(std::string name) : name_(std::move(name)) {}
  void Deliver(const Corvanta::Analytics::HACustomEvent& e) override {
    if (e.name() == name_) ChildRuns::Die();
  }

 private:
  std::string name_;
};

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
    return ChildRuns::ExitedCleanly(status);
  }

 private:
  std::string signingKey_, receiptKey_;
  int stopPipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

}  // namespace PurchaseKill
