/*
 * Builds the door, its counter, the last-pattern sign and the key marks from simple shapes, and
 * plays the door's clips through a skeleton player. The table view owns the link to the rules: it
 * hands its single DoorView the new current door on each change and, in Update, lays the marks
 * over the key holders. DoorView keeps one completion callback and one delayed start; an
 * appearance or unlock stores the callback, starts its clip at once or later, and the callback
 * runs when the clip's end is reported. A newer request takes the place of both.
 */
#include "round/mechanics/DoorMechanicsView.h"

#include <utility>

#include "platform/anim/Tweens.h"
#include "platform/render/SpriteRenderer.h"
#include "round/mechanics/DoorMechanicRules.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {

using Platform::Color;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::TextLabel;
using Platform::Vector2;
using Platform::Vector3;

// Above the cards, below the dialogs; the flying key above everything of the table.
constexpr int kOrder = 420;
// The door, its sign and the key marks take the orders 420 to 427, and the flying key takes 900
// and 901.
constexpr int kKeyOrder = 900;
const Color kKeyGold{0.98f, 0.78f, 0.2f, 1};
const Color kKeyEdge{0.5f, 0.32f, 0.05f, 1};

// The door's clips, timed as the door's art plays them.
std::shared_ptr<Platform::SkeletonData> DoorSkeleton() {
  // Built on first use and then shared by every door, so the clips exist once.
  static const std::shared_ptr<Platform::SkeletonData> data = Platform::SkeletonData::Create(
      "Door", {{DoorView::APPEAR, 0.5f, {}}, {DoorView::UNLOCK, 0.6f, {}}, {DoorView::DISAPPEAR, 0.4f, {}}});
  return data;
}

// A key: a ring and a bar.
void AddKeyShape(Platform::SceneObject& parent, float size, int order) {
  // Positions, sizes and outlines all scale with size, so a mark and a flying key keep the same
  // proportions. The bar is drawn one order above the ring, so a key takes up two sorting orders.
  auto ring = Platform::SceneObject::Create("Ring", &parent);
  ring->transform().SetLocalPosition(Vector3(-0.18f * size, 0, 0));
  auto* r = ring->AddComponent<SpriteRenderer>();
  r->SetShape(SpriteShape::Ellipse);
  r->SetSize(Vector2(0.34f * size, 0.34f * size));
  r->SetColor(kKeyGold);
  r->SetOutline(0.04f * size, kKeyEdge);
  r->SetSortingOrder(order);
  auto bar = Platform::SceneObject::Create("Bar", &parent);
  bar->transform().SetLocalPosition(Vector3(0.12f * size, 0, 0));
  auto* b = bar->AddComponent<SpriteRenderer>();
  b->SetShape(SpriteShape::Rectangle);
  b->SetSize(Vector2(0.42f * size, 0.1f * size));
  b->SetColor(kKeyGold);
  b->SetOutline(0.03f * size, kKeyEdge);
  b->SetSortingOrder(order + 1);
}

}  // namespace

// ---- DoorView -----------------------------------------------------------------------------------

