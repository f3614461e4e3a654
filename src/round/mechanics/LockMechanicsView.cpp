/*
 * Builds the scene objects for locked areas and their locks, reveals them in sequence and then
 * keeps them in step with the model. SetModel creates everything hidden, and the entrance routines
 * mostly just set `appeared` flags. Update does the lasting work: it compares those flags and the
 * models' Unlocked state with what is active, so the rules never have to notify this view. The
 * routines outlive single frames and therefore reach areas_ by index, checking it again after a
 * wait.
 */
#include "round/mechanics/LockMechanicsView.h"

#include <string>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

namespace {

using Platform::Color;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::TextLabel;
using Platform::Vector2;
using Platform::Vector3;

// Above the cards' own parts, below the dialogs.
constexpr int kLockMechanicsViewOrder = 400;

// The condition as the lock shows it: a suit's symbol, a rank's letter or number, a colour's name.
std::string ConditionText(const std::string& condition) {
  if (condition == "SPADES") return "\u2660";
  if (condition == "HEARTS") return "\u2665";
  if (condition == "DIAMONDS") return "\u2666";
  if (condition == "CLUBS") return "\u2663";
  static const char* const ranks[] = {"ACE",   "TWO",  "THREE", "FOUR", "FIVE",  "SIX", "SEVEN",
                                      "EIGHT", "NINE", "TEN",   "JACK", "QUEEN", "KING"};
  static const char* const shown[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  // The two arrays are parallel: "JACK" is at index 10 in `ranks`, and `shown[10]` is "J".
  for (int i = 0; i < 13; ++i)
    if (condition == ranks[i]) return shown[i];
  if (condition == "RED") return "red";
  if (condition == "BLACK") return "black";
  // Reached for text that is no suit, rank or colour, such as a condition still set to "NONE".
  return "?";
}

Color ConditionColor(const std::string& condition) {
  // Red suits and the colour red get red text; everything else, ranks included, is dark.
  if (condition == "HEARTS" || condition == "DIAMONDS" || condition == "RED") return {0.8f, 0.1f, 0.12f, 1};
  return {0.1f, 0.1f, 0.12f, 1};
}

}  // namespace

std::shared_ptr<Platform::SceneObject> LockMechanicsView::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<LockMechanicsView>();
  return object;
}

void LockMechanicsView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  BaseMechanicsView::SetModel(model);
  // The old objects are destroyed before the list is cleared, because the list holds the handles
  // through which they are reached.
  for (auto& a : areas_)
    if (auto* o = a.object.get()) Platform::SceneObject::Destroy(o);
  areas_.clear();
  auto lock = std::dynamic_pointer_cast<LockMechanicsModel>(model);
  // A model of another kind leaves the view empty.
  if (!lock) return;
  for (const auto& area : lock->lockedAreas)
    if (area) AddAreaView(area);
}

