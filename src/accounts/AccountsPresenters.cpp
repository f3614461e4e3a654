/*
 * Drives two start-of-screen offers, each of which ends by reporting itself to the callback given
 * to WaitComplete. Show hands the work to the accounts module and completes when the module's
 * continuation runs, or at once without a module. That continuation captures `this`, so it first
 * tests the `alive` token, which expires with the presenter.
 */
#include "accounts/AccountsPresenters.h"

#include "accounts/SyncUserProgressManager.h"

namespace Tillbrook::Game {

SyncProgressPresenter::SyncProgressPresenter(SyncUserProgressManager* accounts)
    : accounts_(Platform::SceneObject::HandleOf(accounts)) {}

bool SyncProgressPresenter::NeedsToShowView() { return accounts_ && accounts_->HasDifferentUserProgress(); }

void SyncProgressPresenter::Show() {
  wasShown_ = true;
  std::weak_ptr<bool> alive = alive_;
  if (!accounts_) return Complete();
  accounts_->SyncProgress([this, alive] {
    if (!alive.expired()) Complete();
  });
}

void SyncProgressPresenter::Complete() {
  // Taken out before the call: a second Complete reports nothing, and the callback may set a new
  // one or destroy the presenter.
  auto callback = std::move(callToComplete_);
  callToComplete_ = nullptr;
  if (callback) callback(this);
}

LoginFBPresenter::LoginFBPresenter(SyncUserProgressManager* accounts, Facts facts)
    : accounts_(Platform::SceneObject::HandleOf(accounts)), facts_(std::move(facts)) {}

bool LoginFBPresenter::NeedsToShowView() {
  if (!accounts_ || accounts_->IsLoggedIn() || wasShown_) return false;
  if (!facts_.currentGladeId || facts_.currentGladeId() < 3) return false;
  if (!facts_.wasSuggested || facts_.wasSuggested()) return false;
  return facts_.knowsTheBet && facts_.knowsTheBet();
}

void LoginFBPresenter::Show() {
  wasShown_ = true;
  // Marked before the login starts, so the offer is spent whatever its outcome.
  if (facts_.markSuggested) facts_.markSuggested();
  std::weak_ptr<bool> alive = alive_;
  if (!accounts_) return Complete();
  accounts_->FBLogin([this, alive] {
    if (!alive.expired()) Complete();
  });
}

void LoginFBPresenter::Complete() {
  auto callback = std::move(callToComplete_);
  callToComplete_ = nullptr;
  if (callback) callback(this);
}

}  // namespace Tillbrook::Game
