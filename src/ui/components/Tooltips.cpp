#include "ui/components/Tooltips.h"

#include "core/RoutineManager.h"
#include "ui/views/ClipOps.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/TapClock.h"
#include "ui/components/UIAnimationTypes.h"

namespace Tillbrook::Game {

namespace {
bool WithinGuard(const std::optional<int64_t>& last, int64_t guardMs) {
  return last && TapClock::Within(*last, TapClock::NowTicks(), guardMs);
}
}  // namespace

// ---- Tooltip ----

void Tooltip::SetOpacity(float a) {
  if (Platform::CanvasGroup* g = _canvasGroup.get()) g->SetAlpha(a);
}

void Tooltip::Init() {
  ClipOps::Stop(_animation.get());
  _runningShowAnimation = _runningHideAnimation = _isShowing = false;
  SetOpacity(0);
  gameObject().SetActive(false);
}

void Tooltip::Subscribe() {
  Unsubscribe();
  if (touches.onTouch) touch_ = touches.onTouch->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
  if (touches.onTouchOrthographic)
    touchOrtho_ = touches.onTouchOrthographic->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
}

void Tooltip::Unsubscribe() {
  touch_.Reset();
  touchOrtho_.Reset();
}

void Tooltip::ShowTooltip(const std::string& text) {
  if (_runningHideAnimation) return;
  gameObject().SetActive(true);
  if (WithinGuard(_lastHide, kReopenGuardMs)) {
    gameObject().SetActive(false);
    return;
  }
  Subscribe();
  if (gameObject().activeInHierarchy()) {
    routine_.Stop();
    routine_ = StartRoutine(ShowRoutine(text));
  }
}

Platform::Routine Tooltip::ShowRoutine(std::string text) {
  SetOpacity(0);
  co_await Platform::NextFrame{};
  if (!text.empty()) SetText(text);
  if (ClipOps::Has(_animation.get(), UIAnimationTypes::APPEAR)) {
    ClipOps::Play(_animation.get(), UIAnimationTypes::APPEAR);
    _runningShowAnimation = true;
    while (_animation && ClipOps::IsPlaying(_animation.get())) co_await Platform::NextFrame{};
  }
  _isShowing = true;
  _runningShowAnimation = false;
}

void Tooltip::OnTouch(Platform::SceneObject*, Platform::Vector3) {
  if (_runningShowAnimation) return;
  Unsubscribe();
  if (!gameObject().activeInHierarchy() || !_isNotDestroyedHardcode) return;
  _lastHide = TapClock::NowTicks();
  Hide();
}

void Tooltip::Hide() {
  routine_.Stop();
  routine_ = StartRoutine(HideRoutine());
}

Platform::Routine Tooltip::HideRoutine() {
  if (!_isNotDestroyedHardcode || _runningShowAnimation) co_return;
  if (ClipOps::Has(_animation.get(), UIAnimationTypes::DISAPPEAR)) {
    ClipOps::Play(_animation.get(), UIAnimationTypes::DISAPPEAR);
    _runningHideAnimation = true;
    while (_animation && _animation->IsPlaying(UIAnimationTypes::DISAPPEAR)) co_await Platform::NextFrame{};
  }
  _runningHideAnimation = false;
  _isShowing = false;
  SetOpacity(0);
  gameObject().SetActive(false);
}

void Tooltip::SetText(const std::string& text) {
  if (Platform::TextLabel* l = _text.get()) l->SetText(text);
}

void Tooltip::SetPosition(float x, float y) {
  Platform::RectTransform* rt = _rectTransform ? _rectTransform.get() : GetComponent<Platform::RectTransform>();
  if (rt) rt->SetAnchoredPosition({x, y});
}

void Tooltip::Destroy() {
  Unsubscribe();
  ClipOps::Stop(_animation.get());
  routine_.Stop();
  _runningShowAnimation = _runningHideAnimation = _isShowing = false;
  SetOpacity(0);
  if (gameObject().IsAlive() && !gameObject().IsDestroyPending()) gameObject().SetActive(false);
}

void Tooltip::OnDestroy() {
  _isNotDestroyedHardcode = false;
  Unsubscribe();
  routine_.Stop();
}

// ---- TooltipDialog ----

void TooltipDialog::Show(Platform::Vector3 position) {
  SetPosition(position);
  Show();
}

void TooltipDialog::SetPosition(Platform::Vector3 position) {
  Platform::SceneObject* panel = _container ? _container.get() : &gameObject();
  panel->transform().SetPosition(position);
}

void TooltipDialog::Show() {
  if (_isLocked || _isShown) return;
  const double now = TapClock::NowMilliseconds();
  if (_lastShown && now < *_lastShown + MIN_INTERVAL) return;
  delayed_.Stop();
  touch_.Reset();
  if (touches.onTouch) touch_ = touches.onTouch->Subscribe([this](Platform::SceneObject* t, Platform::Vector3 p) { OnTouch(t, p); });
  if (Platform::SceneObject* c = _container.get()) c->SetActive(true);
  ClipOps::Play(_animation.get(), UIAnimationTypes::APPEAR);
  _lastShown = now;
  _isShown = true;
}

void TooltipDialog::ShowForSeconds(float seconds, float delay) {
  if (_isLocked) return;
  delayed_.Stop();
  if (routineHost) delayed_ = routineHost->StartRoutineOnHost(DelayedHide(seconds, delay));
  else delayed_ = StartRoutine(DelayedHide(seconds, delay));
}

Platform::Routine TooltipDialog::DelayedHide(float seconds, float delay) {
  if (delay > 0) co_await Platform::Seconds{delay};
  // Show() stops the delayed hide it finds running; this very routine must survive it.
  Platform::RoutineHandle self = delayed_;
  delayed_ = {};
  Show();
  delayed_ = self;
  co_await Platform::Seconds{seconds};
  delayed_ = {};
  Hide();
}

void TooltipDialog::OnTouch(Platform::SceneObject*, Platform::Vector3) {
  if (_isShown) Hide();
}

void TooltipDialog::Hide() {
  delayed_.Stop();
  if (Platform::SceneObject* c = _container.get()) c->SetActive(false);
  touch_.Reset();
  _isShown = false;
}

void TooltipDialog::PlaySound(const std::string& key) {
  if (soundPlayer) soundPlayer(key);
}

void TooltipDialog::SetLockState(bool isLocked) {
  _isLocked = isLocked;
  gameObject().SetActive(!isLocked);
}

void TooltipDialog::Destroy() {
  delayed_.Stop();
  touch_.Reset();
}

// ---- GameTooltip ----

void GameTooltip::OnEnable() {
  if (WithinGuard(_lastHide, Tooltip::kReopenGuardMs)) {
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
  _lastHide = TapClock::NowTicks();
}

void GameTooltip::Destroy() {
  Unsubscribe();
  gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game
