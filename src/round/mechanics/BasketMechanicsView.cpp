/*
 * Draws each basket over its held card with a counter, a fill bar and a touch area, and puts an
 * apple on the field cards that still carry an item. SetModel builds one hidden BasketView per
 * basket, and the entrance step places and shows them. From then on UpdateView starts the Refresh
 * routine, which brings counter and bar up to the model and starts Unlock when the model's open
 * state differs from the one shown. The views read the model and never write to it.
 */
#include "round/mechanics/BasketMechanicsView.h"

#include <algorithm>
#include <utility>

#include <cmath>
#include "platform/anim/Tween.h"
#include "platform/anim/Tweens.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {

using Platform::Color;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

// Over the held card and its neighbours; the flying apple above everything of the table.
constexpr int kBasketMechanicsViewOrder = 410;
// The flying apple takes this order and its leaf the next, above the item marks at 416 and 417.
constexpr int kItemOrder = 900;
constexpr float kWidth = 1.5f;
constexpr float kFillWidth = 1.2f;
const Color kWicker{0.72f, 0.5f, 0.24f, 0.96f};
const Color kWickerEdge{0.42f, 0.26f, 0.1f, 1};
const Color kApple{0.86f, 0.16f, 0.14f, 1};

// All measures grow with `size`: at 1.3 the body is 0.468 by 0.442. The leaf lies one order above
// the body, so an apple takes up two orders.
void AddApple(Platform::SceneObject& parent, float size, int order) {
  auto* body =
      MechanicShapes::AddShape(parent, "Apple", SpriteShape::Ellipse, Vector2(0.36f * size, 0.34f * size), kApple, order);
  body->SetOutline(0.03f * size, Color{0.45f, 0.06f, 0.05f, 1});
  MechanicShapes::AddShape(parent, "Leaf", SpriteShape::Ellipse, Vector2(0.14f * size, 0.08f * size), Color{0.25f, 0.6f, 0.2f, 1},
                           order + 1, Vector3(0.07f * size, 0.19f * size, 0));
}

}  // namespace

// ---- BasketView ----------------------------------------------------------------------------------

void BasketView::Build(std::shared_ptr<BasketModel> model) {
  model_ = std::move(model);
  auto body = Platform::SceneObject::Create("Basket", &gameObject());
  auto* wicker = MechanicShapes::AddShape(*body, "Wicker", SpriteShape::RoundedRectangle, Vector2(kWidth, 1.1f), kWicker,
                                          kBasketMechanicsViewOrder, Vector3(0, -0.35f, 0));
  wicker->SetCornerRadius(0.22f);
  wicker->SetOutline(0.06f, kWickerEdge);
  auto* rim = MechanicShapes::AddShape(*body, "Rim", SpriteShape::RoundedRectangle, Vector2(kWidth + 0.15f, 0.22f), kWickerEdge,
                                       kBasketMechanicsViewOrder + 1, Vector3(0, 0.2f, 0));
  rim->SetCornerRadius(0.1f);
  MechanicShapes::AddShape(*body, "FillBack", SpriteShape::Rectangle, Vector2(kFillWidth, 0.14f), Color{0.3f, 0.18f, 0.08f, 1},
                           kBasketMechanicsViewOrder + 2, Vector3(0, -0.7f, 0));
  auto* fill = MechanicShapes::AddShape(*body, "Fill", SpriteShape::Rectangle, Vector2(kFillWidth, 0.14f), kApple,
                                        kBasketMechanicsViewOrder + 3, Vector3(0, -0.7f, 0));
  // With the pivot on its left edge and its place half a width to the left (-0.6), the bar grows
  // rightwards from the left end of its back as the x scale goes from 0 to 1.
  fill->SetPivot(Vector2(0, 0.5f));
  fill->gameObject().transform().SetLocalPosition(Vector3(-kFillWidth / 2, -0.7f, 0));
  fill->gameObject().transform().SetLocalScale(Vector3(0, 1, 1));
  fillBar_ = fill->gameObject().handle();
  auto counter = Platform::SceneObject::Create("Counter", body.get());
  counter->transform().SetLocalPosition(Vector3(0, -0.3f, 0));
  counter_ = MechanicShapes::AddLabel(*counter, "", 0.42f, Vector2(kWidth, 0.6f), Color{1, 0.97f, 0.88f, 1},
                                      kBasketMechanicsViewOrder + 4);
  auto target = Platform::SceneObject::Create("ExtraItemContainer", body.get());
  target->transform().SetLocalPosition(Vector3(0, 0.25f, 0));
  itemTarget_ = target->handle();
  body_ = body->handle();
  // The basket takes the touches meant for its card while it is closed: drawn over the card, it
  // wins the pick, and the round hands the touch to this view.
  gameObject().SetTag(kTag);
  if (!gameObject().GetComponent<Platform::SortingGroup>())
    gameObject().AddComponent<Platform::SortingGroup>()->SetSortingOrder(kBasketMechanicsViewOrder);
  // The touch area sits on the view's object, not on the body, so it stays still while the body
  // rocks and has to be switched off separately when the body is hidden. It is disabled until the
  // entrance has put the basket in place.
  lockCollider_ = gameObject().AddComponent<Platform::BoxCollider2D>();
  lockCollider_->SetSize(Vector2(kWidth, 1.6f));
  lockCollider_->SetOffset(Vector2(0, -0.2f));
  lockCollider_->SetEnabled(false);
}

