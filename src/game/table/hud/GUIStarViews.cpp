/*
 * Animates the two star displays of the HUD: a star image that fills and empties with the streak,
 * and a label that counts up or down to the number of stars. Both are driven by Update, which
 * moves from a remembered start to a target by elapsed time, and a new target starts from what is
 * on screen. The streak star also holds one callback for a fill and one for a hide, and it calls a
 * pending one when its animation is interrupted, so that a waiting animation is not left hanging.
 */
#include "game/table/hud/GUIStarViews.h"

#include "ui/components/Tooltips.h"

#include <algorithm>
#include <string>

#include "game/table/endround/RadevoStreakManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"

namespace Tillbrook::Game {

namespace {
// Without a running engine no time passes, so fills and counts stand still and a fill's callback
// waits for the next ShowProgress, Hide or Destroy.
float Dt() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f; }
}  // namespace

// ---- streak star ----

void GUIStreakStarMeterManager::Init() { SetProgress(0); }

float GUIStreakStarMeterManager::fill() const {
  const Platform::Image* star = _star.get();
  return star ? star->fillAmount() : 0.0f;
}

void GUIStreakStarMeterManager::SetProgress(float value) {
  if (Platform::Image* star = _star.get()) star->SetFillAmount(value);
}

void GUIStreakStarMeterManager::CallFillCallback() {
  // The member is emptied before the call, because the callback may start another fill and store a
  // new callback there.
  auto callback = std::move(_fillCallback);
  _fillCallback = nullptr;
  if (callback) callback();
}

void GUIStreakStarMeterManager::ShowProgress(float value, std::function<void()> callback) {
  if (_hideRoutine.IsRunning()) {
    _hideRoutine.Stop();
    // The hide is cancelled, not dropped: whoever waits for it goes on.
    auto waiting = std::move(_hideCallback);
    _hideCallback = nullptr;
    if (waiting) waiting();
  }
  if (_hidden) {
    _hidden = false;
    gameObject().SetActive(true);
  }
  // The waiter of an earlier fill is released first, or storing the new callback would lose it.
  CallFillCallback();
  _fillCallback = std::move(callback);
  _from = fill();
  _to = std::clamp(value, 0.0f, 1.0f);
  _elapsed = 0;
  _filling = true;
}

void GUIStreakStarMeterManager::Update() {
  if (!_filling) return;
  _elapsed += Dt();
  const float t = std::min(1.0f, _elapsed / kFillSeconds);
  // Linear in time: from 0.2 to 0.6, half of kFillSeconds shows 0.4.
  SetProgress(_from + (_to - _from) * t);
  if (t >= 1.0f) {
    // Cleared before the callback, so a fill which that callback starts is not switched off again.
    _filling = false;
    CallFillCallback();
  }
}

void GUIStreakStarMeterManager::Hide(std::function<void()> callback) {
  // This also holds while an earlier hide is still waiting to empty the star; the second caller is
  // answered at once.
  if (_hidden) {
    if (callback) callback();
    return;
  }
  _hidden = true;
  // A fill still running would climb back up after the hide has emptied the star: a drawn card or
  // a changed purpose would show a star rising for cards that no longer count. It ends here.
  _filling = false;
  CallFillCallback();
  _hideCallback = std::move(callback);
  _hideRoutine = StartRoutine(HideRoutine(), "GUIStreakStarMeterManager.Hide");
}

Platform::Routine GUIStreakStarMeterManager::HideRoutine() {
  co_await Platform::Seconds{kHideSeconds};
  if (Platform::Image* star = _star.get()) star->SetFillAmount(0);
  auto callback = std::move(_hideCallback);
  _hideCallback = nullptr;
  if (callback) callback();
}

void GUIStreakStarMeterManager::Destroy() {
  // The routine is stopped first, so it cannot wake later and touch the star; the waiters are then
  // released here.
  _hideRoutine.Stop();
  auto hide = std::move(_hideCallback);
  _hideCallback = nullptr;
  if (hide) hide();
  _filling = false;
  CallFillCallback();
}

// ---- star counter ----

void GUIStarStorageManager::Init(std::shared_ptr<RadevoStreakManager> streakManager, std::shared_ptr<GameSessionModel>) {
  _streakManager = streakManager;
  shown_ = target_ = start_ = streakManager ? streakManager->Stars() : 0;
  if (Platform::TextLabel* l = _value.get()) l->SetText(std::to_string(shown_));
}

void GUIStarStorageManager::UpdateValueView(int32_t) {
  auto streak = _streakManager.lock();
  // Once the streak manager is gone, the last target is kept and the label does not fall to zero.
  const int32_t total = streak ? streak->Stars() : target_;
  if (total != target_) SendStarsShownEvent(total);
  start_ = shown_;
  target_ = total;
  elapsed_ = 0;
}

void GUIStarStorageManager::Update() {
  if (shown_ == target_) return;
  elapsed_ += Dt();
  const float t = std::min(1.0f, elapsed_ / kCountSeconds);
  // The cast cuts towards zero: from 3 to 6 at half time, 1.5 becomes 1 and the label shows 4. The
  // next line makes the end exact.
  shown_ = start_ + static_cast<int32_t>((target_ - start_) * t);
  if (t >= 1.0f) shown_ = target_;
  if (Platform::TextLabel* l = _value.get()) l->SetText(std::to_string(shown_));
}

Platform::Vector3 GUIStarStorageManager::GteStarPosition() const {
  const Platform::SceneObject* a = _anchor.get();
  return a ? a->transform().position() : transform().position();
}

void GUIStarStorageManager::ShowTooltip() {
  // Switched on, the tooltip closes itself at the player's next touch.
  if (Platform::SceneObject* t = _tooltip.get()) t->SetActive(true);
}

void GUIStarStorageManager::Show() { gameObject().SetActive(true); }
void GUIStarStorageManager::Hide() { gameObject().SetActive(false); }
void GUIStarStorageManager::Destroy() {
  Platform::SceneObject* t = _tooltip.get();
  if (!t) return;
  if (auto* tip = t->GetComponent<GameTooltip>())
    tip->Destroy();
  else
    t->SetActive(false);
}

}  // namespace Tillbrook::Game
