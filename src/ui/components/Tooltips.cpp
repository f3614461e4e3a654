/*
 * Opens and closes three kinds of tips, with touch subscriptions that last only while a tip waits
 * for its closing touch. Tooltip runs its clips in one routine slot and uses flags to turn away
 * calls that come mid-clip. TooltipDialog switches a container on and off and can hold a timer for
 * its own hide. GameTooltip hangs on its object's activation alone. The reopening guards compare
 * TapClock readings, so they do not depend on the wall clock.
 */
#include "ui/components/Tooltips.h"

#include "core/RoutineManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/TapClock.h"
#include "ui/components/UIAnimationTypes.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
// No earlier hide means no guard. For 240 ms the limit is 2,400,000 ticks, and a reading exactly
// that far on is already outside.
bool WithinGuard(const std::optional<int64_t>& last, int64_t guardMs) {
  return last && TapClock::Within(*last, TapClock::NowTicks(), guardMs);
}
}  // namespace

// ---- Tooltip ----

void Tooltip::SetOpacity(float a) {
  if (Platform::CanvasGroup* g = canvasGroup_.get()) g->SetAlpha(a);
}

void Tooltip::Init() {
  ClipOps::Stop(animation_.get());
  runningShowAnimation_ = runningHideAnimation_ = isShowing_ = false;
  SetOpacity(0);
  gameObject().SetActive(false);
}

void Tooltip::Subscribe() {
  // Makes a repeated show replace its subscriptions instead of adding a second pair.
  Unsubscribe();
  if (touches.onTouch)
    touch_ = touches.onTouch->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
  if (touches.onTouchOrthographic)
    touchOrtho_ =
        touches.onTouchOrthographic->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
}

void Tooltip::Unsubscribe() {
  touch_.Reset();
  touchOrtho_.Reset();
}

void Tooltip::ShowTooltip(const std::string& text) {
  // A show asked for while the disappear clip runs is dropped, not queued.
  if (runningHideAnimation_) return;
  gameObject().SetActive(true);
  if (WithinGuard(lastHide_, kReopenGuardMs)) {
    gameObject().SetActive(false);
    return;
  }
  Subscribe();
  // The object can be active itself and still sit under an inactive parent; no routine is started
  // then.
  if (gameObject().activeInHierarchy()) {
    routine_.Stop();
    routine_ = StartRoutine(ShowRoutine(text));
  }
}

// The text is taken by value because the routine runs on after the caller's string may be gone.
Platform::Routine Tooltip::ShowRoutine(std::string text) {
  SetOpacity(0);
  co_await Platform::NextFrame{};
  // An empty text leaves the label as it is.
  if (!text.empty()) SetText(text);
  if (ClipOps::Has(animation_.get(), UIAnimationTypes::APPEAR)) {
    ClipOps::Play(animation_.get(), UIAnimationTypes::APPEAR);
    runningShowAnimation_ = true;
    while (animation_ && ClipOps::IsPlaying(animation_.get())) co_await Platform::NextFrame{};
  }
  isShowing_ = true;
  runningShowAnimation_ = false;
}

void Tooltip::OnTouch(Platform::SceneObject*, Platform::Vector3) {
  // A touch during the appear clip is ignored with the subscriptions kept, so a later touch can
  // still close the tip.
  if (runningShowAnimation_) return;
  // Done before hiding, so that one touch reported by both events closes the tip once.
  Unsubscribe();
  if (!gameObject().activeInHierarchy() || !isNotDestroyedHardcode_) return;
  // The guard counts from the touch, not from the end of the disappear clip.
  lastHide_ = TapClock::NowTicks();
  Hide();
}

void Tooltip::Hide() {
  routine_.Stop();
  routine_ = StartRoutine(HideRoutine());
}

Platform::Routine Tooltip::HideRoutine() {
  if (!isNotDestroyedHardcode_ || runningShowAnimation_) co_return;
  if (ClipOps::Has(animation_.get(), UIAnimationTypes::DISAPPEAR)) {
    ClipOps::Play(animation_.get(), UIAnimationTypes::DISAPPEAR);
    // While this is set, ShowTooltip returns at once.
    runningHideAnimation_ = true;
    while (animation_ && animation_->IsPlaying(UIAnimationTypes::DISAPPEAR)) co_await Platform::NextFrame{};
  }
  runningHideAnimation_ = false;
  isShowing_ = false;
  SetOpacity(0);
  gameObject().SetActive(false);
}

void Tooltip::SetText(const std::string& text) {
  if (Platform::TextLabel* l = text_.get()) l->SetText(text);
}

void Tooltip::SetPosition(float x, float y) {
  Platform::RectTransform* rt = rectTransform_ ? rectTransform_.get() : GetComponent<Platform::RectTransform>();
  if (rt) rt->SetAnchoredPosition({x, y});
}