void DoorView::Build() {
  // Several methods call Build before they touch the parts, so this test lets the parts be made
  // only once. It also means that counter_ can be used without a check after Build.
  if (skeleton_) return;
  skeleton_ = gameObject().AddComponent<Platform::SkeletonPlayer>();
  skeleton_->SetSkeletonData(DoorSkeleton());
  skeleton_->drawPlaceholder = false;
  // The handler captures this, so DestroyView has to remove it before the view goes away.
  completeHandler_ = skeleton_->complete.Add([this](Platform::TrackEntry& entry) { OnSkeletonComplete(entry); });

  auto frame = Platform::SceneObject::Create("Frame", &gameObject());
  auto* f = frame->AddComponent<SpriteRenderer>();
  f->SetShape(SpriteShape::RoundedRectangle);
  f->SetSize(Vector2(1.3f, 1.7f));
  f->SetCornerRadius(0.25f);
  f->SetColor(Color{0.55f, 0.33f, 0.16f, 1});
  f->SetOutline(0.07f, Color{0.3f, 0.17f, 0.07f, 1});
  f->SetSortingOrder(kOrder);
  auto hole = Platform::SceneObject::Create("Keyhole", frame.get());
  hole->transform().SetLocalPosition(Vector3(0.35f, -0.05f, 0));
  auto* h = hole->AddComponent<SpriteRenderer>();
  h->SetShape(SpriteShape::Ellipse);
  h->SetSize(Vector2(0.16f, 0.2f));
  h->SetColor(Color{0.12f, 0.08f, 0.04f, 1});
  h->SetSortingOrder(kOrder + 1);
  // Keys fly to the keyhole rather than to the door's centre. The members keep handles, which can
  // come back empty, so each use tests the result of get.
  keyTarget_ = hole->handle();
  frame_ = frame->handle();

  auto counter = Platform::SceneObject::Create("Counter", &gameObject());
  counter->transform().SetLocalPosition(Vector3(0, 0.95f, 0));
  auto* badge = counter->AddComponent<SpriteRenderer>();
  badge->SetShape(SpriteShape::Ellipse);
  badge->SetSize(Vector2(0.62f, 0.62f));
  badge->SetColor(kKeyGold);
  badge->SetOutline(0.05f, kKeyEdge);
  badge->SetSortingOrder(kOrder + 2);
  auto text = Platform::SceneObject::Create("CounterText", counter.get());
  counter_ = MechanicShapes::AddLabel(*text, "", 0.38f, Vector2(0.62f, 0.62f), Color{0.25f, 0.13f, 0.02f, 1}, kOrder + 3);
  counterContainer_ = counter->handle();

  auto sign = Platform::SceneObject::Create("LastPatternSign", &gameObject());
  auto* board = sign->AddComponent<SpriteRenderer>();
  board->SetShape(SpriteShape::RoundedRectangle);
  board->SetSize(Vector2(1.6f, 0.7f));
  board->SetCornerRadius(0.15f);
  board->SetColor(Color{0.96f, 0.9f, 0.72f, 1});
  board->SetOutline(0.05f, kKeyEdge);
  board->SetSortingOrder(kOrder + 4);
  auto signText = Platform::SceneObject::Create("LastPatternText", sign.get());
  MechanicShapes::AddLabel(*signText, "Last room", 0.28f, Vector2(1.6f, 0.7f), Color{0.3f, 0.17f, 0.07f, 1}, kOrder + 5);
  // ShowPrepareAnimation decides between the sign and the frame; until then the frame is the one
  // that shows.
  sign->SetActive(false);
  lastPatternSign_ = sign->handle();
}

bool DoorView::LastPatternSignShown() const {
  auto* sign = lastPatternSign_.get();
  return sign && sign->activeSelf();
}

// Without a keyhole, as before Build, the door's own position serves as the target.
Vector3 DoorView::KeyTargetPosition() const {
  if (auto* t = keyTarget_.get()) return t->transform().position();
  return const_cast<DoorView*>(this)->gameObject().transform().position();
}

// A door without a model is treated like the last one: the sign shows, the frame hides and the
// callback runs before this returns. For other doors the counter is set without a pulse before the
// clip starts, so the door appears with the right number.
void DoorView::ShowPrepareAnimation(std::function<void()> onCompleted, float delay) {
  Build();
  gameObject().SetActive(true);
  UpdateView(nullptr, false);
  UpdateCounter(false, -1);
  const bool last = !model_ || model_->lastDoor;
  if (auto* sign = lastPatternSign_.get()) sign->SetActive(last);
  if (auto* frame = frame_.get()) frame->SetActive(!last);
  if (last) {
    // No door stands in front of the last pattern: nothing plays that would report its end, so
    // the appearance is over once the sign shows.
    if (onCompleted) onCompleted();
    return;
  }
  completeCallback_ = std::move(onCompleted);
  // A delayed start left from an earlier request would otherwise fire later and replace the clip
  // asked for now.
  delayedStart_.Stop();
  if (delay <= 0) {
    StartSkeletalAnimation(APPEAR, false);
    return;
  }
  delayedStart_ = StartRoutine(DelayedStart(APPEAR, delay), "DoorDelayedStart");
}

