#pragma once
// The developer's switch of the autopilot: turned on in a round, the autopilot plays that round;
// turned on anywhere else, it is armed and plays the next round that starts. Each start makes a
// new autopilot (so each has its one passed turn) and ends with its round.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "round/autopilot/AutopilotManager.h"

namespace Tillbrook::Game {

class RadevoGameScreen;

class AutopilotSwitch : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The touches and the round on screen (none off a round), from the composition root.
  void Bind(AutopilotInput input, std::function<RadevoGameScreen*()> round, uint32_t seed);

  // On: for the round on screen now (while it can still be played), else armed for the next one. Off: the running autopilot
  // stops and an armed one is disarmed.
  void TurnOn();
  void TurnOff();
  // Playing or armed.
  bool IsOn() const;
  bool armed() const { return armed_; }
  // One line for the panel: armed, or what the last autopilot does or did.
  std::string Describe() const;
  const AutopilotManager* autopilot() const { return autopilot_.get(); }

  std::string ClassName() const override { return "AutopilotSwitch"; }

 protected:
  void OnDestroy() override;

 private:
  Platform::Routine WaitForTheNextRound();
  bool StartOn(RadevoGameScreen& round);

  AutopilotInput input_;
  std::function<RadevoGameScreen*()> round_;
  uint32_t seed_ = 1;
  uint32_t starts_ = 0;
  bool armed_ = false;
  Platform::RoutineHandle waiting_;
  std::unique_ptr<AutopilotManager> autopilot_;
};

}  // namespace Tillbrook::Game
