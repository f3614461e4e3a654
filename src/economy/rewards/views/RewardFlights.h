#pragma once
// The flights of granted rewards on the main queue: each "FLYING_COINS" and
// "FLYING_TOURNAMENT_CURRENCY" action flies a coin from where its reward view showed it to the
// player's coins (the top left of the screen) and then runs its arrival (the counters refresh, the
// reward view hears that its item landed). Lives on its own canvas, drawn over the dialogs.
// A round's queue has its own coin animations; only queues that nothing else plays are listened to.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ActionManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class RewardFlights : public Platform::Component {
 public:
  static constexpr float kFlightSeconds = 0.6f;
  std::string ClassName() const override { return "RewardFlights"; }

  // Listens to the currency actions of whatever queue the getter answers (the main queue, a
  // round's queue), following it when it is made anew; dropped once `alive` answers false.
  void ListenTo(std::function<ActionManager*()> queue, std::function<bool()> alive = {});
  // The flights of the application, once made (none before and after).
  static RewardFlights* Shared();
  void MakeShared();
  // Where the coins land, in world space; by default the top left of this object's rectangle.
  std::function<std::optional<Platform::Vector3>()> target;
  int32_t flying() const { return flying_; }
  int32_t landed() const { return landed_; }

 protected:
  void Update() override { Follow(); }
  void OnDestroy() override;

 private:
  void OnCurrencyAction(const BaseAction::ActionPtr& action);
  Platform::Routine Fly(Platform::Vector3 from, Platform::Vector3 to, std::function<void()> arrived);
  Platform::Vector3 Target() const;
  struct Source {
    std::function<ActionManager*()> queue;
    std::function<bool()> alive;
    ActionManager* listened = nullptr;
    ListenerId listener = 0;
  };
  void Follow();
  void Leave(Source& s);
  std::vector<Source> sources_;
  int32_t flying_ = 0, landed_ = 0;
};

}  // namespace Tillbrook::Game