void DoorView::UnlockView(std::function<void()> onCompleted, float delay) {
  Build();
  completeCallback_ = std::move(onCompleted);
  delayedStart_.Stop();
  if (delay <= 0) {
    StartSkeletalAnimation(UNLOCK, false);
    return;
  }
  delayedStart_ = StartRoutine(DelayedStart(UNLOCK, delay), "DoorDelayedStart");
}

// The clip name is taken by value because the routine resumes after its caller has returned; a
// reference to the caller's temporary string would dangle by then.
Platform::Routine DoorView::DelayedStart(std::string clip, float delay) {
  co_await Platform::Seconds{delay};
  StartSkeletalAnimation(clip, false);
}

void DoorView::UpdateView(std::function<void()> onCompleted, bool) {
  Build();
  // Without a model the counter is hidden, as it is for the last door.
  if (auto* c = counterContainer_.get()) c->SetActive(model_ && !model_->lastDoor);
  if (onCompleted) onCompleted();
}

void DoorView::UpdateCounter(bool animate, int32_t counter) {
  Build();
  // A negative counter asks for the model's own number: 2 shows "2", while -1 shows what Remains
  // returns, or 0 without a model.
  const int32_t shown = counter >= 0 ? counter : (model_ ? model_->Remains() : 0);
  const std::string text = std::to_string(shown);
  // An unchanged text ends here, so repeated calls with the same number cause no pulse.
  if (counter_->text() == text) return;
  if (animate) {
    ++counterPulses_;
    if (auto* c = counterContainer_.get()) {
      // A pulse still running is stopped first, or two tweens would drive the same scale. The
      // counter then jumps to 1.3 and shrinks back to 1 over 0.25 seconds.
      Platform::TweenSettings::KillTweensOf(*c);
      c->transform().SetLocalScale(Vector3(1.3f, 1.3f, 1));
      Platform::Tweens::Scale(*c, 1.0f, 0.25f).SetTarget(c->handle());
    }
  }
  counter_->SetText(text);
}

void DoorView::StartSkeletalAnimation(const std::string& clip, bool loop) {
  if (!skeleton_) return;
  if (clip == currentAnimation_ && completeCallback_) {
    // Asked again for the clip already running: what waited for it is over now.
    auto done = std::move(completeCallback_);
    completeCallback_ = nullptr;
    done();
  }
  currentAnimation_ = clip;
  skeleton_->SetAnimation(0, clip, loop);
}

void DoorView::OnSkeletonComplete(Platform::TrackEntry& entry) {
  // The end of a clip that has since been replaced must not release the callback waiting for the
  // current one.
  if (!entry.IsComplete() || entry.animationName() != currentAnimation_) return;
  if (!completeCallback_) return;
  // The slot is emptied before the call, because the callback may start another animation and
  // store a new callback, which clearing afterwards would wipe out. The explicit null is needed
  // since a moved-from std::function has no specified content.
  auto done = std::move(completeCallback_);
  completeCallback_ = nullptr;
  done();
}

void DoorView::HideView() { gameObject().SetActive(false); }

void DoorView::HideOnWin() {
  if (skeleton_) StartSkeletalAnimation(DISAPPEAR, false);
}

// The waiting callback is dropped without being run. Zeroing the handler id makes a second call
// harmless, which matters because both the table view's Destroy and the component's OnDestroy come
// here.
void DoorView::DestroyView() {
  completeCallback_ = nullptr;
  delayedStart_.Stop();
  if (skeleton_ && completeHandler_) skeleton_->complete.Remove(completeHandler_);
  completeHandler_ = 0;
}

void DoorView::OnDestroy() { DestroyView(); }

// ---- DoorMechanicsView ----------------------------------------------------------------------------

std::shared_ptr<Platform::SceneObject> DoorMechanicsView::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<DoorMechanicsView>();
  return object;
}

std::shared_ptr<Platform::SceneObject> DoorMechanicsView::CreateFlyingKey(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create("FlyingKey", parent);
  AddKeyShape(*object, 1.2f, kKeyOrder);
  object->SetActive(false);
  return object;
}

