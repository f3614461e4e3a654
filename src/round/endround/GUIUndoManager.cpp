/*
 * Turns taps on the undo button into undo steps and tells the view when the button may be seen.
 * InjectInto subscribes to newly added card actions and to undo events, and both lead to
 * RefreshVisibility, which reports changes only. A tap enters through OnClick, which may pass it
 * to the wait-behind hook; otherwise ClickAt checks the time guard and the price, then runs the
 * undo between two analytics calls. Until InjectInto has run, and after Destroy, taps return
 * false.
 */
#include "round/endround/GUIUndoManager.h"

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/endround/UndoManager.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

GUIUndoManager::GUIUndoManager() = default;
GUIUndoManager::~GUIUndoManager() { GUIUndoManager::Destroy(); }

void GUIUndoManager::InjectInto(std::shared_ptr<UndoManager> undoManager, std::shared_ptr<CoinsManager> coinsManager,
                                ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                                std::shared_ptr<RadevoStreakManager> streakManager, std::shared_ptr<UserProfileData> profile,
                                std::shared_ptr<GameSessionModel> round, SecondsClock clock) {
  // A second injection first drops the old subscriptions; otherwise the earlier listener would
  // stay registered while its id was overwritten, and could no longer be removed.
  if (isInited_) Destroy();
  undoManager_ = std::move(undoManager);
  coinsManager_ = std::move(coinsManager);
  actionManager_ = actionManager;
  cardStorage_ = std::move(cardStorage);
  profile_ = std::move(profile);
  round_ = std::move(round);
  clock_ = clock ? std::move(clock) : SecondsClock(MonotonicSeconds);
  // Reads the members, not the parameters, because the parameters have already been moved from and
  // are empty here.
  analyticHandler_ = std::make_unique<UndoAnalyticHandler>(coinsManager_ ? coinsManager_->counterOfUndoAction.get() : nullptr,
                                                           profile_, undoManager_, std::move(streakManager));
  if (actionManager_)
    listener_ =
        actionManager_->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
  if (undoManager_) undoManager_->OnUndoAction.Add(this, &GUIUndoManager::OnAddedAction);
  isInited_ = true;
}

void GUIUndoManager::RefreshVisibility() {
  const bool show = cardStorage_ && undoManager_ && cardStorage_->HasAnyCards(TypesOfCardPlaces::FIELD) &&
                    undoManager_->rules().HasAction() && undoManager_->rules().HasCardActionAvailableForUndo();
  if (show == visible_) return;
  visible_ = show;
  OnVisibilityChanged.Invoke(show);
}

void GUIUndoManager::OnAddedAction(const BaseAction::ActionPtr&) { RefreshVisibility(); }

bool GUIUndoManager::OnClick() {
  if (!isInited_ || !undoManager_) return false;
  const double tappedAt = clock_();
  // The hook gets the time of the tap, not of the later undo. If it returns true it has taken the
  // tap over, and nothing has been charged against the guard yet.
  if (waitBehind_ && waitBehind_(tappedAt)) return false;
  return ClickAt(tappedAt);
}

bool GUIUndoManager::ClickAt(double tappedAt) {
  if (!isInited_ || !undoManager_) return false;
  const double now = tappedAt;
  const bool affordable = !coinsManager_ || coinsManager_->CheckUndoAffordable();
  // Only accepted taps move the guard. After one at 10.00 s, a tap at 10.05 s is dropped and one
  // at 10.20 s passes; a tap refused for its price leaves the guard as it was. touched_ lets the
  // first tap through even when the clock starts near zero.
  if (touched_ && now - lastTimeOfTouching_ < kTimeout) return false;
  // The round's record while it is played (the finished record is not the tap's).
  const auto round = round_ && round_->Id && !round_->Id->empty() ? round_ : nullptr;
  if (!affordable) {
    if (analyticHandler_) analyticHandler_->UndoFailed(round.get());
    AccountantManager* ledger = coinsManager_ ? coinsManager_->accountantManager() : nullptr;
    if (round && ledger) ledger->TrackDeficit("UndoClick", round->globalLevelId);
    if (coinsManager_) coinsManager_->ShowInfoWindow();
    return false;
  }
  touched_ = true;
  lastTimeOfTouching_ = now;
  if (analyticHandler_) analyticHandler_->OnUndoStart(round.get());
  undoManager_->DetectUndoCardActions();
  if (analyticHandler_) analyticHandler_->OnUndoComplete();
  DialogSounds::Play(SoundKey::CardUndo);
  if (round) round->OnUseHelper("UNDO");
  // A step that only dropped actions raised no undo event.
  RefreshVisibility();
  return true;
}

void GUIUndoManager::Destroy() {
  // Unsubscribing comes before the pointers are released, since both callbacks lead back to this
  // object. Repeated calls do no harm: the id is zeroed and the pointers are null by then.
  if (actionManager_ && listener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), listener_);
  listener_ = 0;
  if (undoManager_) undoManager_->OnUndoAction.Remove(this, &GUIUndoManager::OnAddedAction);
  if (analyticHandler_) analyticHandler_->Destroy();
  analyticHandler_.reset();
  undoManager_.reset();
  coinsManager_.reset();
  cardStorage_.reset();
  actionManager_ = nullptr;
  isInited_ = false;
}

}  // namespace Tillbrook::Game
