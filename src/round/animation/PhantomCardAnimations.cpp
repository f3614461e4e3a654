#include "round/animation/PhantomCardAnimations.h"

#include <algorithm>
#include <cmath>

#include "game/table/CardContainer.h"
#include "game/table/Layers.h"
#include "platform/engine/Engine.h"
#include "round/animation/CardMoveAnimations.h"

namespace Tillbrook::Game {

PhantomCardFlightAnimation::PhantomCardFlightAnimation(CardPtr phantom, std::shared_ptr<Layers> layers, bool fromDeck,
                                                       RoutineHostHandle host)
    : phantom_(std::move(phantom)), layers_(std::move(layers)), fromDeck_(fromDeck), host_(std::move(host)) {}

PhantomCardFlightAnimation::~PhantomCardFlightAnimation() { routine_.Stop(); }

float PhantomCardFlightAnimation::EndRotation(float startAngle, bool flyingLeft) {
  const float r = std::fmod(std::fmod(startAngle, 360.0f) + 360.0f, 360.0f);
  const float c = std::ceil(r);
  const float target = flyingLeft ? (c >= 0 && c < 90 ? 360.0f : 720.0f) : (c < 270 ? -360.0f : 0.0f);
  return target - c + r;
}

void PhantomCardFlightAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!phantom_ || !phantom_->IsAlive() || !layers_ || !layers_->openDeck) {
    OnCompleted();
    return;
  }
  auto parent = phantom_->Parent();
  const Platform::Vector3 origin = parent ? parent->origin : Platform::Vector3{};
  const Platform::Vector3 from = fromDeck_ && layers_->deck ? layers_->deck->origin - origin : phantom_->LocalPosition();
  const Platform::Vector3 to = layers_->openDeck->origin - origin;
  phantom_->Show();
  phantom_->TouchDisable();
  phantom_->SetOrderIndex(100);
  const float start = phantom_->RotationZ();
  // From the field the phantom jumps as a dropped card does: its peak is worked out on the screen
  // from where it starts (the drop's own settings); from the deck it slides straight.
  apexY_ = fromDeck_ ? std::max(from.y, to.y) : DropApexWorldY(nullptr, from + origin) - origin.y;
  routine_ = StartOnHost(host_, Fly(from, to, start, EndRotation(start, from.x > to.x)));
  if (!routine_.IsRunning()) Finish(to);
}

Platform::Routine PhantomCardFlightAnimation::Fly(Platform::Vector3 from, Platform::Vector3 to, float startAngle,
                                                  float endAngle) {
  const auto self = weak_from_this().lock();
  float t = 0;
  while (t < kSeconds) {
    co_await Platform::NextFrame{};
    if (IsDestroyed() || !phantom_ || !phantom_->IsAlive()) {
      if (!IsDestroyed()) OnCompleted();
      co_return;
    }
    // The frame's own time: counting frames would stretch the flight over seconds wherever frames
    // come slower than sixty a second, the copy crawling over the table before it vanishes.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60.0f;
    const float k = std::min(1.0f, t / kSeconds);
    Platform::Vector3 p = from + (to - from) * k;
    if (!fromDeck_) {
      // Up to the peak in the first half (easing out), down onto the open deck in the second.
      if (k < 0.5f) {
        const float u = k / 0.5f;
        p.y = from.y + (apexY_ - from.y) * (1 - (1 - u) * (1 - u));
      } else {
        const float u = (k - 0.5f) / 0.5f;
        p.y = apexY_ + (to.y - apexY_) * u * u;
      }
    }
    phantom_->PutInPlace(p);
    phantom_->SetRotationZ(startAngle + (endAngle - startAngle) * k);
  }
  Finish(to);
}

void PhantomCardFlightAnimation::Finish(Platform::Vector3 to) {
  if (phantom_ && phantom_->IsAlive()) {
    phantom_->PutInPlace(to);
    phantom_->SetRotationZ(0);
    phantom_->Hide();
  }
  OnCompleted();
}

void PhantomCardFlightAnimation::Stop() { routine_.Stop(); }

void PhantomCardFlightAnimation::DoDestroy() {
  routine_.Stop();
  phantom_.reset();
  layers_.reset();
  BaseCardAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
