/*
 * Turns requests for the level-start dialog into queued actions and carries out what the dialog
 * asks for: starting a round, buying a booster, watching an ad, opening the market.
 * ShowLevelStartDialog may hold a request until ReleaseHeld, otherwise it queues a step around the
 * one mediator made in Init. GetDialogData settles the round starter and lets it create the round
 * record, which StartGame later needs back together with that starter. Init has to run before a
 * showing, and Inject resets the showing count and held request for a new map screen. The play
 * button's looks and a presenter that opens the dialog for timed boosters close the unit.
 */
#include "map/LevelStartManager.h"

#include <algorithm>

#include "ads/PlayForAdMediator.h"
#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ShowMarket.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/balance/strategies/HardLevelsModeManager.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/boosters/GameBoostersUtils.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "map/GUIBetManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/start/RadevoStartGameManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "LevelStartManager:";
// Names the origin both of the market opened when coins are short and of the pieces a purchase
// adds.
constexpr const char* kBoosterPurchaseDialog = "BoosterPurchaseDialog";

const ActionKind kShowLevelStartKind{.type = LevelStartManager::SHOW_LEVEL_START, .neverUndone = true};
// Objects of one unit are initialised in the order of their definition, so the kind has to stay
// above the registrar that is handed it.
const ActionKindRegistrar kRegisterShowLevelStartKind(kShowLevelStartKind);

// The queue's show step holds the dialog's one mediator through this: the step's end must not end
// the mediator, which serves every showing of the run.
class MediatorForOneShowing : public IBaseDialogMediator {
 public:
  explicit MediatorForOneShowing(std::shared_ptr<LevelStartDialogMediator> m) : m_(std::move(m)) {}
  void SetAutoShow(bool autoShow) override { m_->SetAutoShow(autoShow); }
  void ShowDialog() override { m_->ShowDialog(); }
  void ShowForcedDialog() override { m_->ShowForcedDialog(); }
  void ShowForcedDialog(std::function<void()> onComplete) override { m_->ShowForcedDialog(std::move(onComplete)); }
  BaseDialog* GetDialog() const override { return m_->GetDialog(); }
  void Destroy() override {}

 private:
  std::shared_ptr<LevelStartDialogMediator> m_;
};
}  // namespace

LevelStartManager::LevelStartManager() = default;
// The handler captures this, so it must be gone before the object is. Running after OnDestroy does
// no harm, because the first removal has set the handler id to 0.
LevelStartManager::~LevelStartManager() { UnsubscribeBoosterViews(); }

void LevelStartManager::SetServices(Services services) { services_ = std::move(services); }

// Runs straight through and returns an empty routine, so nothing here is spread over frames.
Platform::Routine LevelStartManager::Init() {
  // The hard levels are told apart (and kept out of the regular sequence) from the start.
  if (services_.hardLevels && services_.levelProgress)
    if (const auto progress = services_.levelProgress()) {
      auto config = services_.hardLevelsConfig ? services_.hardLevelsConfig() : nullptr;
      // Noted before the next line moves config away; afterwards the pointer could no longer be
      // tested. HardLevels() reads the flag to decide whether to ask for a configuration again.
      hardConfigLoaded_ = config != nullptr;
      services_.hardLevels->Init(std::move(config), progress.get());
    }
  style_ = LevelStartStyle::Dialog;
  mediator_ = std::make_shared<LevelStartDialogMediator>(this);
  // A factory handed in with the services is kept. One made here answers with default configs, so
  // GetDialogData still has something to pass on.
  if (!services_.configs) services_.configs = std::make_shared<LevelStartConfigFactory>();
  SubscribeBoosterViews();
  SetIsInitialized(true);
  return {};
}

void LevelStartManager::OnDestroy() {
  UnsubscribeBoosterViews();
  if (mediator_) mediator_->Destroy();
}

// Dropping the old handler first keeps it to one however often this runs: Init calls it, and
// BuyBooster calls it again after each purchase.
void LevelStartManager::SubscribeBoosterViews() {
  UnsubscribeBoosterViews();
  if (GameBoostersManager* boosters = services_.boosters.get())
    boostersViewHandler_ = boosters->BoostersInUseChangeEvent.Add([this] { UpdateBoostersView(); });
}

