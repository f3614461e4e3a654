/*
 * Runs a list of presenters one at a time. Show walks the list from the front and starts the first
 * presenter that needs to show; its completion arrives in OnComplete, which frees the slot and
 * calls Show again. Beside the shown presenter runs a watch routine that gives up on it when
 * nothing has been on screen for too long. currentPresenter_ and isShowing_ change together, and
 * the watch, OnComplete and the error path compare against currentPresenter_ to learn whether a
 * presenter still holds the slot.
 */
#include "ui/framework/StartViewManager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "StartViewManager:";
}

// Callbacks handed to presenters hold a weak reference to this flag. A presenter can outlive the
// queue through its owner's reference, and its late call must then not reach the destroyed object.
StartViewManager::StartViewManager() : alive_(std::make_shared<bool>(true)) {}

StartViewManager::~StartViewManager() {
  *alive_ = false;
  StopWatch();
}

bool StartViewManager::Contains(const IStartViewPresenter* presenter) const {
  return std::any_of(presenters_.begin(), presenters_.end(), [presenter](const auto& p) { return p.get() == presenter; });
}

void StartViewManager::AddViewPresenter(std::shared_ptr<IStartViewPresenter> presenter) {
  if (!presenter) return;
  if (Contains(presenter.get())) {
    Platform::Log::Error(kArea, "presenter " + presenter->ClassName() + " is already added!");
    return;
  }
  // A queue that was destroyed can be filled again; clearing the flag lets QueueIdle be raised
  // once more.
  destroyed_ = false;
  std::weak_ptr<bool> alive = alive_;
  // Adding does not show anything by itself: the walk starts when the presenter asks for it or
  // someone calls Show.
  presenter->RequestToShow([this, alive] {
    if (auto a = alive.lock(); a && *a) Show();
  });
  presenters_.push_back(std::move(presenter));
}

void StartViewManager::RemoveViewPresenter(IStartViewPresenter* presenter) {
  auto it = std::find_if(presenters_.begin(), presenters_.end(), [presenter](const auto& p) { return p.get() == presenter; });
  if (it == presenters_.end()) return;
  // Removing the shown presenter frees the slot but does not start the next one; that takes
  // another call to Show.
  if (currentPresenter_ == presenter) {
    currentPresenter_ = nullptr;
    isShowing_ = false;
    StopWatch();
  }
  // Keep it alive through its own Destroy, which may look at the queue.
  auto keep = *it;
  presenters_.erase(it);
  // givenUp_ holds bare addresses. An entry left behind would make the queue skip a later
  // presenter created at the same address.
  givenUp_.erase(std::remove(givenUp_.begin(), givenUp_.end(), presenter), givenUp_.end());
  keep->Destroy();
}

// Presenters A, B, C, D with the order C, A become B, D, C, A. A presenter named twice is placed
// once, at its first mention.
void StartViewManager::Arrange(const std::vector<IStartViewPresenter*>& order) {
  std::vector<std::shared_ptr<IStartViewPresenter>> arranged;
  arranged.reserve(presenters_.size());
  auto named = [&order](const IStartViewPresenter* p) { return std::find(order.begin(), order.end(), p) != order.end(); };
  for (const auto& p : presenters_)
    if (!named(p.get())) arranged.push_back(p);
  for (IStartViewPresenter* wanted : order) {
    auto it = std::find_if(presenters_.begin(), presenters_.end(), [wanted](const auto& p) { return p.get() == wanted; });
    const bool already = std::any_of(arranged.begin(), arranged.end(), [wanted](const auto& p) { return p.get() == wanted; });
    if (it != presenters_.end() && !already) arranged.push_back(*it);
  }
  presenters_ = std::move(arranged);
}

void StartViewManager::Show() {
  if (isShowing_) return;
  // A presenter may add or remove presenters from its Show; walk a snapshot.
  const auto snapshot = presenters_;
  for (const auto& presenter : snapshot) {
    // The snapshot may hold presenters that were removed during this walk, so membership is tested
    // again.
    if (!Contains(presenter.get()) || IsGivenUp(presenter.get())) continue;
    bool needs = false;
    try {
      needs = presenter->NeedsToShowView();
    } catch (const std::exception& e) {
      Platform::Log::Exception(kArea, presenter->ClassName() + ".NeedsToShowView failed: " + e.what());
      // A failure here skips the presenter for this walk only; it is asked again at the next Show,
      // unlike one whose Show throws.
      continue;
    }
    if (!needs) continue;
    // The slot is taken before Show is called, because the presenter may complete inside its own
    // Show. OnComplete then has to recognise it as the current one.
    currentPresenter_ = presenter.get();
    isShowing_ = true;
    std::weak_ptr<bool> alive = alive_;
    presenter->WaitComplete([this, alive](IStartViewPresenter* p) {
      if (auto a = alive.lock(); a && *a) OnComplete(p);
    });
    StartWatch(presenter.get());
    try {
      presenter->Show();
    } catch (const std::exception& e) {
      Platform::Log::Exception(kArea, presenter->ClassName() + ".Show failed: " + e.what() + "; the queue moves on");
      // If the presenter completed before it threw, OnComplete has already moved the queue on, and
      // the slot may belong to another presenter that must be left alone.
      if (currentPresenter_ == presenter.get()) {
        presenter->RemoveEventListeners();
        givenUp_.push_back(presenter.get());
        currentPresenter_ = nullptr;
        isShowing_ = false;
        StopWatch();
        continue;
      }
    }
    return;
  }
  // Reached only when the walk started no presenter.
  if (!destroyed_) QueueIdle.Invoke();
}