bool BasketView::TakesTouches() const { return lockCollider_ && lockCollider_->enabled(); }

float BasketView::Tilt() const {
  auto* body = body_.get();
  if (!body) return 0;
  float z = body->transform().localEulerAngles().z;
  // An angle past 180 is read as a lean to the other side: 350 becomes -10.
  if (z > 180) z -= 360;
  return z;
}

void BasketView::PlayTouchClip() {
  auto* body = body_.get();
  // A touch during a running clip is dropped and not counted in touches_.
  if (!body || touchClip_.IsActive()) return;
  ++touches_;
  // Rocks to one side, to the other and back upright, on the basket itself (its card stays put).
  const float q = kTouchSeconds / 4;
  auto clip = Platform::Sequence::Create();
  clip.Append(Platform::Tweens::LocalRotateAxis(*body, 2, kTouchDegrees, q).SetEase(Platform::Ease::OutQuad));
  // This swing covers twice the angle, from one side to the other, and so gets twice the time; q +
  // 2q + q makes up kTouchSeconds.
  clip.Append(Platform::Tweens::LocalRotateAxis(*body, 2, -kTouchDegrees, 2 * q).SetEase(Platform::Ease::InOutQuad));
  clip.Append(Platform::Tweens::LocalRotateAxis(*body, 2, 0.0f, q).SetEase(Platform::Ease::InQuad));
  clip.SetTarget(body->handle());
  Platform::Handle<Platform::SceneObject> handle = body->handle();
  // A clip killed in mid-swing would leave the basket leaning, so the kill sets it upright. A
  // handle is captured because the body may be gone by then.
  clip.OnKill([handle] {
    if (auto* b = handle.get()) b->transform().SetLocalEulerAngles(Vector3(0, 0, 0));
  });
  clip.Play();
  touchClip_ = clip;
}

Vector3 BasketView::ItemTargetPosition() const {
  if (auto* t = itemTarget_.get()) return t->transform().position();
  return const_cast<BasketView*>(this)->gameObject().transform().position();
}

void BasketView::ShowPrepareAnimation(std::function<void()> onCompleted) {
  gameObject().SetActive(true);
  if (model_) {
    // The place is read here and not in Build, so the rules may scale it after the views are
    // built, but must have done so before the entrance.
    gameObject().transform().SetPosition(Vector3(model_->x, model_->y, -0.5f));
    gameObject().transform().SetLocalEulerAngles(Vector3(0, 0, model_->rotation));
  }
  if (counter_) counter_->SetText("");
  UpdateView(false, false);
  // In place: the basket takes its card's touches from now on, while it is closed.
  if (lockCollider_) lockCollider_->SetEnabled(!unlockViewState_);
  IsReadyForTouchAnimation = true;
  // Runs at once, without waiting for the refresh started above, which changes the counter only
  // after its delay.
  if (onCompleted) onCompleted();
}

void BasketView::UpdateView(bool animate, bool undo) {
  if (!model_) return;
  gameObject().SetActive(true);
  // Only the newest refresh survives: two animated catches within kRefreshDelay give one update,
  // straight to the latest count, and add 1 to catches_.
  refresh_.Stop();
  refresh_ = StartRoutine(Refresh(animate, undo), "BasketRefresh");
}