void LevelStartManager::UnsubscribeBoosterViews() {
  if (GameBoostersManager* boosters = services_.boosters.get(); boosters && boostersViewHandler_)
    boosters->BoostersInUseChangeEvent.Remove(boostersViewHandler_);
  // Cleared even when the booster manager is already gone, since 0 stands for "no handler".
  boostersViewHandler_ = 0;
}

GUIBetManager* LevelStartManager::GetGUIBetManager() const { return guiBetManager_.get(); }

// A null widget clears the handle, after which SetLockOfMapElement turns to the play buttons
// instead.
void LevelStartManager::SetGUIBetManager(GUIBetManager* widget) {
  guiBetManager_ = widget ? Platform::SceneObject::HandleOf(widget) : Platform::Handle<GUIBetManager>();
}

// CreateStartGameManager notes the level and kind it makes a starter for, and
// KeepStarterForNextLevel compares those notes. They are not updated here, so a starter that came
// from elsewhere would be judged by the notes of the last one created there.
void LevelStartManager::Inject(std::shared_ptr<RadevoStartGameManager> startGameManager) {
  startGameManager_ = std::move(startGameManager);
  // A new map screen: a showing left over from before the round (cleared with the old screen's
  // dialogs) no longer holds the play button back, and a tap held by the last one is gone with it.
  pendingShowings_ = 0;
  held_.reset();
}

// Does nothing while holdWhile_ still answers true or when no request waits, so it can be called
// repeatedly. The request is moved out and the slot emptied before showing, because
// ShowLevelStartDialog asks holdWhile_ again and may need the slot to hold it anew.
void LevelStartManager::ReleaseHeld() {
  if (!held_ || (holdWhile_ && holdWhile_())) return;
  HeldShowing held = std::move(*held_);
  held_.reset();
  ShowLevelStartDialog(std::move(held.onDisappear), held.from, false);
}

void LevelStartManager::InitPlayButton(RadevoLevelMapHUD* hud) {
  if (!hud) return;
  // Handles whose button no longer exists go first, so the list does not grow with each new map
  // screen.
  boundButtons_.erase(std::remove_if(boundButtons_.begin(), boundButtons_.end(), [](const auto& h) { return !h.get(); }),
                      boundButtons_.end());
  for (const auto& h : hud->playButtons) {
    Platform::Button* play = h.get();
    if (!play) continue;
    // A second call with the same HUD must not add a second click handler, or one tap would run
    // OpenFromMap twice.
    if (std::any_of(boundButtons_.begin(), boundButtons_.end(), [play](const auto& b) { return b.get() == play; })) continue;
    play->onClick.Add([this] { OpenFromMap(); });
    boundButtons_.push_back(h);
  }
  // The button's look for a hard next level.
  HardLevelsModeManager* hardLevels = HardLevels();
  const bool hard = hardLevels && hardLevels->IsStartPointMode(NextLevel());
  for (PlayButtonViewController* look : hud->gameObject().GetComponentsInChildren<PlayButtonViewController>(true)) {
    if (hard)
      look->SetHardLevelMode();
    else
      look->SetRegularLevelMode();
  }
}

// The result is read from DialogPending() after the request instead of being assumed, because
// ShowLevelStartDialog can give up when the queue or the mediator is missing.
bool LevelStartManager::OpenFromMap() {
  if (DialogPending()) return false;
  ShowLevelStartDialog(std::string("MapScreen"), false);
  return DialogPending();
}

// Null means that no level counts as hard: callers test for it before they ask IsStartPointMode
// and otherwise take the regular kind.
HardLevelsModeManager* LevelStartManager::HardLevels() {
  HardLevelsModeManager* hard = services_.hardLevels.get();
  if (!hard || !hard->HasConfig()) return nullptr;
  // Until the services have delivered a configuration, each call that gets here asks for it again;
  // once one is set, the flag ends the lookups.
  if (!hardConfigLoaded_ && services_.hardLevelsConfig)
    if (auto config = services_.hardLevelsConfig()) {
      hard->SetConfig(std::move(config));
      hardConfigLoaded_ = true;
    }
  return hard;
}

// Levels count from 1: with 11 completed the next is 12. Without a profile the answer is 1.
int32_t LevelStartManager::NextLevel() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->CompleteLevelsAmount() + 1 : 1;
}