void StartViewManager::OnComplete(IStartViewPresenter* presenter) {
  if (presenter) presenter->RemoveEventListeners();
  // A completion of a presenter that is no longer the one shown (it was removed, or the guard gave
  // up on it) must not free the queue a second time.
  if (presenter != currentPresenter_) return;
  isShowing_ = false;
  currentPresenter_ = nullptr;
  StopWatch();
  // The walk begins at the front again, so a presenter that has come to need showing earlier in
  // the list goes before the later ones.
  Show();
}

void StartViewManager::LogLeftPresentersQueue() const {
  if (presenters_.empty()) return;
  std::string text = "These presenters are left in queue after scene end:\n";
  for (const auto& p : presenters_) text += p->ClassName() + "\n";
  Platform::Log::Error(kArea, text);
}

void StartViewManager::Destroy() {
  StopWatch();
  // The list is emptied before the presenters are destroyed, so one that looks at the queue from
  // its Destroy finds no entries.
  auto presenters = std::move(presenters_);
  presenters_.clear();
  givenUp_.clear();
  for (auto& p : presenters) p->Destroy();
  currentPresenter_ = nullptr;
  isShowing_ = false;
  destroyed_ = true;
}

bool StartViewManager::IsGivenUp(const IStartViewPresenter* presenter) const {
  return std::find(givenUp_.begin(), givenUp_.end(), presenter) != givenUp_.end();
}

bool StartViewManager::AnythingOnScreen() const {
  // A check that was set replaces the default tests entirely.
  if (busyCheck_) return busyCheck_();
  if (auto* dialogs = UiServices::dialogsManager.get()) {
    if (dialogs->IsAnyDialogUpOrWaiting()) return true;
  }
  if (auto* screens = UiServices::screenManager.get()) {
    if (screens->SceneSwitchInProcess()) return true;
  }
  return false;
}

void StartViewManager::StartWatch(IStartViewPresenter* presenter) {
  StopWatch();
  if (stallTimeoutSeconds_ <= 0 || !Platform::Engine::HasCurrent()) return;
  host_ = std::make_unique<Platform::RoutineHost>();
  watch_ = host_->Start(Watch(presenter), "StartViewManager.Watch");
}

void StartViewManager::StopWatch() {
  watch_.Stop();
  watch_ = {};
  host_.reset();
}

// Alternates between waiting for a quiet screen and timing the quiet. With a timeout of 30 s, a
// screen that is quiet from 100 s, busy from 110 s and quiet again from 140 s leads to giving up
// at 170 s, since each busy spell restarts the count.
Platform::Routine StartViewManager::Watch(IStartViewPresenter* presenter) {
  auto& engine = Platform::Engine::Current();
  // Conditions rather than a per-frame loop: a dialog waiting for the player does not keep a window
  // at rest turning to watch it.
  auto gone = [this, presenter] { return currentPresenter_ != presenter; };
  // Uses the presenter's pointer, so callers first make sure that it is still the current one; a
  // removed presenter may no longer exist.
  auto shown = [this, presenter] { return AnythingOnScreen() || presenter->ShowsBesideDialogs(); };
  auto quiet = [this, presenter, shown] { return currentPresenter_ != presenter || !shown(); };
  double idleSince = 0;
  // idleSince is captured by reference, so the condition sees the start time set just before each
  // wait. Unscaled time keeps the count running when game time is slowed or paused.
  auto busyOrOverdue = [this, presenter, shown, &engine, &idleSince] {
    return currentPresenter_ != presenter || shown() || engine.time().unscaledTime - idleSince >= stallTimeoutSeconds_;
  };
  for (;;) {
    co_await Platform::Until{quiet};
    if (gone()) co_return;
    idleSince = engine.time().unscaledTime;
    co_await Platform::Until{busyOrOverdue};
    if (gone()) co_return;
    if (shown()) continue;
    Platform::Log::Error(kArea, "presenter " + presenter->ClassName() + " showed nothing for " +
                                    std::to_string(static_cast<int>(stallTimeoutSeconds_)) +
                                    " s and never completed; the queue moves on without it");
    presenter->RemoveEventListeners();
    // Without this entry the Show below would pick the same presenter again, as it may still
    // report that it needs to show.
    givenUp_.push_back(presenter);
    isShowing_ = false;
    currentPresenter_ = nullptr;
    // The routine is ours; let the next presenter start its own watch after we return.
    watch_ = {};
    Show();
    co_return;
  }
}

}  // namespace Tillbrook::Game
