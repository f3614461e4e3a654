/*
 * Drives a dialog through showing, closing, hiding and release, and reports the steps through
 * events. Showing and hiding either play the dialog's own clip or run its parts, with a gate that
 * waits for the parts' animations and then reports the end. Closing and hiding are separate: Close
 * announces that the job is done, while Hide plays the way out. Event handlers may release the
 * dialog in the middle of a step, so released_ is checked again after calls that can reach them.
 * Button handlers are paired with buttons by index, which ties the two lists together.
 */
#include "ui/framework/BaseDialog.h"

#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/PartOfDialog.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kCloseAction = "CLOSE";
constexpr const char* kAppear = "Appear";
constexpr const char* kDisappear = "Disappear";
}  // namespace

BaseDialog::BaseDialog() : waitForEvent_(std::make_unique<WaitForEventOfAnimation>(LabelsOfAnimation::ANIMATION_COMPLETED)) {}

BaseDialog::~BaseDialog() = default;

void BaseDialog::Awake() {
  EventableAnimation::Awake();
  CollectParts();
}

void BaseDialog::OnDestroy() {
  // Covers a dialog whose object goes away without Destroy having been called.
  if (!released_) Destroy();
  EventableAnimation::OnDestroy();
}

bool BaseDialog::CanBeClosedByShadowTap() const {
  if (!canBeClosedByShadowTap()) return false;
  // The clock is in milliseconds, the gap in seconds. With a gap of 0.5, a tap 400 ms after
  // opening is refused and one after 600 ms is accepted.
  const float seconds = static_cast<float>(TimeManager::Now() - timeOpened_) * 0.001f;
  return seconds > ignoreCloseByShadowTimeGap_;
}

// ---- parts and buttons ----

void BaseDialog::CollectParts() {
  buttons_.clear();
  partsOfDialog_.clear();
  // Inactive children are collected too, so that parts switched on later are known. Handles are
  // kept because a child may be destroyed before the dialog.
  for (DialogButton* b : gameObject().GetComponentsInChildren<DialogButton>(true))
    buttons_.push_back(Platform::SceneObject::HandleOf(b));
  for (PartOfDialog* p : gameObject().GetComponentsInChildren<PartOfDialog>(true))
    partsOfDialog_.push_back(Platform::SceneObject::HandleOf(p));
}

void BaseDialog::RecollectParts() {
  // One empty list is enough to collect both again, so a dialog without parts or without buttons
  // does so at each show.
  if (!buttons_.empty() && !partsOfDialog_.empty()) return;
  // Must come before collecting: the handler ids belong to the present order of buttons_.
  ReleaseButtons();
  CollectParts();
}

void BaseDialog::ReleaseButtons() {
  for (size_t i = 0; i < buttonHandlers_.size() && i < buttons_.size(); ++i) {
    if (DialogButton* b = buttons_[i].get()) b->OnClicked.Remove(buttonHandlers_[i]);
  }
  buttonHandlers_.clear();
}

bool BaseDialog::IsPartEligible(const PartOfDialog& part) const { return part.isActiveAndEnabled(); }

// ---- gates ----

void BaseDialog::NewGate(bool appear) {
  // Takes the old gate's handler off first, so that an appear still running cannot report into the
  // hide that replaces it.
  DropGate();
  waitForEvent_ = std::make_unique<WaitForEventOfAnimation>(LabelsOfAnimation::ANIMATION_COMPLETED);
  gateAdded_ = 0;
  if (appear) {
    gateHandler_ = waitForEvent_->onCompleted.Add([this] { AppearAnimationOnCompleted(); });
  } else {
    gateHandler_ = waitForEvent_->onCompleted.Add([this] { DisappearAnimationOnCompleted(); });
  }
}