Platform::Routine BasketView::Refresh(bool animate, bool undo) {
  // An undo checks the open state first and repaints without a delay.
  if (undo) {
    UpdateState();
    if (lastCollectedItemsValue_ != model_->Amount() && model_->Remains() >= 1) {
      UpdateCounter(animate);
      ShowProgress();
    }
    co_return;
  }
  // The catch that fills the basket skips the counter and goes straight to opening. With size 3,
  // the second catch leaves the counter at 1 and the bar full, and the third changes neither.
  // Undoing the third finds Amount() at 2, as last shown, so the basket comes back with the right
  // picture and no repaint.
  if (lastCollectedItemsValue_ != model_->Amount() && model_->Remains() > 0) {
    co_await Platform::Seconds{kRefreshDelay};
    UpdateCounter(animate);
    if (animate) ++catches_;
    ShowProgress();
  }
  UpdateState();
}

void BasketView::UpdateCounter(bool animate) {
  const std::string text = std::to_string(model_->Remains());
  // An unchanged number returns before the pop below, so the basket does not jump for nothing.
  if (counter_->text() == text) return;
  counter_->SetText(text);
  if (animate)
    if (auto* body = body_.get()) {
      // An earlier pop is stopped first, or it would fight the new one over the scale.
      Platform::TweenSettings::KillTweensOf(*body);
      body->transform().SetLocalScale(Vector3(1.12f, 1.12f, 1));
      Platform::Tweens::Scale(*body, 1.0f, 0.25f).SetTarget(body->handle());
    }
}

void BasketView::ShowProgress() {
  lastCollectedItemsValue_ = model_->Amount();
  // Full one item before the basket opens.
  const int32_t steps = std::max(1, model_->size - 1);
  // With size 3, steps is 2, so one item gives 0.5 and two give 1. The minimum of 1 step keeps a
  // basket of size 1 from dividing by zero.
  fill_ = std::clamp(static_cast<float>(model_->Amount()) / static_cast<float>(steps), 0.0f, 1.0f);
  if (auto* bar = fillBar_.get()) bar->transform().SetLocalScale(Vector3(fill_, 1, 1));
}

void BasketView::UpdateState() {
  // If an undo closes the basket within kUnlockDelay, model and view both still say closed and no
  // new routine starts. The pending Unlock reads the model after its wait, finds it closed, leaves
  // the basket standing and lets it answer touches again.
  if (model_->Unlocked() != unlockViewState_) {
    unlock_.Stop();
    unlock_ = StartRoutine(Unlock(), "BasketUnlock");
  }
}

Platform::Routine BasketView::Unlock() {
  // The routine serves both directions, opening and closing again. Touches get no clip until it
  // ends; if it is stopped midway, they wait for the next run or the next entrance.
  IsReadyForTouchAnimation = false;
  co_await Platform::Seconds{kUnlockDelay};
  unlockViewState_ = model_ && model_->Unlocked();
  // Open: the basket leaves its card, which takes its own touches again; closed again by undo:
  // it comes back over it.
  touchClip_.Kill();
  if (lockCollider_) lockCollider_->SetEnabled(!unlockViewState_);
  if (auto* body = body_.get()) body->SetActive(!unlockViewState_);
  IsReadyForTouchAnimation = true;
}

void BasketView::HideView() {
  // Unlock would set IsReadyForTouchAnimation again after its wait, so the routines stop before
  // the flag is cleared. The model is kept, unlike in DestroyView.
  refresh_.Stop();
  unlock_.Stop();
  touchClip_.Kill();
  IsReadyForTouchAnimation = false;
  gameObject().SetActive(false);
}

void BasketView::DestroyView() {
  // Refresh reads model_ again after its delay, so the routines have to stop before the model is
  // let go.
  refresh_.Stop();
  unlock_.Stop();
  touchClip_.Kill();
  IsReadyForTouchAnimation = false;
  model_.reset();
}

// ---- BasketMechanicsView ---------------------------------------------------------------------------

std::shared_ptr<Platform::SceneObject> BasketMechanicsView::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<BasketMechanicsView>();
  return object;
}

