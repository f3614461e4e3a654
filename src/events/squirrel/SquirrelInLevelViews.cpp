#include "events/squirrel/SquirrelInLevelViews.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "platform/codec/Rounding.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {
using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

constexpr int kOrder = 880;
constexpr Color kPlate{0.30f, 0.19f, 0.09f, 0.88f};
constexpr Color kStepDark{0.52f, 0.40f, 0.28f, 1};
constexpr Color kStepLit{0.96f, 0.68f, 0.20f, 1};
constexpr Color kRewardDark{0.62f, 0.52f, 0.40f, 1};
constexpr Color kRewardLit{0.40f, 0.74f, 0.28f, 1};
constexpr Color kSquirrel{0.78f, 0.40f, 0.16f, 1};
constexpr Color kIdle{0.96f, 0.84f, 0.64f, 1};
constexpr Color kSad{0.55f, 0.62f, 0.85f, 1};
constexpr Color kJoy{1.0f, 0.9f, 0.35f, 1};
constexpr float kStep = 0.62f;
constexpr float kPhaseGap = 0.4f;
}  // namespace

SquirrelGameProgressView* SquirrelGameProgressView::Create(SceneObject* viewsParent, const std::vector<PhaseData>& phases,
                                                           float multiplier) {
  if (!viewsParent || phases.empty()) return nullptr;
  if (SceneObject* old = viewsParent->Find(kName)) SceneObject::Destroy(old);
  auto root = SceneObject::Create(kName, viewsParent);
  auto* view = root->AddComponent<SquirrelGameProgressView>();
  view->KeepAtTheLeftEdge();
  int32_t steps = 0;
  for (const auto& p : phases) steps += std::max(0, p.Coast);
  const float length = static_cast<float>(steps) * kStep + static_cast<float>(phases.size()) * (kStep + kPhaseGap) + 0.3f;
  MechanicShapes::AddShape(*root, "Plate", SpriteShape::RoundedRectangle, Vector2(length, 1.2f), kPlate, kOrder,
                           Vector3(length * 0.5f + 0.2f, 0, 0));
  // Along the bar from the basket, phase after phase.
  float y = 0.85f;
  for (const auto& phase : phases) {
    for (int32_t s = 0; s < phase.Coast; ++s) {
      auto* step = MechanicShapes::AddShape(*root, "Step", SpriteShape::Ellipse, Vector2(0.46f, 0.46f), kStepDark, kOrder + 1,
                                            Vector3(y, 0, 0));
      view->_steps.push_back(SceneObject::HandleOf(step));
      y += kStep;
    }
    auto* reward = MechanicShapes::AddShape(*root, "Reward", SpriteShape::Diamond, Vector2(0.85f, 0.85f), kRewardDark, kOrder + 1,
                                            Vector3(y, 0, 0));
    view->_rewards.push_back(SceneObject::HandleOf(reward));
    const auto amount = Platform::RoundHalfEvenToInt32(static_cast<double>(phase.RewardCount) * static_cast<double>(multiplier));
    auto label = SceneObject::Create("Amount", &reward->gameObject());
    MechanicShapes::AddLabel(*label, std::to_string(amount ? *amount : 0), 0.42f, Vector2(0.8f, 0.5f), {1, 1, 1, 1}, kOrder + 2);
    view->_phaseTotals.push_back(phase.TotalCoast);
    y += kStep + kPhaseGap;
  }
  // The basket with the squirrel's face beside it.
  MechanicShapes::AddShape(*root, "Basket", SpriteShape::RoundedRectangle, Vector2(1.3f, 0.8f), {0.58f, 0.37f, 0.17f, 1},
                           kOrder + 1, Vector3(0, 0, 0));
  auto basket = SceneObject::Create("Count", root.get());
  view->_basket =
      SceneObject::HandleOf(MechanicShapes::AddLabel(*basket, "0", 0.5f, Vector2(1.2f, 0.7f), {1, 1, 1, 1}, kOrder + 2));
  MechanicShapes::AddShape(*root, "Head", SpriteShape::Ellipse, Vector2(0.5f, 0.46f), kSquirrel, kOrder + 1,
                           Vector3(-0.5f, 0.3f, 0));
  view->_face = SceneObject::HandleOf(MechanicShapes::AddShape(*root, "Face", SpriteShape::Ellipse, Vector2(0.28f, 0.24f), kIdle,
                                                               kOrder + 2, Vector3(-0.5f, 0.26f, 0)));
  return view;
}