// Only makes the starter and notes the level and kind it was made for; storing it in
// startGameManager_ is left to the caller. The result is null when the services have no maker.
std::shared_ptr<RadevoStartGameManager> LevelStartManager::CreateStartGameManager() {
  const int32_t next = NextLevel();
  HardLevelsModeManager* hardLevels = HardLevels();
  const bool hard = hardLevels && hardLevels->IsStartPointMode(next);
  starterLevel_ = next;
  starterHard_ = hard;
  return services_.makeStarter ? services_.makeStarter(hard) : nullptr;
}

void LevelStartManager::KeepStarterForNextLevel() {
  const int32_t next = NextLevel();
  HardLevelsModeManager* hardLevels = HardLevels();
  const bool hard = hardLevels && hardLevels->IsStartPointMode(next);
  // Both notes must still match. A regular starter chosen for level 12 stays while 12 is next and
  // regular; once 12 is completed, 13 differs from the note and a new starter is made, even if 13
  // is regular too. A missing starter is replaced in any case.
  if (startGameManager_ && next == starterLevel_ && hard == starterHard_) return;
  // The map chose its starter when it was built, for the level next then. Since then the next level
  // may have moved on or the hard levels' configuration may have loaded: a hard starter kept for a
  // regular level would replay a hard layout in its place and leave the regular sequence behind.
  if (startGameManager_)
    Platform::Log::Info(kArea, "the starter chosen for level " + std::to_string(starterLevel_) + " gives way to a " +
                                   (hard ? "hard" : "regular") + " one for level " + std::to_string(next));
  startGameManager_ = CreateStartGameManager();
}

std::shared_ptr<LevelStartDialogPresenter> LevelStartManager::CreateDialogPresenter() {
  return std::make_shared<LevelStartDialogPresenter>(this, services_.boosters.get(), services_.activeSceneName);
}

void LevelStartManager::ShowLevelStartDialog(const std::optional<std::string>& from, bool autoOpen) {
  ShowLevelStartDialog(
      [this] {
        if (GameBoostersManager* b = services_.boosters.get()) b->CleanEarlyRewardedBoosters();
      },
      from, autoOpen);
}

void LevelStartManager::ShowLevelStartDialog(std::function<void()> onDisappear, const std::optional<std::string>& from,
                                             bool autoOpen) {
  // The start of screen first: the request waits for it (once; a second tap adds nothing).
  if (!autoOpen && holdWhile_ && holdWhile_()) {
    // The first request wins: a later one is dropped together with its onDisappear, which then
    // never runs.
    if (!held_) {
      held_ = HeldShowing{std::move(onDisappear), from};
      Platform::Log::Info(kArea, "the level-start dialog waits for the map's start of screen");
    }
    // Leaves before the origin, the booster times or pendingShowings_ are touched; all of that
    // happens when ReleaseHeld repeats the request. Automatic openings skip this test and are
    // queued even while holdWhile_ answers true.
    return;
  }
  // 1.
  if (from) dialogOpenedFrom_ = *from;
  // 2. Timed boosters granted a moment ago start their time now.
  GameBoostersManager* boosters = services_.boosters.get();
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (boosters && profile && profile->GameBoostersData && !profile->GameBoostersData->AwaitingForStart.empty()) {
    auto& record = *profile->GameBoostersData;
    for (BoosterType booster : record.AwaitingForStart) {
      const int64_t now = TimeManager::NowInSeconds();
      for (auto& stock : record.BoosterProfiles) {
        // A period that has already run out is not revived.
        if (stock.BoosterType != booster || !(now < stock.InfiniteTimestamp)) continue;
        const int64_t elapsed = now - stock.ReachTimestamp;
        // Gives back the time lost between the grant and this showing. With ReachTimestamp 1000,
        // InfiniteTimestamp 1600 and now 1020, elapsed is 20 and the end moves to 1620, so the
        // full 600 seconds remain. If elapsed is above kAwaitingStartSeconds, the end stays at
        // 1600.
        if (elapsed <= kAwaitingStartSeconds) stock.InfiniteTimestamp += elapsed;
      }
    }
    // Emptied whether or not a period was extended; otherwise the next showing would extend the
    // same period a second time.
    record.AwaitingForStart.clear();
    record.Notify();
  }
  // 3.
  isDialogAutoOpened_ = autoOpen;
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  // Giving up has to come before pendingShowings_ is raised: without a queued step no disappear
  // callback would lower it again.
  if (!queue || !mediator_) {
    Platform::Log::Error(kArea, "no main action queue or no dialog mediator; the level-start dialog cannot be shown");
    return;
  }
  // 4.-5.
  ++pendingShowings_;
  ShowDialogAnimation::Data data;
  data.mediator = std::make_shared<MediatorForOneShowing>(mediator_);
  auto mediator = mediator_;
  data.onAppearCallback = [mediator] { mediator->TryShowFtue(); };
  data.onDisappearCallback = [this, onDisappear = std::move(onDisappear)] {
    // Inject may have set the count to 0 while an older showing had yet to end. Without the floor
    // its late callback would leave -1, and the next showing would raise that only to 0.
    pendingShowings_ = std::max(0, pendingShowings_ - 1);
    if (GameBoostersManager* b = services_.boosters.get()) b->CleanEarlyRewardedBoosters();
    if (onDisappear) onDisappear();
  };
  data.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), SHOW_LEVEL_START, Priority::MAJOR));
}