void BaseDialog::DropGate() {
  if (!waitForEvent_) return;
  waitForEvent_->onCompleted.Remove(gateHandler_);
  gateHandler_ = 0;
  waitForEvent_->Drop();
  // The gate may be the one whose completion is running right now; it goes with the dialog.
  retiredGates_.push_back(std::move(waitForEvent_));
  // The two newest retired gates are kept and the oldest is freed at the third, so repeated shows
  // and hides do not pile them up.
  if (retiredGates_.size() > 2) retiredGates_.erase(retiredGates_.begin());
}

// ---- show ----

void BaseDialog::ShowWith(bool isFirstShow) {
  // Read before started_ is set below; it decides whether onFirstShown fires at the end.
  const bool firstTime = !started_;
  // 1.
  timeOpened_ = TimeManager::Now();
  isAppearing_ = true;
  started_ = true;
  disappearReported_ = false;
  // 2.
  RecollectParts();
  // 3. Exactly one subscription per button, also on a repeated show.
  ReleaseButtons();
  for (auto& h : buttons_) {
    DialogButton* b = h.get();
    // A button that has gone gets a 0, which keeps the ids lined up with buttons_.
    buttonHandlers_.push_back(b ? b->OnClicked.Add([this](const std::string& action) { ButtonClicked(action); }) : 0);
  }
  // 4.
  NewGate(true);
  // 5.
  if (isFirstShow && animation()) {
    // The own clip is used only on a first show with an animation; other shows go through the
    // parts.
    if (!PlayOwnClip(kAppear, true)) {
      // Nothing to show: the appear is over at once.
      AppearAnimationOnCompleted();
    }
  } else if (partsOfDialog_.empty()) {
    AppearAnimationOnCompleted();
  } else {
    routines_.push_back(StartRoutine(ShowParts(), "BaseDialog.ShowParts"));
  }
  // 6.
  if (!released_) DialogSounds::Play(SoundKey::DialogOpen);
  // Comes last, so the listeners find the buttons bound and the appear already begun or over.
  if (firstTime && !released_) onFirstShown.Invoke(this);
}

Platform::Routine BaseDialog::ShowParts() {
  // 1. Parts without delay, in the frame of the show.
  const auto parts = partsOfDialog_;
  // Runs over a copy, because showing a part can lead to Destroy, which clears the member list.
  for (const auto& h : parts) {
    PartOfDialog* part = h.get();
    if (!part || part->delay > 0) continue;
    if (released_) co_return;
    const bool eligible = IsPartEligible(*part);
    // A part marked as additional is shown but not waited for. Joining the gate comes before
    // ShowPart, so a part that finishes at once is already counted.
    if (!part->additionalAnimation && eligible && waitForEvent_) {
      ++gateAdded_;
      waitForEvent_->Add(part);
    }
    if (!part->animateActiveOnly || eligible) ShowPart(*part);
  }
  // 2.
  co_await Platform::NextFrame{};
  if (released_) co_return;
  // 3. Delayed parts, each after its delay.
  for (const auto& h : parts) {
    PartOfDialog* part = h.get();
    if (!part || part->delay <= 0) continue;
    // A delayed part joins the gate when its delay starts, so that the appear waits for it as
    // well.
    if (!part->additionalAnimation && IsPartEligible(*part) && waitForEvent_) {
      ++gateAdded_;
      waitForEvent_->Add(part);
    }
    routines_.push_back(StartRoutine(DelayedPartShow(h, part->delay), "BaseDialog.DelayedPartShow"));
  }
  // Nothing that animates was waited for: the appear is over.
  if (gateAdded_ == 0 && isAppearing_) AppearAnimationOnCompleted();
}

Platform::Routine BaseDialog::DelayedPartShow(Platform::Handle<PartOfDialog> part, float delay) {
  co_await Platform::Seconds{delay};
  PartOfDialog* p = part.get();
  if (!p || released_) co_return;
  // Asked again after the delay, since the part may have been switched on or off in the meantime.
  if (!p->animateActiveOnly || IsPartEligible(*p)) ShowPart(*p);
}

