/*
 * Hides the parts of the HUD when a dialog comes up and brings them back afterwards. UIHideManager
 * walks its parts and picks for each one whether it hides or, if an ignore record names it for
 * that dialog, stays. Each part keeps its own flags for shown, staying and show in progress, and
 * these decide which clip it plays next. Showing is asynchronous: every part runs a routine that
 * reports back through a callback, and the manager unlocks the UI when the count of outstanding
 * parts reaches zero.
 */
#include "ui/framework/UIHideManager.h"

#include <algorithm>

#include "ui/framework/BaseScreen.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

// ---- parts ----

void UIHideComponent::Awake() {
  EventableAnimation::Awake();
  // A part counts as hidden until it is shown, so a Hide before that plays nothing.
  isShown_ = false;
}

void UIHideComponent::Show() {
  isShown_ = true;
  PlayClip(kShow);
}

void UIHideComponent::Hide() {
  const bool wasShown = isShown_;
  isStaying_ = false;
  // A part in the middle of its show clip has isShown_ false but started_ true, and must still be
  // hidden.
  if (!wasShown && !started_) return;
  isShown_ = false;
  started_ = false;
  if (IsPlaying()) {
    // Mid-clip: jump to the hidden pose.
    HideByDefault();
  } else {
    StopClips();
    PlayClip(kHide);
  }
}

void UIHideComponent::HideByDefault() {
  isShown_ = false;
  isStaying_ = false;
  // The flags change even when there is no animation to play.
  if (animation()) PlayClip(kDefaultHiddenState);
}

void UIHideComponent::Stay() {
  // A second Stay in a row does not restart the clip.
  if (!isStaying_ && HasClip(kStay)) PlayClip(kStay);
  isStaying_ = true;
}

void UIHideComponent::ShowAsStayed() {
  isShown_ = true;
  // Marking the part as staying makes the next AsyncShow take its resume step instead of returning
  // early as already shown.
  isStaying_ = true;
  started_ = false;
  StopClips();
  if (HasClip(kShowAsStayed)) PlayClip(kShowAsStayed);
}

// Changes the flags alone; no clip is played or stopped.
void UIHideComponent::ResetState(bool shown) {
  isStaying_ = false;
  started_ = false;
  isShown_ = shown;
}

// Each path that runs to its end calls the callback once, which the manager's count relies on. A
// routine that is stopped during the clip never calls it and leaves started_ true; Hide and the
// last step below both take account of that.
Platform::Routine UIHideComponent::AsyncShow(std::function<void()> callback) {
  // 1.
  if (isShown_ && !isStaying_) {
    if (callback) callback();
    co_return;
  }
  const bool active = gameObject().activeInHierarchy();
  // 2.
  if (isStaying_ && active) {
    started_ = false;
    isShown_ = true;
    isStaying_ = false;
    StopClips();
    if (HasClip(kResume)) PlayClip(kResume);
    OnShown();
    if (callback) callback();
    co_return;
  }
  // 3.
  if (!started_ && active) {
    isStaying_ = false;
    started_ = true;
    StopClips();
    PlayClip(kShow);
    while (IsPlaying()) co_await Platform::NextFrame{};
    started_ = false;
  }
  // 4. An inactive part, or one whose show had started, counts as shown at once.
  isShown_ = true;
  OnShown();
  if (callback) callback();
}

void CoinsCounterHideComponent::SetAnimating(bool value) {
  // A Hide that came during the animation was only noted; it is carried out now. animating_ has to
  // be cleared first, or Hide would merely note the request again.
  if (animating_ && hideRequest_ && !value) {
    animating_ = false;
    Hide();
    return;
  }
  animating_ = value;
}

void CoinsCounterHideComponent::Hide() {
  if (animating_) {
    hideRequest_ = true;
    return;
  }
  hideRequest_ = false;
  UIHideComponent::Hide();
}

void CoinsCounterHideComponent::Stay() {
  // Staying on screen replaces a noted hide, which would otherwise take the part away once the
  // animation ends.
  hideRequest_ = false;
  UIHideComponent::Stay();
}

void CoinsCounterHideComponent::ShowAsStayed() {
  hideRequest_ = false;
  UIHideComponent::ShowAsStayed();
}

void CoinsCounterHideComponent::OnShown() {
  animating_ = false;
  hideRequest_ = false;
}

// ---- ignore records ----

DialogUIHideIgnoreInfo::DialogUIHideIgnoreInfo(std::string dialogName, std::vector<UIHideComponent*> parts)
    : dialogName_(std::move(dialogName)) {
  for (auto* p : parts) AddComponent(p);
}

void DialogUIHideIgnoreInfo::AddComponent(UIHideComponent* component) {
  ignoreHideComponents_.push_back(Platform::SceneObject::HandleOf(component));
}

std::vector<UIHideComponent*> DialogUIHideIgnoreInfo::GetIgnoreComponents(const std::string& dialogName) const {
  std::vector<UIHideComponent*> out;
  if (dialogName != dialogName_) return out;
  // Parts that no longer exist are left out.
  for (const auto& h : ignoreHideComponents_)
    if (UIHideComponent* c = h.get()) out.push_back(c);
  return out;
}

// ---- manager ----

UIHideManager::UIHideManager() = default;
UIHideManager::~UIHideManager() = default;