// A missing service leaves its field null, empty or 0, so readers of the record must test before
// use. Calling this has effects: it may replace the starter, and it has the starter create a round
// record.
LevelStartDialogData LevelStartManager::GetDialogData() {
  LevelStartDialogData d;
  d.config = services_.gladesConfig ? services_.gladesConfig() : nullptr;
  d.radevoLevelProgressManager = services_.levelProgress ? services_.levelProgress() : nullptr;
  d.betManager = services_.bet;
  // Must come before the round record is made, since the starter that stands after this call makes
  // it and levelPrice below reads its price from it.
  KeepStarterForNextLevel();
  d.gameSessionModel = startGameManager_ ? startGameManager_->CreateGameSessionModel() : nullptr;
  // A failure is only logged. The record still goes out, with a null round: levelPrice then gives
  // 0 and StartGame refuses it.
  if (!d.gameSessionModel && startGameManager_)
    Platform::Log::Error(kArea, "the next round could not be made: " + startGameManager_->LastError());
  d.playForAdMediator = services_.playForAd;
  d.levelStartConfig = services_.configs ? services_.configs->GetLevelStartConfig() : nullptr;
  d.LevelStartViewConfig = services_.configs ? services_.configs->GetLevelStartViewConfig() : nullptr;
  d.forcedMechanics = forcedMechanics_;
  d.dialogOpenedFrom = dialogOpenedFrom_;
  d.autoOpen = isDialogAutoOpened_;
  if (services_.eventBadges) d.eventBadges = services_.eventBadges();
  const auto profile = services_.profile ? services_.profile() : nullptr;
  d.completeLevels = profile ? profile->CompleteLevelsAmount() : 0;
  GameBoostersManager* boosters = services_.boosters.get();
  if (boosters) {
    d.gameBoosterViewDatas = boosters->GetBoosterViewData();
    // A handle is captured, not the plain pointer, so the function can outlive the booster manager
    // and then answers 0.
    Platform::Handle<GameBoostersManager> handle = services_.boosters;
    d.boosterUnlockLevel = [handle](BoosterType b) {
      GameBoostersManager* m = handle.get();
      return m ? m->GetLevelBoosterUnlocked(b) : 0;
    };
    // The booster to introduce: the first in stock the player has not yet started a round with.
    if (profile && profile->GameBoostersData) {
      const auto& record = *profile->GameBoostersData;
      const int64_t now = TimeManager::NowInSeconds();
      for (const auto& stock : record.BoosterProfiles) {
        // A running period counts as stock even with Amount 0. The first entry to pass all three
        // tests wins, so the order of BoosterProfiles decides between several new boosters.
        if (!(stock.Amount > 0 || now < stock.InfiniteTimestamp)) continue;
        if (std::find(record.LearnedBoosters.begin(), record.LearnedBoosters.end(), stock.BoosterType) !=
            record.LearnedBoosters.end())
          continue;
        if (boosters->GetBoosterGameStatus(stock.BoosterType) == BoosterGameStatus::Locked) continue;
        d.boosterHint = stock.BoosterType;
        break;
      }
    }
  }
  // The function shares ownership of this round's record, so the price stays readable as long as
  // the function is kept. It is 0 when the record, its level model or its prices are missing.
  auto model = d.gameSessionModel;
  d.levelPrice = [model] {
    return model && model->LevelModel && model->LevelModel->prices ? model->LevelModel->prices->PriceOfLevel() : 0;
  };
  // The source is captured, not the profile it returns now, so each call counts the free rounds
  // held at that moment.
  auto profileSource = services_.profile;
  d.freeLevels = [profileSource] {
    const auto p = profileSource ? profileSource() : nullptr;
    return p && p->FreeHelpers ? p->FreeHelpers->GetCountByType(RewardTypes::freeLevels) : 0;
  };
  return d;
}