void BaseDialog::ShowPart(PartOfDialog& part) {
  // isAlreadyShown_ is set by Hide, so the flag is false on the first show and true on a show that
  // follows a hide.
  part.ForceAppear = isAlreadyShown_;
  part.Show();
}

void BaseDialog::AppearAnimationOnCompleted() {
  isAppearing_ = false;
  // With the handler gone, a gate that completes later cannot end the same appear a second time.
  if (waitForEvent_ && gateHandler_) {
    waitForEvent_->onCompleted.Remove(gateHandler_);
    gateHandler_ = 0;
  }
  onAppearAnimationCompleted.Invoke(this);
}

// ---- actions ----

void BaseDialog::ButtonClicked(const std::string& action) {
  // Once the dialog is closed, further taps on its buttons have no effect.
  if (isClosed_) return;
  InvokeAction(action);
}

void BaseDialog::InvokeAction(const std::string& action) { onDialogAction.Invoke(action); }

// Raises the same kind of action as a button tap and leaves the closing to the listener.
// autoClosed_ is set first, so a listener can already tell the two cases apart.
void BaseDialog::RequestToClose(bool autoClosed) {
  if (!started_) return;
  autoClosed_ = autoClosed;
  if (!isClosed_) InvokeAction(kCloseAction);
}

void BaseDialog::Close() {
  isClosed_ = true;
  // A dialog closed before it was shown is only marked; no event goes out.
  if (!started_) return;
  if (isAppearing_) {
    ForceHide();
    return;
  }
  onJobCompleted.Invoke(this);
}

void BaseDialog::ForceHide() {
  StopPartRoutines();
  // The appear is reported as over before the job is, so listeners waiting for the appear are
  // served on a forced hide too.
  AppearAnimationOnCompleted();
  isClosed_ = true;
  onJobCompleted.Invoke(this);
}

void BaseDialog::StopPartRoutines() {
  for (auto& r : routines_) r.Stop();
}

void BaseDialog::OnShadowClicked(std::function<void(BaseDialog*)> hideOnAppear) {
  if (!CanBeClosedByShadowTap()) return;
  if (!isAppearing_) {
    RequestToClose(false);
    return;
  }
  // A further tap during the appear replaces the waiting handler, so the hide is asked for once
  // however often the player taps.
  if (hideOnAppearHandler_) onAppearAnimationCompleted.Remove(hideOnAppearHandler_);
  hideOnAppearHandler_ = onAppearAnimationCompleted.Add([this, hideOnAppear](BaseDialog* d) {
    // The handler unsubscribes itself before it acts.
    onAppearAnimationCompleted.Remove(hideOnAppearHandler_);
    hideOnAppearHandler_ = 0;
    if (hideOnAppear) hideOnAppear(d);
  });
}

void BaseDialog::ShowAfterForced() { onShowAfterForced.Invoke(); }

Platform::HandlerId BaseDialog::WhenFirstShown(std::function<void()> then) {
  if (!then) return 0;
  // Already shown: the call runs at once, and the returned 0 means there is nothing to
  // unsubscribe.
  if (started_) {
    then();
    return 0;
  }
  // The id exists only after Add returns, so the handler reaches it through shared storage.
  auto id = std::make_shared<Platform::HandlerId>(0);
  *id = onFirstShown.Add([this, id, then = std::move(then)](BaseDialog*) {
    onFirstShown.Remove(*id);
    then();
  });
  return *id;
}

// Returns a check to poll, true once an appear has ended. Only an appear that ends after this call
// counts, so take it before starting the show.
std::function<bool()> BaseDialog::WaitForReappear() {
  auto waiting = std::make_shared<bool>(true);
  auto id = std::make_shared<Platform::HandlerId>(0);
  *id = onAppearAnimationCompleted.Add([this, waiting, id](BaseDialog*) {
    *waiting = false;
    onAppearAnimationCompleted.Remove(*id);
  });
  auto handle = Platform::SceneObject::HandleOf(this);
  // A dialog destroyed while waited for never reappears; the wait ends instead of holding for ever.
  return [waiting, handle] { return !*waiting || !handle; };
}