void DoorMechanicsView::EnsureDoorView() {
  if (doorView_) return;
  auto door = Platform::SceneObject::Create("DoorView", &gameObject());
  door->transform().SetLocalPosition(Vector3(kDoorX, kDoorY, -0.5f));
  doorView_ = door->AddComponent<DoorView>();
  doorView_->Build();
  // The door stays inactive until ShowPrepareAnimation activates it, and while it is inactive
  // Update shows no key marks.
  door->SetActive(false);
}

void DoorMechanicsView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  // Unsubscribing comes before rules_ is replaced, since afterwards the old rules could no longer
  // be reached and would go on calling this view. It also keeps a repeated call with the same
  // model from subscribing twice.
  if (rules_ && patternHandler_) rules_->OnCurrentDoorChanged.Remove(patternHandler_);
  patternHandler_ = 0;
  BaseMechanicsView::SetModel(model);
  EnsureDoorView();
  rules_ = std::dynamic_pointer_cast<DoorMechanicRules>(model);
  if (!rules_) return;
  // The door shown follows the current door; the next appearance shows its counter.
  patternHandler_ = rules_->OnCurrentDoorChanged.Add([this] {
    if (doorView_ && rules_) doorView_->SetModel(rules_->CurrentDoorPattern());
  });
  // The event reports only later changes, so the door that is already current has to be fetched
  // here.
  doorView_->SetModel(rules_->CurrentDoorPattern());
}

void DoorMechanicsView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  Show();
  EnsureDoorView();
  // With a delay of 0 the clip starts within this call.
  doorView_->ShowPrepareAnimation(std::move(onCompleted), 0);
}

int32_t DoorMechanicsView::ShownKeyMarks() const {
  int32_t n = 0;
  for (const auto& mark : keyMarks_)
    if (auto* m = mark.get(); m && m->activeSelf()) ++n;
  return n;
}

void DoorMechanicsView::Update() {
  // A key mark rides on each card that still holds a key of the current door.
  if (!rules_ || !doorView_ || !doorView_->gameObject().activeSelf()) {
    for (auto& mark : keyMarks_)
      if (auto* m = mark.get()) m->SetActive(false);
    return;
  }
  const std::vector<Vector3> places = rules_->KeyHolderPositions();
  // Marks are reused and belong to no particular card: the list grows to the largest number needed
  // and the surplus is hidden. With 3 marks and 2 key holders left, the first two move to those
  // cards and the third is switched off.
  while (keyMarks_.size() < places.size()) {
    auto mark = Platform::SceneObject::Create("KeyMark", &gameObject());
    AddKeyShape(*mark, 0.8f, kOrder + 6);
    keyMarks_.push_back(mark->handle());
  }
  for (size_t i = 0; i < keyMarks_.size(); ++i) {
    auto* m = keyMarks_[i].get();
    if (!m) continue;
    const bool shown = i < places.size();
    // The active state is touched only when it changes, as this runs on every update.
    if (m->activeSelf() != shown) m->SetActive(shown);
    if (shown) {
      // On the card's lower right corner, in the table's own scale.
      m->transform().SetPosition(places[i]);
      // The world position puts the mark on the card first; the offset is then added in local
      // space, so it scales with the table. The negative z sets the mark apart from the card's own
      // depth.
      m->transform().SetLocalPosition(m->transform().localPosition() + Vector3(0.45f, -0.75f, -0.6f));
    }
  }
}

void DoorMechanicsView::Hide() {
  if (doorView_) doorView_->HideView();
  // The marks are switched off here at once instead of waiting for the next Update.
  for (auto& mark : keyMarks_)
    if (auto* m = mark.get()) m->SetActive(false);
}

void DoorMechanicsView::HideOnWin() {
  if (doorView_) doorView_->HideOnWin();
}

void DoorMechanicsView::ShowLoseAnimation() { Hide(); }

void DoorMechanicsView::Destroy() {
  // The handler must go while rules_ still holds the rules, because it captures this view. Once
  // rules_ is empty, a later Update finds no key holders to mark and returns early.
  if (rules_ && patternHandler_) rules_->OnCurrentDoorChanged.Remove(patternHandler_);
  patternHandler_ = 0;
  rules_.reset();
  if (doorView_) doorView_->DestroyView();
  keyMarks_.clear();
  BaseMechanicsView::Destroy();
}

}  // namespace Tillbrook::Game