std::vector<UIHideComponent*> UIHideManager::KeptFor(const std::string& dialogName) const {
  std::vector<UIHideComponent*> kept;
  // Several records may carry the same dialog name; their parts are joined.
  for (const auto& info : ignoreUIList_) {
    auto parts = info.GetIgnoreComponents(dialogName);
    kept.insert(kept.end(), parts.begin(), parts.end());
  }
  return kept;
}

void UIHideManager::StopAllRoutines() {
  // Stopped show routines no longer call back, so they cannot count towards a later round.
  for (auto& r : routines_) r.Stop();
  routines_.clear();
}

void UIHideManager::LockUI(bool isLock) {
  // A handler that is set takes the place of the active screen.
  if (lockHandler_) {
    lockHandler_(isLock);
    return;
  }
  auto* screens = UiServices::screenManager.get();
  if (BaseScreen* screen = screens ? screens->ActiveScreen() : nullptr) screen->LockUI(isLock);
}

void UIHideManager::Hide(const std::string& dialogName) {
  // Cleared even when the manager is disabled.
  IsShowing = false;
  if (!IsEnable) return;
  StopAllRoutines();
  // The lock stays on until OnUIShown releases it.
  LockUI(true);
  const auto kept = KeptFor(dialogName);
  // Walks a copy, so a part may change the list while it is being hidden.
  const auto parts = components_;
  for (const auto& h : parts) {
    UIHideComponent* part = h.get();
    if (!part) continue;
    const bool isKept = std::find(kept.begin(), kept.end(), part) != kept.end();
    if (!isKept) {
      part->Hide();
    } else if (part->IsShown()) {
      part->Stay();
    } else {
      part->ShowAsStayed();
    }
  }
  IsShown = false;
}

void UIHideManager::Show(const std::string&) {
  if (!IsEnable) return;
  IsShowing = true;
  StopAllRoutines();
  // The routines of an earlier round were stopped without calling back, so their share of the
  // count is dropped here.
  awaitingAnimations_ = 0;
  if (!host_) host_ = std::make_unique<Platform::RoutineHost>();
  const auto parts = components_;
  size_t started = 0;
  for (const auto& h : parts) {
    UIHideComponent* part = h.get();
    if (!part) continue;
    // Counts living parts, not list entries: a list of nothing but expired handles also has to
    // finish at once.
    ++started;
    ++awaitingAnimations_;
    routines_.push_back(host_->Start(part->AsyncShow([this] { CountAnimation(); }), "UIHideComponent.AsyncShow"));
  }
  // No part to wait for: the HUD is back at once.
  if (started == 0) OnUIShown();
}

void UIHideManager::CountAnimation() {
  // With three parts outstanding the count goes 2, 1, 0, and the third callback finishes the show.
  --awaitingAnimations_;
  if (awaitingAnimations_ == 0) OnUIShown();
}

void UIHideManager::OnUIShown() {
  // State and lock are settled before the event, so a listener that starts the next Hide is not
  // overwritten afterwards.
  IsShown = true;
  IsShowing = false;
  LockUI(false);
  onShown.Invoke();
}

// Hides at once, without show or hide clips running their course. Unlike Hide it ignores IsEnable
// and does not lock the UI.
void UIHideManager::ForceHideUI(const std::string& dialogName) {
  StopAllRoutines();
  for (const auto& h : components_) {
    UIHideComponent* part = h.get();
    // Parts caught in mid-show or inactive are first marked hidden. If such a part is kept for the
    // dialog, the second walk then calls ShowAsStayed on it rather than Stay.
    if (part && (part->IsStarted() || !part->gameObject().activeInHierarchy())) part->ResetState(false);
  }
  const bool wasShown = IsShown;
  IsShowing = false;
  if (!wasShown) return;
  const auto kept = KeptFor(dialogName);
  for (const auto& h : components_) {
    UIHideComponent* part = h.get();
    if (!part) continue;
    const bool isKept = std::find(kept.begin(), kept.end(), part) != kept.end();
    if (!isKept) {
      part->HideByDefault();
    } else if (part->IsShown()) {
      part->Stay();
    } else {
      part->ShowAsStayed();
    }
  }
  IsShown = false;
}

void UIHideManager::HideByDefault() {
  IsShowing = false;
  if (!IsEnable) return;
  StopAllRoutines();
  // No ignore records are consulted here: every living part goes to its hidden pose.
  for (const auto& h : components_)
    if (UIHideComponent* part = h.get()) part->HideByDefault();
  IsShown = false;
}

void UIHideManager::AddComponentsToHide(const std::vector<UIHideComponent*>& components) {
  for (auto* c : components) components_.push_back(Platform::SceneObject::HandleOf(c));
}

void UIHideManager::RemoveComponentsToHide(const std::vector<UIHideComponent*>& components) {
  for (auto* c : components) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& h) { return h.get() == c; });
    // Removes one entry per mention, so a part added twice has to be removed twice.
    if (it != components_.end()) components_.erase(it);
  }
}

void UIHideManager::AddIgnoredComponentToTarget(const std::string& key, UIHideComponent* component) {
  for (auto& info : ignoreUIList_) {
    // Only the first record with this name receives the part; for an unknown name nothing is
    // stored.
    if (info.DialogName() == key) {
      info.AddComponent(component);
      return;
    }
  }
}

void UIHideManager::Destroy() {
  StopAllRoutines();
  for (const auto& h : components_)
    if (UIHideComponent* part = h.get()) part->Destroy();
  IsShown = false;
  IsShowing = false;
}

}  // namespace Tillbrook::Game
