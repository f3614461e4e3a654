/*
 * Draws granted currency as coins that fly across the screen. Update calls Follow, which matches
 * the registered queues with the listeners placed on them. A currency action heard on one of them
 * reaches OnCurrencyAction, which takes the start point and the arrival callback from the action's
 * data and starts Fly, or runs the callback at once when the object is inactive. The flying and
 * landed counts are updated before the callback runs.
 */
#include "economy/rewards/views/RewardFlights.h"

#include "economy/Currency.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

namespace {
Platform::Handle<RewardFlights>& SharedFlights() {
  static Platform::Handle<RewardFlights> h;
  return h;
}
}  // namespace

RewardFlights* RewardFlights::Shared() { return SharedFlights().get(); }
void RewardFlights::MakeShared() { SharedFlights() = Platform::SceneObject::HandleOf(this); }

void RewardFlights::ListenTo(std::function<ActionManager*()> queue, std::function<bool()> alive) {
  if (!queue) return;
  sources_.push_back(Source{std::move(queue), std::move(alive)});
  // Followed at once and not at the next Update, so an action queued later in this same frame is
  // heard too.
  Follow();
}

void RewardFlights::Leave(Source& s) {
  if (s.listened && s.listener) s.listened->RemoveListenerOfAdding(typeid(CurrencyAction), s.listener);
  s.listened = nullptr;
  s.listener = 0;
}

void RewardFlights::Follow() {
  // The listener captures this handle and not the raw pointer, so an action that arrives after the
  // component has gone does nothing.
  Platform::Handle<RewardFlights> self = Platform::SceneObject::HandleOf(this);
  for (auto it = sources_.begin(); it != sources_.end();) {
    // Asked before the queue getter, so the getter of a round that has ended is not called. The
    // erase already yields the next element, hence no increment on this path.
    if (it->alive && !it->alive()) {
      it = sources_.erase(it);  // a round that has gone, with its queue
      continue;
    }
    ActionManager* q = it->queue();
    if (q != it->listened) {
      // A queue that was made anew: the old one may be gone, so its listener is not touched.
      it->listened = nullptr;
      it->listener = 0;
      if (q) {
        it->listened = q;
        it->listener = q->AddListenerOfAdding<CurrencyAction>([self](const BaseAction::ActionPtr& a) {
          if (RewardFlights* f = self.get()) f->OnCurrencyAction(a);
        });
      }
    }
    ++it;
  }
}

void RewardFlights::OnDestroy() {
  for (Source& s : sources_) Leave(s);
  sources_.clear();
}

Platform::Vector3 RewardFlights::Target() const {
  if (target)
    if (auto t = target()) return *t;
  if (const auto* rect = gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Vector3 c[4];
    rect->GetWorldCorners(c);  // bottom left, top left, top right, bottom right
    // A point 12% in from the left edge and 5% down from the top: corners (0, 0) to (1000, 2000)
    // give (120, 1900).
    return {c[1].x + (c[2].x - c[1].x) * 0.12f, c[1].y - (c[1].y - c[0].y) * 0.05f, 0};
  }
  return gameObject().transform().position();
}

void RewardFlights::OnCurrencyAction(const BaseAction::ActionPtr& action) {
  std::function<void()> arrived;
  Platform::Vector3 from;
  if (action->Type() == CurrencyAction::FLYING_COINS) {
    const auto* flight = action->DataAs<CurrencyFlightData>();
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
    // With no running engine the step is the whole flight, so the loop ends after one pass.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kFlightSeconds;
    const float k = t >= kFlightSeconds ? 1.0f : t / kFlightSeconds;
    // Smoothstep, slow at both ends: k = 0.25 gives about 0.16, 0.5 gives 0.5, 1 gives exactly 1,
    // so the coin ends on the target.
    const float e = k * k * (3 - 2 * k);
    coin->transform().SetPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.z});
  }
  Platform::SceneObject::Destroy(coin.get());
  --flying_;
  ++landed_;
  if (arrived) arrived();
}

}  // namespace Tillbrook::Game