std::shared_ptr<Platform::SceneObject> BasketMechanicsView::CreateFlyingItem(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create("CardApple", parent);
  AddApple(*object, 1.3f, kItemOrder);
  object->SetActive(false);
  return object;
}

void BasketMechanicsView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  BaseMechanicsView::SetModel(model);
  // baskets_ holds plain pointers to components that live on child objects, so the list must be
  // cleared together with those objects.
  for (auto* b : baskets_)
    if (b) Platform::SceneObject::Destroy(&b->gameObject());
  baskets_.clear();
  // For a basket model that is not a BasketMechanicRules this is null: its baskets are still
  // built, but no item marks appear.
  rules_ = std::dynamic_pointer_cast<BasketMechanicRules>(model);
  auto baskets = std::dynamic_pointer_cast<BasketMechanicsModel>(model);
  if (!baskets) return;
  // The rules put the baskets on the table's scale when the round binds them; the view only reads.
  for (const auto& basket : baskets->baskets) {
    if (!basket) continue;
    auto object = Platform::SceneObject::Create("BasketView_" + std::to_string(basket->cardId), &gameObject());
    auto* view = object->AddComponent<BasketView>();
    view->Build(basket);
    object->SetActive(false);
    baskets_.push_back(view);
  }
}

void BasketMechanicsView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  Show();
  appeared_ = true;
  // One callback for the whole view, when its last basket is in (at once without baskets).
  entrance_ = PartsCompletion(static_cast<int32_t>(baskets_.size()), std::move(onCompleted));
  // PartDone's callbacks hold their state weakly, so entrance_ has to be a member that outlives
  // this call. With two baskets the first report leaves one to go and the second runs onCompleted.
  for (auto* basket : baskets_)
    if (basket) basket->ShowPrepareAnimation(entrance_.PartDone());
}

BasketView* BasketMechanicsView::BasketOf(int32_t heldCardId) const {
  for (auto* b : baskets_)
    if (b && b->Model() && b->Model()->cardId == heldCardId) return b;
  return nullptr;
}

int32_t BasketMechanicsView::ShownItemMarks() const {
  int32_t n = 0;
  for (const auto& mark : itemMarks_)
    if (auto* m = mark.get(); m && m->activeSelf()) ++n;
  return n;
}

void BasketMechanicsView::Update() {
  // An apple rides on each field card that still carries an item for a waiting basket.
  const std::vector<Vector3> places = appeared_ && rules_ ? rules_->ItemCardPositions() : std::vector<Vector3>{};
  // Marks are reused and not tied to one card: when 5 places shrink to 3, marks 0 to 2 move to the
  // places listed and marks 3 and 4 are hidden.
  while (itemMarks_.size() < places.size()) {
    auto mark = Platform::SceneObject::Create("ItemMark", &gameObject());
    AddApple(*mark, 1.0f, kBasketMechanicsViewOrder + 6);
    itemMarks_.push_back(mark->handle());
  }
  for (size_t i = 0; i < itemMarks_.size(); ++i) {
    auto* m = itemMarks_[i].get();
    if (!m) continue;
    const bool shown = i < places.size();
    if (m->activeSelf() != shown) m->SetActive(shown);
    if (shown) {
      // On the card's lower left corner, in the table's own scale.
      m->transform().SetPosition(places[i]);
      // The world position is set afresh just before, so this offset does not add up from one
      // update to the next.
      m->transform().SetLocalPosition(m->transform().localPosition() + Vector3(-0.45f, -0.75f, -0.6f));
    }
  }
}

void BasketMechanicsView::Hide() {
  // Without this the next Update would show the marks again. The view's own object stays active,
  // since the base's Hide is not called.
  appeared_ = false;
  for (auto* b : baskets_)
    if (b) b->HideView();
  for (auto& mark : itemMarks_)
    if (auto* m = mark.get()) m->SetActive(false);
}

void BasketMechanicsView::Destroy() {
  // After this, a part that reports late no longer reaches the level start's callback.
  entrance_.Cancel();
  for (auto* b : baskets_)
    if (b) b->DestroyView();
  baskets_.clear();
  rules_.reset();
  itemMarks_.clear();
  BaseMechanicsView::Destroy();
}

}  // namespace Tillbrook::Game