void LockMechanicsView::AddAreaView(const std::shared_ptr<LockedAreaModel>& area) {
  AreaView view;
  view.model = area;
  auto object = Platform::SceneObject::Create("LockedArea_" + std::to_string(area->Id), &gameObject());
  object->transform().SetPosition(Vector3(area->x, area->y, -0.5f));
  object->transform().SetLocalEulerAngles(Vector3(0, 0, area->rotation));
  auto bounds = Platform::SceneObject::Create("Bounds", object.get());
  auto* frame = bounds->AddComponent<SpriteRenderer>();
  frame->SetShape(SpriteShape::RoundedRectangle);
  // Zero means "not given", separately for each axis: scaleX 0 with scaleY 2 gives a frame of 5.2
  // by 2.
  frame->SetSize(Vector2(area->scaleX != 0 ? area->scaleX : kDefaultWidth, area->scaleY != 0 ? area->scaleY : kDefaultHeight));
  frame->SetCornerRadius(0.2f);
  frame->SetColor(Color{0.55f, 0.42f, 0.2f, 0.35f});
  frame->SetOutline(0.06f, Color{0.45f, 0.3f, 0.1f, 1});
  frame->SetSortingOrder(kLockMechanicsViewOrder);
  view.bounds = bounds->handle();
  for (const auto& lock : area->locks) {
    if (!lock) continue;
    LockView lv;
    lv.model = lock;
    // The icon is a child of the view, not of the area's object, so the area's rotation does not
    // turn it. Hiding the area does not hide it either, which is why Hide and Update switch each
    // lock separately.
    auto icon = Platform::SceneObject::Create("Lock", &gameObject());
    icon->transform().SetPosition(Vector3(lock->x, lock->y, -0.6f));
    icon->transform().SetLocalEulerAngles(Vector3(0, 0, lock->rotation));
    auto* body = icon->AddComponent<SpriteRenderer>();
    body->SetShape(SpriteShape::RoundedRectangle);
    body->SetSize(Vector2(0.9f, 0.8f));
    body->SetCornerRadius(0.15f);
    body->SetColor(Color{0.93f, 0.8f, 0.35f, 1});
    body->SetOutline(0.05f, Color{0.45f, 0.3f, 0.1f, 1});
    body->SetSortingOrder(kLockMechanicsViewOrder + 1);
    auto text = Platform::SceneObject::Create("Condition", icon.get());
    auto* label = text->AddComponent<TextLabel>();
    // The text is set once, here, so the rules must have drawn the lock's condition before the
    // model is given to the view.
    label->SetText(ConditionText(lock->UnlockCondition));
    label->SetRichText(false);
    label->SetFontSize(0.4f);
    label->SetSize(Vector2(0.9f, 0.8f));
    label->SetColor(ConditionColor(lock->UnlockCondition));
    label->SetAlignment(Platform::TextAlign::MiddleCenter);
    label->SetBold(true);
    label->SetSortingOrder(kLockMechanicsViewOrder + 2);
    label->SetRaycastTarget(false);
    // Stays hidden until Update finds the lock marked as appeared.
    icon->SetActive(false);
    lv.object = icon->handle();
    view.locks.push_back(lv);
  }
  // Made hidden: the entrance shows it.
  object->SetActive(false);
  view.object = object->handle();
  areas_.push_back(std::move(view));
}

void LockMechanicsView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  Show();
  // One callback for the whole view, when its last area is in place (at once without areas).
  entrance_ = PartsCompletion(static_cast<int32_t>(areas_.size()), std::move(onCompleted));
  for (size_t i = 0; i < areas_.size(); ++i) StartRoutine(AppearArea(i, entrance_.PartDone()), "LockAreaAppear");
}

// Takes an index and not a reference, because SetModel or Destroy may clear areas_ while the
// routine waits. An area with 3 locks takes 3 x 0.1 + 0.3 = 0.6 seconds.
Platform::Routine LockMechanicsView::AppearArea(size_t index, std::function<void()> done) {
  if (index < areas_.size()) {
    if (auto* o = areas_[index].object.get()) o->SetActive(true);
    areas_[index].appeared = true;
    for (size_t k = 0; index < areas_.size() && k < areas_[index].locks.size(); ++k) {
      co_await Platform::RealSeconds{DELAY_BETWEEN_LOCKS};
      if (index >= areas_.size()) break;
      // Only the flag is set here; Update activates the icon, and only if the lock is still
      // closed.
      areas_[index].locks[k].appeared = true;
    }
    co_await Platform::RealSeconds{POST_LOCKS_APPEAR_PAUSE};
  }
  // Called even when the area is gone, so that the shared count still receives this part.
  if (done) done();
}

void LockMechanicsView::Update() {
  // The bounds show while the area is closed, a lock while it is closed (after its entrance).
  for (auto& area : areas_) {
    if (!area.appeared || !area.model) continue;
    // Active and Unlocked being equal is the mismatch: bounds shown for an open area, or hidden
    // for a closed one.
    if (auto* b = area.bounds.get(); b && b->activeSelf() == area.model->Unlocked) b->SetActive(!area.model->Unlocked);
    for (auto& lock : area.locks) {
      auto* o = lock.object.get();
      const bool shown = lock.appeared && lock.model && !lock.model->Unlocked;
      if (o && o->activeSelf() != shown) o->SetActive(shown);
    }
  }
}

void LockMechanicsView::Hide() {
  for (auto& area : areas_) {
    if (auto* o = area.object.get()) o->SetActive(false);
    for (auto& lock : area.locks)
      if (auto* o = lock.object.get()) o->SetActive(false);
    // Makes Update skip this area; otherwise it would show the bounds and closed locks again on
    // its next run.
    area.appeared = false;
  }
}

void LockMechanicsView::ShowLoseAnimation() { Hide(); }

void LockMechanicsView::Destroy() {
  entrance_.Cancel();
  // A routine that is still waiting fails its index check after this and leaves the loop.
  areas_.clear();
  BaseMechanicsView::Destroy();
}

}  // namespace Tillbrook::Game