// The coin test is made once, before the round starts, and its answer decides both the closing
// before StartGame and the reopening after it. Testing again afterwards could split that pair.
void LevelStartManager::StartGame(std::shared_ptr<GameSessionModel> gameSessionModel) {
  if (!startGameManager_ || !gameSessionModel) {
    Platform::Log::Error(kArea, "no game starter or no round record; the round does not start");
    return;
  }
  // A booster whose last piece went into the previous round leaves the selection now, not only at
  // the next tick of the clock: a round started within that second must not take it along.
  if (GameBoostersManager* boosters = services_.boosters.get()) boosters->RefreshBoostersInUse();
  // 1.
  const bool enough = startGameManager_->IsCoinsEnough(*gameSessionModel);
  // 2.
  if (!enough && IsLevelStartByDialog() && mediator_) mediator_->CloseDialog();
  // 3.
  if (BetManager* bet = services_.bet.get()) gameSessionModel->bet = bet->GetBet();
  // 4.
  const StartGameResult result = startGameManager_->StartGame(dialogOpenedFrom_, gameSessionModel);
  // The starter is called even when coins are short, so NotEnoughCoins is an expected answer and
  // is not logged as a failure.
  if (result != StartGameResult::Started && result != StartGameResult::NotEnoughCoins)
    Platform::Log::Warning(
        kArea, std::string("the round did not start (") + StartGameResultName(result) + "): " + startGameManager_->LastError());
  // 5. The dialog comes back behind the bank.
  if (!enough && IsLevelStartByDialog()) ShowLevelStartDialog(std::nullopt, true);
}

void LevelStartManager::BuyBooster(BoosterType booster) {
  GameBoostersManager* boosters = services_.boosters.get();
  AccountantManager* ledger = services_.ledger.get();
  CoinPricesRewardsManager* prices = services_.prices.get();
  if (!boosters || !ledger || !prices || booster == BoosterType::None) {
    Platform::Log::Error(kArea, "a booster cannot be bought now (no booster, ledger or price module)");
    return;
  }
  // 1.-2.
  const int32_t price = prices->GetBoosterPrice(booster);
  // The ledger is asked about the change itself, so a price of 300 is tested as -300. When it
  // refuses, nothing has been taken or granted, and this call does not resume after the market.
  if (!ledger->CheckChangeCoins(-price)) {
    ForceShowMarket(kBoosterPurchaseDialog);
    return;
  }
  const RewardTypes amountType = GameBoostersManager::GetRewardTypeByBoosterType(booster, false);
  {
    // The coins and the pieces are written as one: a process killed in between keeps both or neither.
    const auto profile = services_.profile ? services_.profile() : nullptr;
    // The hold lasts until the enclosing block ends, so the coin change and the grant must both
    // stay inside the block. Without a profile the purchase goes on with no hold.
    std::optional<DataItem::NotifyHold> hold;
    if (profile) hold.emplace(*profile);
    // 3.
    ledger->ChangeAmountCoins(-price, GameBoostersUtils::RewardTypeName(amountType), true);
    // 4.
    RewardData reward;
    reward.RewardType = amountType;
    reward.Count = boosters->GetPurchaseBoosterAmount();
    boosters->AddBoosterFromReward(reward, kBoosterPurchaseDialog, true);
  }
  // 5. The experience of the purchase joins with the player's status.
  // 6. One refresh of the booster views, from the mediator.
  UnsubscribeBoosterViews();
  // Selected before the popup closes, so that a refresh made by the closing already finds the
  // booster in use.
  boosters->ToggleBoosterUse(booster, true);
  if (mediator_) mediator_->ClosePurchaseDialog(booster);
  // Each path past the unsubscribing must reach this call, or later changes of the selection would
  // no longer refresh the dialog.
  SubscribeBoosterViews();
}