// ---- hide ----

void BaseDialog::Hide() {
  // 1.
  if (!started_) {
    // A dialog that was not shown has nothing to animate: the owner gets the completion events,
    // without close sound or OnHide.
    ForceHide();
    return;
  }
  // 2.-4.
  isAlreadyShown_ = true;
  // Otherwise a part still in its delay would show itself in the middle of the hide.
  StopPartRoutines();
  ReleaseButtons();
  disappearReported_ = false;
  // 5.
  if (animation() && HasClip(kDisappear)) {
    PlayOwnClip(kDisappear, false);
  } else {
    NewGate(false);
    const auto parts = partsOfDialog_;
    for (const auto& h : parts) {
      // Hiding a part can complete the gate, and its listeners may release the dialog, so both are
      // checked again for each part.
      if (released_ || !waitForEvent_) break;
      PartOfDialog* part = h.get();
      if (!part) continue;
      if (!part->additionalAnimation && IsPartEligible(*part)) {
        ++gateAdded_;
        waitForEvent_->Add(part);
      }
      // Parts that are not waited for are hidden as well; they just do not hold up the end.
      part->Hide();
    }
    // Nothing to wait for: the hide is over at once.
    if (!released_ && gateAdded_ == 0 && !disappearReported_) DisappearAnimationOnCompleted();
  }
  if (released_) return;
  // 6.-7.
  DialogSounds::Play(SoundKey::DialogClose);
  OnHide();
}

void BaseDialog::DisappearAnimationOnCompleted() {
  // Set before the event goes out, so that neither the clip's end nor the check in Hide reports
  // the same hide again.
  disappearReported_ = true;
  if (waitForEvent_ && gateHandler_) {
    waitForEvent_->onCompleted.Remove(gateHandler_);
    gateHandler_ = 0;
  }
  onDisappearAnimationCompleted.Invoke(this);
}

bool BaseDialog::PlayOwnClip(const std::string& clip, bool appear) {
  // On false no completion will follow, so the caller has to end the step itself.
  if (!PlayClip(clip)) return false;
  // The view's own clips end by finishing their step.
  WhenClipEnds(clip, [this, appear] {
    if (appear) {
      // A forced hide may have ended the appear before the clip did; the flag keeps it from being
      // reported twice.
      if (isAppearing_) AppearAnimationOnCompleted();
    } else if (!disappearReported_) {
      DisappearAnimationOnCompleted();
    }
  });
  return true;
}

// ---- release ----

void BaseDialog::Destroy() {
  if (released_) return;
  // Set before anything is torn down, so that a second Destroy or a routine resumed meanwhile
  // stops at its check.
  released_ = true;
  // 1.
  DropGate();
  // 2.
  StopPartRoutines();
  routines_.clear();
  // 3.
  onDestroyed.Invoke();
  // The lists are emptied only after onDestroyed has gone out, so its listeners still hear of the
  // release.
  onAppearAnimationCompleted.Clear();
  onDisappearAnimationCompleted.Clear();
  onShowAfterForced.Clear();
  onDialogAction.Clear();
  onJobCompleted.Clear();
  onDestroyed.Clear();
  onFirstShown.Clear();
  hideOnAppearHandler_ = 0;
  // 4.
  ReleaseButtons();
  // 5.
  for (auto& h : partsOfDialog_)
    if (PartOfDialog* p = h.get()) p->CancelDelayedPlay();
  // 6.
  buttons_.clear();
  // The lists go after the handlers are removed and the parts' delayed plays cancelled, as both
  // steps walk through them.
  partsOfDialog_.clear();
  EventableAnimation::Destroy();
}

}  // namespace Tillbrook::Game
