/*
 * Animates the streak star's fill and the running star count, both as straight-line steps from
 * Update over a fixed time. For the star, ShowProgress and Hide interrupt each other: the newer
 * call stops the older one's motion and runs its waiting callback at once, so round logic that
 * waits on the star is not left hanging. hidden_ marks the whole of a hide, from its start. The
 * counter takes its target from the streak manager and moves the visible number towards it.
 */
#include "round/hud/GUIStarViews.h"

#include "ui/components/Tooltips.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "round/endround/RadevoStreakManager.h"

namespace Tillbrook::Game {

namespace {
// Without a running engine no time passes and the animations stand still.
float Dt() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f; }
}  // namespace

// ---- streak star ----

void GUIStreakStarMeterManager::Init() { SetProgress(0); }

float GUIStreakStarMeterManager::fill() const {
  const Platform::Image* star = star_.get();
  return star ? star->fillAmount() : 0.0f;
}

void GUIStreakStarMeterManager::SetProgress(float value) {
  if (Platform::Image* star = star_.get()) star->SetFillAmount(value);
}

void GUIStreakStarMeterManager::CallFillCallback() {
  // Emptied before the call, so a callback that starts another fill can store its own without
  // having it wiped or run twice. A moved-from std::function has no guaranteed state, hence the
  // explicit null.
  auto callback = std::move(fillCallback_);
  fillCallback_ = nullptr;
  if (callback) callback();
}

void GUIStreakStarMeterManager::ShowProgress(float value, std::function<void()> callback) {
  if (hideRoutine_.IsRunning()) {
    hideRoutine_.Stop();
    // The hide is cancelled, not dropped: whoever waits for it goes on.
    auto waiting = std::move(hideCallback_);
    hideCallback_ = nullptr;
    if (waiting) waiting();
  }
  if (hidden_) {
    hidden_ = false;
    gameObject().SetActive(true);
  }
  // An interrupted fill only has its callback completed; the star does not jump to the old target.
  // Stopped at 0.4 on its way to 0.6, it starts the new fill from 0.4.
  CallFillCallback();
  fillCallback_ = std::move(callback);
  from_ = fill();
  to_ = std::clamp(value, 0.0f, 1.0f);
  elapsedSeconds_ = 0;
  filling_ = true;
}

void GUIStreakStarMeterManager::Update() {
  if (!filling_) return;
  elapsedSeconds_ += Dt();
  const float t = std::min(1.0f, elapsedSeconds_ / kFillSeconds);
  // From 0.2 to 0.8, after 0.25 of the 0.5 seconds, t is 0.5 and the fill 0.5.
  SetProgress(from_ + (to_ - from_) * t);
  if (t >= 1.0f) {
    // Cleared before the callback, which may start the next fill and set it again.
    filling_ = false;
    CallFillCallback();
  }
}

void GUIStreakStarMeterManager::Hide(std::function<void()> callback) {
  // True from the start of a hide, so a second call during the wait is answered at once.
  if (hidden_) {
    if (callback) callback();
    return;
  }
  hidden_ = true;
  // A fill still running would climb back up after the hide has emptied the star: a drawn card or
  // a changed purpose would show a star rising for cards that no longer count. It ends here.
  filling_ = false;
  CallFillCallback();
  hideCallback_ = std::move(callback);
  hideRoutine_ = StartRoutine(HideRoutine(), "GUIStreakStarMeterManager.Hide");
}

Platform::Routine GUIStreakStarMeterManager::HideRoutine() {
  // The fill stays as it is during the wait and then empties in one step.
  co_await Platform::Seconds{kHideSeconds};
  if (Platform::Image* star = star_.get()) star->SetFillAmount(0);
  auto callback = std::move(hideCallback_);
  hideCallback_ = nullptr;
  if (callback) callback();
}

void GUIStreakStarMeterManager::Destroy() {
  // Stopped first, so the routine cannot resume later; its waiting callback is run here instead.
  hideRoutine_.Stop();
  auto hide = std::move(hideCallback_);
  hideCallback_ = nullptr;
  if (hide) hide();
  filling_ = false;
  CallFillCallback();
}

// ---- star counter ----

void GUIStarStorageManager::Init(std::shared_ptr<RadevoStreakManager> streakManager, std::shared_ptr<GameSessionModel>) {
  streakManager_ = streakManager;
  // All three start equal, so the first total appears without counting up.
  shown_ = target_ = start_ = streakManager ? streakManager->Stars() : 0;
  if (Platform::TextLabel* l = value_.get()) l->SetText(std::to_string(shown_));
}

void GUIStarStorageManager::UpdateValueView(int32_t) {
  auto streak = streakManager_.lock();
  // Once the manager is gone the count just finishes towards its last target.
  const int32_t total = streak ? streak->Stars() : target_;
  if (total != target_) SendStarsShownEvent(total);
  // Counting restarts from the visible number: at 4 on the way to 10, a new total of 12 counts
  // from 4 to 12.
  start_ = shown_;
  target_ = total;
  elapsed_ = 0;
}

void GUIStarStorageManager::Update() {
  if (shown_ == target_) return;
  elapsed_ += Dt();
  const float t = std::min(1.0f, elapsed_ / kCountSeconds);
  // The cast drops the fraction: from 3 to 6 at half time shows 3 + 1 = 4. The line below sets the
  // exact end.
  shown_ = start_ + static_cast<int32_t>((target_ - start_) * t);
  if (t >= 1.0f) shown_ = target_;
  if (Platform::TextLabel* l = value_.get()) l->SetText(std::to_string(shown_));
}

Platform::Vector3 GUIStarStorageManager::GteStarPosition() const {
  const Platform::SceneObject* a = anchor_.get();
  return a ? a->transform().position() : transform().position();
}

void GUIStarStorageManager::ShowTooltip() {
  // Switched on, the tooltip closes itself at the player's next touch.
  if (Platform::SceneObject* t = tooltip_.get()) t->SetActive(true);
}

void GUIStarStorageManager::Show() { gameObject().SetActive(true); }
void GUIStarStorageManager::Hide() { gameObject().SetActive(false); }
void GUIStarStorageManager::Destroy() {
  Platform::SceneObject* t = tooltip_.get();
  if (!t) return;
  // A GameTooltip is ended through its own Destroy; a plain object is only switched off.
  if (auto* tip = t->GetComponent<GameTooltip>())
    tip->Destroy();
  else
    t->SetActive(false);
}

}  // namespace Tillbrook::Game