void LevelStartManager::WatchAd() {
  PlayForAdMediator* ad = services_.playForAd.get();
  if (!ad || !ad->IsAvailable()) return;
  // The callback is handed to the ad mediator itself; a shared pointer inside it could keep that
  // mediator alive through its own callback.
  auto weakAd = std::weak_ptr<PlayForAdMediator>(services_.playForAd);
  ad->TryWatch([this, weakAd] {
    // 1.
    if (mediator_) mediator_->CloseDialog();
    // 2.-3. The free round is granted when the player applies the reward dialog.
    const auto placement = weakAd.lock();
    Platform::Handle<AccountantManager> ledger = services_.ledger;
    auto rewards = placement ? placement->Rewards() : std::vector<RewardData>{};
    // The list comes from the placement and is empty if that is gone, whereas the callback adds a
    // fixed one free round. If the ledger no longer exists by then, nothing is added.
    auto reward = std::make_shared<RewardDialogMediator<>>(
        rewards, "SimpleRewardDialog", std::optional<std::string>(PlayForAdMediator::kRewardSource),
        [ledger](RewardDialog*, const std::optional<std::string>&) {
          if (AccountantManager* l = ledger.get())
            l->ChangeFreeHelper(RewardTypes::freeLevels, 1, PlayForAdMediator::kRewardSource);
        });
    reward->SetCustomHeaders(std::string("A free round"), std::string("for watching the ad"));
    // Added before the level-start request below and with the same MAJOR priority; swapping the
    // two would ask for the level-start dialog ahead of the reward.
    if (ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr) {
      ShowDialogAnimation::Data data;
      data.mediator = reward;
      data.debugFrom = ClassName();
      queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::SHOW_DIALOG, Priority::MAJOR));
    }
    // 4.
    ShowLevelStartDialog(std::nullopt, true);
  });
}

void LevelStartManager::QueueMarket(bool autoShow, const std::string& from, bool forced) {
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  if (!queue) {
    Platform::Log::Error(kArea, "no main action queue; the market cannot be shown");
    return;
  }
  ShowMarket::Data data;
  data.autoShow = autoShow;
  data.from = from;
  data.forced = forced;
  // A forced market goes over the dialog on screen: it must not wait behind the dialog's step.
  queue->AddAction(
      std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, forced ? Priority::MINOR : Priority::MAJOR));
}

void LevelStartManager::ShowMarket(bool needToShowLevelStartDialog) {
  if (mediator_) mediator_->CloseDialog();
  QueueMarket(false, DialogAnalyticsName, false);
  // Queued last, to follow the market. Passing no origin keeps the one noted earlier in
  // dialogOpenedFrom_, and autoOpen lets the request past holdWhile_.
  if (needToShowLevelStartDialog) ShowLevelStartDialog(std::nullopt, true);
}

// Unlike ShowMarket, this neither closes the level-start dialog nor queues it again, so a booster
// purchase short of coins leaves it in place.
void LevelStartManager::ForceShowMarket(const std::string& from) { QueueMarket(true, from, true); }

// The selection can change while no dialog exists; the refresh is then skipped, as the next
// showing fetches its booster data anew.
void LevelStartManager::UpdateBoostersView() {
  if (!mediator_) return;
  if (ILevelStartDialog* dialog = mediator_->GetLevelStartDialog()) dialog->UpdateBoostersView();
}

// A bet widget, when one is set, takes the lock in place of the play buttons, which are then left
// as they are.
void LevelStartManager::SetLockOfMapElement(bool isLocked) {
  if (GUIBetManager* widget = guiBetManager_.get()) {
    if (isLocked)
      widget->LockButtons();
    else
      widget->UnlockButtons();
    return;
  }
  for (const auto& h : playButtons_)
    if (Platform::Button* b = h.get()) b->SetInteractable(!isLocked);
}