void SquirrelGameProgressView::KeepAtTheLeftEdge() {
  // Between the streak meter and the table, from the left: the basket, then the steps. The table's
  // camera settles on the level after the round is built, so the bar follows it.
  Platform::Camera* camera = Platform::Camera::main();
  Vector3 at = camera ? camera->ViewportToWorldPoint(Vector3(0.12f, 0.715f, 0)) : Vector3(-4.5f, 4.5f, 0);
  at.z = 0;
  gameObject().transform().SetPosition(at);
}

void SquirrelGameProgressView::LateUpdate() { KeepAtTheLeftEdge(); }

void SquirrelGameProgressView::ShowPoints(int32_t points, int32_t collected) {
  lit_ = std::clamp(points, 0, static_cast<int32_t>(_steps.size()));
  for (size_t i = 0; i < _steps.size(); ++i)
    if (Platform::SpriteRenderer* s = _steps[i].get()) s->SetColor(static_cast<int32_t>(i) < lit_ ? kStepLit : kStepDark);
  for (size_t i = 0; i < _rewards.size(); ++i)
    if (Platform::SpriteRenderer* r = _rewards[i].get()) r->SetColor(points >= _phaseTotals[i] ? kRewardLit : kRewardDark);
  if (Platform::TextLabel* l = _basket.get()) l->SetText(std::to_string(std::max(0, collected)));
}

std::string SquirrelGameProgressView::BasketText() const {
  const Platform::TextLabel* l = _basket.get();
  return l ? l->text() : std::string();
}

void SquirrelGameProgressView::OnInterruptedStreakProgress() {
  mood_ = "Sad";
  if (Platform::SpriteRenderer* f = _face.get()) f->SetColor(kSad);
}

void SquirrelGameProgressView::OnVictoryAnimation() {
  mood_ = "Joy";
  if (Platform::SpriteRenderer* f = _face.get()) f->SetColor(kJoy);
}

SquirrelWcLight* SquirrelWcLight::Create(SceneObject* button) {
  if (!button) return nullptr;
  if (SceneObject* old = button->Find(kName)) SceneObject::Destroy(old);
  auto light = SceneObject::Create(kName, button);
  auto* rect = light->AddComponent<Platform::RectTransform>();
  rect->StretchToParent(-16, -16, -16, -16);
  auto* ring = light->AddComponent<Platform::Image>();
  ring->SetShape(SpriteShape::RoundedRectangle);
  ring->SetCornerRadius(40);
  ring->SetColor({1, 0.85f, 0.3f, 0});
  ring->SetOutline(12, {1, 0.85f, 0.3f, 0.9f});
  ring->SetRaycastTarget(false);
  auto* view = light->AddComponent<SquirrelWcLight>();
  light->SetActive(false);
  return view;
}

void SquirrelWcLight::ChangeState(bool isVisible) {
  if (_isVisible == isVisible) return;
  _isVisible = isVisible;
  if (isVisible) {
    ++appearances_;
    phase_ = 0;
  }
  gameObject().SetActive(isVisible);
}

void SquirrelWcLight::Update() {
  if (!_isVisible) return;
  phase_ += 0.08f;
  if (auto* ring = gameObject().GetComponent<Platform::Image>())
    ring->SetOutline(12, {1, 0.85f, 0.3f, 0.55f + 0.4f * std::sin(phase_)});
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelInLevelViews)
