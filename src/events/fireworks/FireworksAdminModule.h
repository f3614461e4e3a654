#pragma once
// The developer page over the fireworks (developer builds only): one firework more or none, the
// run stopped, the introduction shown again. The wins-in-a-row counter follows the fireworks held,
// so that the next won level counts from there (the player's real streak is overwritten: a test
// tool's choice).
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <string>

namespace Tillbrook::Game {

class FireworksManager;

class FireworksTestModule {
 public:
  explicit FireworksTestModule(std::function<FireworksManager*()> manager) : manager_(std::move(manager)) {}

  // "Fireworks amount: n", or that the event does not run.
  std::string UpdateStatus() const;
  bool AddFireworks();
  bool ResetFireworks();
  bool ForceStopEvent();
  bool ResetFtue();

 private:
  // The wins-in-a-row counter becomes the fireworks held (saved).
  void CopyIntoWinsInRow(FireworksManager& fireworks);
  std::function<FireworksManager*()> manager_;
};

}  // namespace Tillbrook::Game
#endif