// Drops the learned marks of both lessons, so that they count as not yet given. Without a profile
// or a learning record nothing happens.
void LevelStartManager::ResetFtue() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !profile->learningProgressData) return;
  profile->learningProgressData->Drop(Knowledge::LEVEL_START_BET_FTUE);
  profile->learningProgressData->Drop(Knowledge::LEVEL_START_PLAY_BUTTON_FTUE);
  profile->NotifyAboutUpdating();
}

// Replaces the earlier choice: (NONE, NONE) leaves the list empty, and NONE with one real value
// leaves a list of one. A dialog already built keeps its copy; the change reaches the next
// GetDialogData.
void LevelStartManager::SetForcedMechanics(Mechanics a, Mechanics b) {
  forcedMechanics_.clear();
  if (a != Mechanics::NONE) forcedMechanics_.push_back(a);
  if (b != Mechanics::NONE) forcedMechanics_.push_back(b);
}

// ---- the play button's looks ----

void PlayButtonViewController::SetFull() {
  isShort_ = false;
  if (auto* o = full_.get()) o->SetActive(true);
  if (auto* o = short_.get()) o->SetActive(false);
  SetWidth(fullWidth_);
}

void PlayButtonViewController::SetShort() {
  isShort_ = true;
  if (auto* o = full_.get()) o->SetActive(false);
  if (auto* o = short_.get()) o->SetActive(true);
  SetWidth(shortWidth_);
}

// A width of 0 or less counts as not set and leaves the button as it is. The current size is read
// first so that the height is carried over.
void PlayButtonViewController::SetWidth(float width) {
  Platform::RectTransform* rect = rect_.get();
  if (!rect || width <= 0) return;
  Platform::Vector2 size = rect->sizeDelta();
  size.x = width;
  rect->SetSizeDelta(size);
}

// Touches neither isShort_ nor the width, so the hard look combines with the full and the short
// form alike.
void PlayButtonViewController::SetHardLevelMode() {
  hard_ = true;
  for (const auto& h : hardLevelAssets_)
    if (auto* o = h.get()) o->SetActive(true);
}

void PlayButtonViewController::SetRegularLevelMode() {
  hard_ = false;
  for (const auto& h : hardLevelAssets_)
    if (auto* o = h.get()) o->SetActive(false);
}

// ---- the presenter ----

LevelStartDialogPresenter::LevelStartDialogPresenter(LevelStartManager* manager, GameBoostersManager* boosters,
                                                     std::function<std::string()> activeScene)
    : manager_(manager), activeScene_(std::move(activeScene)) {
  if (!boosters) return;
  boosters_ = Platform::SceneObject::HandleOf(boosters);
  // Two sources are needed: the early list covers grants made before this presenter existed, the
  // subscription those made later. Only a period still running asks for the dialog: with now at
  // 1000, an end at 1001 does and an end at 1000 does not.
  const int64_t now = TimeManager::NowInSeconds();
  for (const auto& added : boosters->GetEarlyRewardedBoosters())
    if (now < added.InfiniteTimestamp) needToShow_ = true;
  added_ = boosters->OnBoosterAdded.Add([this](const GameBoosterProfile& added) {
    if (TimeManager::NowInSeconds() < added.InfiniteTimestamp) needToShow_ = true;
  });
}

LevelStartDialogPresenter::~LevelStartDialogPresenter() { Destroy(); }

// The early list is emptied before the request, so a presenter made later does not find the same
// grants and ask for the dialog again. Complete() follows as soon as the request is made, without
// waiting for the dialog to close.
void LevelStartDialogPresenter::Show() {
  needToShow_ = false;
  if (GameBoostersManager* b = boosters_.get()) b->CleanEarlyRewardedBoosters();
  if (manager_) manager_->ShowLevelStartDialog(activeScene_ ? activeScene_() : std::string(), true);
  Complete();
}

// The handler captures this and must be removed before the presenter dies. Setting the id to 0
// lets the destructor call this again after an explicit Destroy.
void LevelStartDialogPresenter::Destroy() {
  if (GameBoostersManager* b = boosters_.get(); b && added_) b->OnBoosterAdded.Remove(added_);
  added_ = 0;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ShowLevelStartKind)
