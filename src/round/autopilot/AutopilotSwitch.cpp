/*
 * Turns the autopilot on for the current round, or arms it for the next one. Bind supplies the
 * round source that TurnOn and the waiting routine ask; without it an armed switch finds no round.
 * An armed switch counts as on before any autopilot exists.
 */
#include "round/autopilot/AutopilotSwitch.h"

#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/endround/RadevoGameScreen.h"

namespace Tillbrook::Game {

namespace {

// A round on screen that a player could still play: built, and not won or left yet.
bool Playable(const RadevoGameScreen* round) {
  return round && round->IsInitialized() && round->gameSessionModel() && !round->gameSessionModel()->WasFinished();
}

}  // namespace

void AutopilotSwitch::Bind(AutopilotInput input, std::function<RadevoGameScreen*()> round, uint32_t seed) {
  input_ = std::move(input);
  round_ = std::move(round);
  seed_ = seed;
}

// Assigning the new autopilot destroys the previous one, which stops its routine. With starts_ at
// 2 the seed is shifted by 15838.
bool AutopilotSwitch::StartOn(RadevoGameScreen& round) {
  // Each start draws its own waits and pass from the run's seed and the start's number.
  autopilot_ = std::make_unique<AutopilotManager>(input_, seed_ + 7919u * starts_++);
  return autopilot_->Start(round);
}

void AutopilotSwitch::TurnOn() {
  if (IsOn()) return;
  RadevoGameScreen* round = round_ ? round_() : nullptr;
  // A round that refuses the start falls through to arming.
  if (Playable(round) && StartOn(*round)) return;
  armed_ = true;
  Platform::Log::Info("Autopilot:", "armed: it plays the next round");
  waiting_ = StartRoutine(WaitForTheNextRound());
}

void AutopilotSwitch::TurnOff() {
  if (armed_) {
    armed_ = false;
    waiting_.Stop();
    Platform::Log::Info("Autopilot:", "disarmed");
  }
  if (autopilot_) autopilot_->Stop("turned off from the developer panel");
}

bool AutopilotSwitch::IsOn() const {
  if (armed_) return true;
  if (!autopilot_) return false;
  const auto state = autopilot_->state();
  return state == AutopilotManager::State::Waiting || state == AutopilotManager::State::Running;
}

std::string AutopilotSwitch::Describe() const {
  if (armed_) return "armed for the next round";
  return autopilot_ ? autopilot_->Describe() : "off";
}

Platform::Routine AutopilotSwitch::WaitForTheNextRound() {
  auto roundBuilt = [this] {
    RadevoGameScreen* round = round_ ? round_() : nullptr;
    return Playable(round) && round->IsStarted();
  };
  co_await Platform::Until{roundBuilt};
  // Cleared before the start, since Describe would otherwise keep reporting the armed state over
  // the running autopilot.
  armed_ = false;
  if (RadevoGameScreen* round = round_ ? round_() : nullptr) StartOn(*round);
}

void AutopilotSwitch::OnDestroy() {
  // The waiting routine uses this object and could create an autopilot, so it is stopped first.
  waiting_.Stop();
  autopilot_.reset();
}

}  // namespace Tillbrook::Game
