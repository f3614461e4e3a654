/*
 * Turns currency actions added to a queue into coins that fly to a landing point and then run the
 * action's arrival callback. Listen keeps one listener on one queue, and Update moves it when the
 * queue getter answers another. OnCurrencyAction starts a separate Fly routine per action, so
 * several coins can be in the air together. While the object is inactive, the callback runs at
 * once without a coin.
 */
#include "ui/rewards/RewardFlights.h"

#include "economy/Currency.h"
#include "economy/rewards/BaseRewardManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/rewards/RewardViewItem.h"

namespace Tillbrook::Game {

void RewardFlights::Listen(ActionManager* queue) {
  if (queue_ && listener_) queue_->RemoveListenerOfAdding(typeid(CurrencyAction), listener_);
  queue_ = queue;
  listener_ = 0;
  if (!queue_) return;
  // The listener holds a handle instead of this, so an action added after the component is gone
  // finds null and does nothing.
  Platform::Handle<RewardFlights> self = Platform::SceneObject::HandleOf(this);
  listener_ = queue_->AddListenerOfAdding<CurrencyAction>([self](const BaseAction::ActionPtr& a) {
    if (RewardFlights* f = self.get()) f->OnCurrencyAction(a);
  });
}

void RewardFlights::OnDestroy() {
  if (queue_ && listener_) queue_->RemoveListenerOfAdding(typeid(CurrencyAction), listener_);
  queue_ = nullptr;
  listener_ = 0;
}

// Tries the target callback first, then the rectangle, then the object's own position. For a
// rectangle from (0, 0) to (1000, 2000) the point is x 120, y 1900: 12% in from the left and 5%
// down from the top.
Platform::Vector3 RewardFlights::Target() const {
  if (target)
    if (auto t = target()) return *t;
  if (const auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Vector3 c[4];
    rect->GetWorldCorners(c);  // bottom left, top left, top right, bottom right
    return {c[1].x + (c[2].x - c[1].x) * 0.12f, c[1].y - (c[1].y - c[0].y) * 0.05f, 0};
  }
  return gameObject().transform().position();
}

void RewardFlights::OnCurrencyAction(const BaseAction::ActionPtr& action) {
  std::function<void()> arrived;
  Platform::Vector3 from;
  if (action->Type() == CurrencyAction::FLYING_COINS) {
    const auto* flight = action->DataAs<CurrencyFlightData>();
    // An action without the matching data is dropped: nothing is counted and no callback runs.
    if (!flight) return;
    from = flight->dropPosition;
    arrived = flight->onArrived;
  } else if (action->Type() == CurrencyAction::FLYING_TOURNAMENT_CURRENCY) {
    const auto* flight = action->DataAs<TournamentCurrencyFlightData>();
    if (!flight) return;
    from = flight->dropPosition;
    arrived = flight->onArrived;
  } else {
    return;
  }
  if (!gameObject().activeInHierarchy()) {
    // Nothing can be drawn: the reward lands at once.
    ++landed_;
    if (arrived) arrived();
    return;
  }
  ++flying_;
  // The landing point is read once here, so a coin in the air doesn't follow a target that moves.
  StartRoutine(Fly(from, Target(), std::move(arrived)), "RewardFlights.Fly");
}

Platform::Routine RewardFlights::Fly(Platform::Vector3 from, Platform::Vector3 to, std::function<void()> arrived) {
  auto coin = RewardViewLooks::Ui(&gameObject(), "FlyingCoin");
  RewardViewLooks::Place(*coin, 0, 0, 72, 72);
  auto* image = coin->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::Ellipse);
  image->SetColor({0.99f, 0.8f, 0.2f, 1});
  image->SetOutline(4, {0.7f, 0.5f, 0.1f, 1});
  image->SetRaycastTarget(false);
  coin->transform().SetPosition(from);
  float t = 0;
  while (t < kFlightSeconds) {
    co_await Platform::NextFrame{};
    // With no current engine there is no frame time, so the full duration is added and the coin
    // lands on this step.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kFlightSeconds;
    const float k = t >= kFlightSeconds ? 1.0f : t / kFlightSeconds;
    // Eases in and out: a quarter of the time covers about 16% of the way, half the time 50%. As k
    // is capped at 1, the last step ends exactly on the target's x and y; z stays that of the
    // start.
    const float e = k * k * (3 - 2 * k);
    coin->transform().SetPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.z});
  }
  Platform::SceneObject::Destroy(coin.get());
  --flying_;
  ++landed_;
  // Runs last, so the callback sees both counters already updated.
  if (arrived) arrived();
}

}  // namespace Tillbrook::Game
