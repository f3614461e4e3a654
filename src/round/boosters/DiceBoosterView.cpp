/*
 * Builds a die from sprite shapes and plays its roll, count and disappearance as one routine.
 * Create makes a hidden root with one child object per face; Show restarts the routine, which
 * switches faces, scales the root and reports twice, first when the cards may fly and then when
 * the die is gone. BoosterDiceAppearAnimation wraps this as an animation that completes on the
 * second report.
 */
#include "round/boosters/DiceBoosterView.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;
constexpr int kSortingOrder = 600;

// The pips of each face, on a 3 x 3 grid (-1, 0, 1).
const std::vector<std::vector<Platform::Vector2>>& Pips() {
  // Index 0 holds face 1, and Create keeps this order in numbers_, which ShowFace depends on.
  static const std::vector<std::vector<Platform::Vector2>> faces = {
      {{0, 0}},
      {{-1, 1}, {1, -1}},
      {{-1, 1}, {0, 0}, {1, -1}},
      {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}},
      {{-1, 1}, {1, 1}, {0, 0}, {-1, -1}, {1, -1}},
      {{-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}},
  };
  return faces;
}

}  // namespace

DicesBooster* DicesBooster::Create(SceneObject& parent, Platform::Vector3 world) {
  auto root = SceneObject::Create("DiceBoosterView", &parent);
  root->transform().SetPosition(world);
  auto* self = root->AddComponent<DicesBooster>();
  auto* body = root->AddComponent<Platform::SpriteRenderer>();
  body->SetShape(Platform::SpriteShape::RoundedRectangle);
  body->SetSize({kSize, kSize});
  body->SetCornerRadius(kSize * 0.18f);
  body->SetColor({0.98f, 0.97f, 0.93f, 1});
  body->SetOutline(0.05f, {0.35f, 0.25f, 0.15f, 1});
  body->SetSortingOrder(kSortingOrder);
  // The grid step is 1.2 * 0.27 = 0.324. A pip is 0.216 wide, so the outer ones reach 0.432 from
  // the centre, inside the body's half size of 0.6.
  const float step = kSize * 0.27f;
  for (size_t f = 0; f < Pips().size(); ++f) {
    auto face = SceneObject::Create("Number" + std::to_string(f + 1), root.get());
    for (const auto& p : Pips()[f]) {
      auto pip = SceneObject::Create("Pip", face.get());
      pip->transform().SetLocalPosition({p.x * step, p.y * step, 0});
      auto* dot = pip->AddComponent<Platform::SpriteRenderer>();
      dot->SetShape(Platform::SpriteShape::Ellipse);
      dot->SetSize({kSize * 0.18f, kSize * 0.18f});
      dot->SetColor({0.75f, 0.12f, 0.12f, 1});
      dot->SetSortingOrder(kSortingOrder + 1);
    }
    face->SetActive(false);
    self->numbers_.push_back(face->handle());
  }
  root->SetActive(false);
  return self;
}

void DicesBooster::ShowFace(int32_t face) {
  face_ = face;
  // Index i stands for face i + 1, so face 0 matches none and switches them all off.
  for (size_t i = 0; i < numbers_.size(); ++i)
    if (SceneObject* n = numbers_[i].get()) n->SetActive(static_cast<int32_t>(i) + 1 == face);
}

void DicesBooster::SetScale(float s) { gameObject().transform().SetLocalScale({s, s, 1}); }

void DicesBooster::Show(int32_t value, std::function<void()> appeared, std::function<void()> done) {
  // Stops a run still in progress, so two routines never drive the same die.
  routine_.Stop();
  gameObject().SetActive(true);
  routine_ = StartRoutine(Run(value, std::move(appeared), std::move(done)), "DicesBooster.Show");
}

Platform::Routine DicesBooster::Run(int32_t value, std::function<void()> appeared, std::function<void()> done) {
  // The roll: the die grows in, tumbling through random faces.
  rolling_ = true;
  float t = 0;
  float nextFace = 0;
  while (t < kRollSeconds) {
    // At most one change per frame. With changes due at 0, 0.08 and so on to 0.56, a roll shows up
    // to eight faces, fewer when frames are long.
    if (t >= nextFace) {
      // Draws again until the face differs from the current one, so each change can be seen.
      int32_t f = face_;
      while (f == face_) f = Platform::Random::Range(1, 7);
      ShowFace(f);
      nextFace += kFaceSeconds;
    }
    // `k` runs from 0 towards 1: halfway, the scale is 0.7 and the angle 360, with two full turns
    // unwound in total.
    const float k = t / kRollSeconds;
    SetScale(0.4f + 0.6f * k);
    gameObject().transform().SetLocalEulerAngles({0, 0, 360.0f * (1.0f - k) * 2.0f});
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  rolling_ = false;
  // The last rolling frame stops short of k = 1, so the upright angle and full scale are set
  // exactly here.
  gameObject().transform().SetLocalEulerAngles({0, 0, 0});
  SetScale(1);
  // The count: the rolled face, with a pulse.
  ShowFace(value >= 1 && value <= static_cast<int32_t>(numbers_.size()) ? value : 0);
  t = 0;
  bool told = false;
  while (t < kCountSeconds) {
    if (!told && t >= kCardsAfterCount) {
      told = true;
      if (appeared) appeared();
    }
    // Half a sine wave: the scale goes from 1 up to 1.25 at 0.2 s and back to 1 at 0.4 s.
    SetScale(1.0f + 0.25f * std::sin(3.14159265f * t / kCountSeconds));
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  // One long frame can jump from before 0.2 s to past 0.4 s and end the loop early. The cards are
  // still told to fly, and `told` keeps it to one call.
  if (!told && appeared) appeared();
  // It goes.
  t = 0;
  while (t < kDisappearSeconds) {
    SetScale(1.0f - t / kDisappearSeconds);
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  gameObject().SetActive(false);
  if (done) done();
}

// Ends the routine only; the scene object and its faces stay.
void DicesBooster::Destroy() { routine_.Stop(); }

BoosterDiceAppearAnimation::BoosterDiceAppearAnimation(Platform::Handle<DicesBooster> dice, int32_t value,
                                                       std::function<void()> appeared)
    : dice_(std::move(dice)), value_(value), appeared_(std::move(appeared)) {}

void BoosterDiceAppearAnimation::OnInitialStart() {
  DicesBooster* dice = dice_.get();
  if (!dice) {
    // With the die gone, the cards must still fly, so `appeared` is called before completing.
    if (appeared_) appeared_();
    OnCompleted();
    return;
  }
  // The die keeps this callback for the whole run, and a weak pointer stops it from keeping the
  // animation alive.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  dice->Show(value_, appeared_, [self] {
    if (auto me = self.lock()) me->OnCompleted();
  });
}

void BoosterDiceAppearAnimation::DoDestroy() {
  // The die's routine has its own copy of `appeared_`, so clearing the member would not silence
  // it; the routine has to be stopped.
  if (DicesBooster* dice = dice_.get()) dice->Destroy();
  appeared_ = nullptr;
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