// Hides at once, without the disappear clip, and may be called while the object is already being
// torn down, hence the checks before switching it off.
void Tooltip::Destroy() {
  Unsubscribe();
  ClipOps::Stop(animation_.get());
  routine_.Stop();
  runningShowAnimation_ = runningHideAnimation_ = isShowing_ = false;
  SetOpacity(0);
  if (gameObject().IsAlive() && !gameObject().IsDestroyPending()) gameObject().SetActive(false);
}

void Tooltip::OnDestroy() {
  // Makes a late touch or hide return before it does anything to the object.
  isNotDestroyedHardcode_ = false;
  Unsubscribe();
  routine_.Stop();
}

// ---- TooltipDialog ----

void TooltipDialog::Show(Platform::Vector3 position) {
  // The position is applied even if Show then refuses to open.
  SetPosition(position);
  Show();
}

void TooltipDialog::SetPosition(Platform::Vector3 position) {
  Platform::SceneObject* panel = container_ ? container_.get() : &gameObject();
  panel->transform().SetPosition(position);
}

void TooltipDialog::Show() {
  if (isLocked_ || isShown_) return;
  const double now = TapClock::NowMilliseconds();
  // Counted from the last opening that succeeded: opened at 1000 ms, it refuses at 1299 and opens
  // at 1300. Refused calls do not extend the wait.
  if (lastShown_ && now < *lastShown_ + MIN_INTERVAL) return;
  // A timer left from an earlier opening would otherwise close this one too early.
  delayed_.Stop();
  touch_.Reset();
  if (touches.onTouch)
    touch_ = touches.onTouch->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
  if (Platform::SceneObject* c = container_.get()) c->SetActive(true);
  ClipOps::Play(animation_.get(), UIAnimationTypes::APPEAR);
  lastShown_ = now;
  isShown_ = true;
}

void TooltipDialog::ShowForSeconds(float seconds, float delay) {
  if (isLocked_) return;
  // A new call replaces the timer of the one before it.
  delayed_.Stop();
  if (routineHost)
    delayed_ = routineHost->StartRoutineOnHost(DelayedHide(seconds, delay));
  else
    delayed_ = StartRoutine(DelayedHide(seconds, delay));
}

Platform::Routine TooltipDialog::DelayedHide(float seconds, float delay) {
  if (delay > 0) co_await Platform::Seconds{delay};
  // Show() stops the delayed hide it finds running; this very routine must survive it.
  Platform::RoutineHandle self = delayed_;
  delayed_ = {};
  Show();
  delayed_ = self;
  co_await Platform::Seconds{seconds};
  // Hide stops whatever delayed_ holds, so the handle is emptied first to keep this routine from
  // stopping itself. If Show was refused because the panel was already open, the panel is still
  // closed here.
  delayed_ = {};
  Hide();
}

void TooltipDialog::OnTouch(Platform::SceneObject*, Platform::Vector3) {
  if (isShown_) Hide();
}

void TooltipDialog::Hide() {
  // A hide by touch or by hand also ends the pending timer. lastShown_ stays, so the interval
  // still applies after closing.
  delayed_.Stop();
  if (Platform::SceneObject* c = container_.get()) c->SetActive(false);
  touch_.Reset();
  isShown_ = false;
}

void TooltipDialog::PlaySound(const std::string& key) {
  if (soundPlayer) soundPlayer(key);
}

void TooltipDialog::SetLockState(bool isLocked) {
  // The flag makes Show and ShowForSeconds return early; unlocking switches the object on again
  // but does not call Show.
  isLocked_ = isLocked;
  gameObject().SetActive(!isLocked);
}

void TooltipDialog::Destroy() {
  delayed_.Stop();
  touch_.Reset();
}

// ---- GameTooltip ----

void GameTooltip::OnEnable() {
  // Switching the object on is what opens this tip, so a refused opening switches it straight off
  // again. Init must have supplied the events before this, or no touch is bound.
  if (WithinGuard(lastHide_, Tooltip::kReopenGuardMs)) {
    gameObject().SetActive(false);
    return;
  }
  Unsubscribe();
  if (touches_.onTouch) touch_ = touches_.onTouch->Subscribe([this](Platform::SceneObject*, Platform::Vector3) { OnTouch(); });
  if (touches_.onTouchOrthographic)
    touchOrtho_ = touches_.onTouchOrthographic->Subscribe([this](Platform::SceneObject*, Platform::Vector3) { OnTouch(); });
}

void GameTooltip::Unsubscribe() {
  touch_.Reset();
  touchOrtho_.Reset();
}

void GameTooltip::OnTouch() {
  Unsubscribe();
  gameObject().SetActive(false);
  lastHide_ = TapClock::NowTicks();
}

void GameTooltip::Destroy() {
  // Unlike a touch, this leaves lastHide_ alone, so the tip can be opened again at once.
  Unsubscribe();
  gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game
