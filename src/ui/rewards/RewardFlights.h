#pragma once
// The flights of granted rewards on the main queue: each "FLYING_COINS" and
// "FLYING_TOURNAMENT_CURRENCY" action flies a coin from where its reward view showed it to the
// player's coins (the top left of the screen) and then runs its arrival (the counters refresh, the
// reward view hears that its item landed). Lives on the dialogs' canvas, drawn over the dialogs.
// Until the currency counters animate on their own, this is what makes a reward dialog's coins land.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/ActionManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class RewardFlights : public Platform::Component {
 public:
  static constexpr float kFlightSeconds = 0.6f;
  std::string ClassName() const override { return "RewardFlights"; }

  // Listens to the queue's currency actions (again: the previous queue is left).
  void Listen(ActionManager* queue);
  // Listens to whatever queue the getter answers, following it when it is made anew.
  void ListenTo(std::function<ActionManager*()> queue) {
    queueSource_ = std::move(queue);
    Listen(queueSource_ ? queueSource_() : nullptr);
  }
  // Where the coins land, in world space; by default the top left of this object's rectangle.
  std::function<std::optional<Platform::Vector3>()> target;
  int32_t flying() const { return flying_; }
  int32_t landed() const { return landed_; }

 protected:
  void Update() override {
    if (queueSource_)
      if (ActionManager* q = queueSource_(); q != queue_) Listen(q);
  }
  void OnDestroy() override;

 private:
  void OnCurrencyAction(const BaseAction::ActionPtr& action);
  Platform::Routine Fly(Platform::Vector3 from, Platform::Vector3 to, std::function<void()> arrived);
  Platform::Vector3 Target() const;
  std::function<ActionManager*()> queueSource_;
  ActionManager* queue_ = nullptr;
  ListenerId listener_ = 0;
  int32_t flying_ = 0, landed_ = 0;
};

}  // namespace Tillbrook::Game
