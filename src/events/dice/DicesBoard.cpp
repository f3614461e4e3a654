/*
 * Runs the dice board's turn: the bet, the paid throw, the pointer's walk, the cell's reward and
 * the return of the controls. DiceThrow settles the whole outcome on the record first, and the
 * queued actions then only show it. Rewards wait on the record as pending until a reward manager
 * grants them, so Show can pick up a turn that was cut short. The field manager owns the services
 * that both reward managers refer to, and delayed callbacks check its alive flag before touching
 * it.
 */
#include "events/dice/DicesBoard.h"

#ifdef TILLBROOK_DEV_TOOLS
#include "events/dice/DicesAdminModule.h"
#endif

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "events/dice/DicesActionTypes.h"
#include "events/dice/DicesRewardDialogs.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Random.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kJackpotDialog = "DicesJackpotRewardDialog";

// Holds the profile's writes for a scope.
class WriteHold {
 public:
  // Keeps a reference only, so the services must outlive the hold.
  explicit WriteHold(const DicesBoardServices& s) : s_(s) {
    if (s_.holdWrites) s_.holdWrites();
  }
  // Releasing in the destructor covers early returns and exceptions too. Copying is barred because
  // each copy would release once more.
  ~WriteHold() {
    if (s_.releaseWrites) s_.releaseWrites();
  }
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;

 private:
  const DicesBoardServices& s_;
};

// A cell index without rewards also counts as pending, so that TryShowCellRewards gets to clear
// that mark.
bool HasPendingCellReward(const DicesUserData& record) {
  return record.pendingCellReward.cellIndex > 0 || !record.pendingCellReward.rewards.empty();
}

void ReportTickets(const DicesBoardServices& s, int32_t count) {
  if (!s.send) return;
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", count}};
  // The place is sent only when it is known and above zero.
  const int32_t place = s.userPlace ? s.userPlace() : 0;
  if (place > 0) numbers.emplace_back("place", place);
  s.send("getTournamentCurrency", {{"type", "Dices"}}, numbers);
}

void PostCollectedTickets(const DicesBoardServices& s, const std::vector<RewardData>& rewards) {
  ActionManager* queue = s.actions ? s.actions() : nullptr;
  if (!queue) return;
  for (const RewardData& r : rewards)
    if (r.RewardType == RewardTypes::tournamentCurrency && r.Count > 0) {
      // At most one event goes out for each grant.
      queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectEventCurrencyDices,
                                                         GameEventActionPayload{.filter = {}, .amount = r.Count}));
      return;
    }
}
}  // namespace

// Spending lowers the balance but not the running total: from a balance of 10 and a total of 40,
// -5 leaves 5 and 40, and +5 then gives 10 and 45.
void ChangeDicesTickets(DicesUserData& record, int32_t value) {
  record.currentCollectedCurrency += value;
  if (value > 0) record.totalCollectedCurrency += value;
}

// ---- cell rewards ----

DicesCellRewardManager::DicesCellRewardManager(DicesBoardServices& services)
    : BaseRewardManager(services.rewards), s_(services) {}

// Has to come before Grant, since the type also decides the source name under which the rewards
// are logged.
void DicesCellRewardManager::SetRewards(std::vector<RewardData> rewards, DiceCellRewardType type) {
  rewards_ = std::move(rewards);
  type_ = type;
}

std::string DicesCellRewardManager::GetLogEventByReward() const {
  return type_ == DiceCellRewardType::Jackpot ? "DicesJackpot" : "DicesCellReward";
}

void DicesCellRewardManager::Grant(const IRewardDropContainer* container) {
  // Held for the whole ApplyRewards call, so that the rewards and the clearing of the pending mark
  // are not written apart.
  WriteHold hold(s_);
  ApplyRewards(container, GetLogEventByReward());
}

void DicesCellRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                          const std::string& source) {
  // Tickets and points belong to the tournament, so they go through the board's services; other
  // kinds are left to the base class.
  if (reward.RewardType == RewardTypes::tournamentCurrency) {
    if (s_.changeCurrency) s_.changeCurrency(reward.Count);
    ReportTickets(s_, reward.Count);
    return;
  }
  if (reward.RewardType == RewardTypes::tournamentPoints) {
    if (s_.addPoints) s_.addPoints(reward.Count);
    return;
  }
  BaseRewardManager::HandleReward(reward, container, source);
}

void DicesCellRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  PostCollectedTickets(s_, rewards);
  if (DicesUserData* record = s_.record ? s_.record() : nullptr) {
    // This reset is what keeps a reward from being granted twice: the queued callbacks and Show
    // look at the record's pending reward first.
    record->pendingCellReward = DiceCellReward{};
    record->Notify();
  }
}

// ---- round rewards ----

DicesRoundRewardManager::DicesRoundRewardManager(DicesBoardServices& services)
    : BaseRewardManager(services.rewards), s_(services) {}

void DicesRoundRewardManager::Grant() {
  WriteHold hold(s_);
  ApplyRewards(nullptr, std::string("DicesRoundReward"));
}

void DicesRoundRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                           const std::string& source) {
  // Only tickets are special here; unlike in cell rewards, tournament points go on to the base
  // class.
  if (reward.RewardType == RewardTypes::tournamentCurrency) {
    if (s_.changeCurrency) s_.changeCurrency(reward.Count);
    ReportTickets(s_, reward.Count);
    return;
  }
  BaseRewardManager::HandleReward(reward, container, source);
}

void DicesRoundRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  PostCollectedTickets(s_, rewards);
  if (DicesUserData* record = s_.record ? s_.record() : nullptr) {
    // Emptying the list marks the round as paid, and TryShowRoundRewards does nothing while it is
    // empty.
    record->pendingRoundRewards.clear();
    record->Notify();
  }
}

// ---- the turn ----

DicesFieldManager::DicesFieldManager(DicesBoardServices services, std::shared_ptr<const DicesConfig> config, ViewHooks views)
    : s_(std::move(services)),
      config_(config ? std::move(config) : std::make_shared<DicesConfig>()),
      views_(std::move(views)),
      cellRewards_(s_),
      roundRewards_(s_) {}

DicesFieldManager::~DicesFieldManager() { *alive_ = false; }

int32_t DicesFieldManager::Balance() const {
  const DicesUserData* record = s_.record ? s_.record() : nullptr;
  return record ? record->currentCollectedCurrency : 0;
}

// Without a queue the action is dropped, which loses only what would be shown; steps the turn
// depends on go through After instead.
void DicesFieldManager::Queue(std::shared_ptr<BaseAction> action) {
  if (ActionManager* queue = s_.actions ? s_.actions() : nullptr) queue->AddAction(std::move(action));
}

// Without a queue the delay is skipped and the callback runs before After returns, so callers must
// not count on it running later.
void DicesFieldManager::After(float delay, std::function<void()> callback) {
  TimeIntervalCallbackAnimation::Data data;
  data.delay = delay;
  data.callback = [alive = std::weak_ptr<bool>(alive_), callback = std::move(callback)] {
    // Both tests are needed: the lock fails once the manager is destroyed, while the flag turns
    // false at Destroy, when the object may still exist.
    const auto live = alive.lock();
    if (live && *live) callback();
  };
  ActionManager* queue = s_.actions ? s_.actions() : nullptr;
  if (!queue) {
    data.callback();
    return;
  }
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

void DicesFieldManager::AfterWalk(float delay, std::function<void()> callback) {
  ActionManager* queue = s_.actions ? s_.actions() : nullptr;
  if (!views_.fieldQueue || !queue) {
    After(delay, std::move(callback));
    return;
  }
  TimeIntervalCallbackAnimation::Data data;
  data.delay = delay;
  data.callback = [alive = std::weak_ptr<bool>(alive_), callback = std::move(callback)] {
    const auto live = alive.lock();
    if (live && *live) callback();
  };
  // Uses the same action class and MAJOR priority as the pointer steps queued before it, instead
  // of the FXAction that After uses.
  queue->AddAction(
      std::make_shared<DicesFieldAction>(FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR, std::any(std::move(data))));
}

void DicesFieldManager::Show() {
  betCurrencyValue_ = config_->RollDicePrice;
  betList_ = config_->BetsInUse();
  // An index, not a bet: the last position in betList_, or -1 when the list is empty.
  maxBet_ = static_cast<int32_t>(betList_.size()) - 1;
  currentBet_ = 1;
  currentBetIndex_ = 0;
  // Only makes sure that an entry exists; a count from an earlier visit is kept. DiceThrow does
  // the counting.
  if (s_.session && s_.eventId) s_.session->screenEnters.try_emplace(s_.eventId(), 0);
  betWasRestricted_ = false;
  // Must come before TryTeachTheThrow, which may lock the controls again for its tip.
  UnlockButtons();
  CheckCurrency();
  DicesUserData* record = s_.record ? s_.record() : nullptr;
  currentCellIndex_ = record && record->currentCellIndex >= 1 ? record->currentCellIndex : 1;
  UpdateBetView();
  if (!record) return;
  TryTeachTheThrow();
  // Left over from a turn that ended before its reward was granted. The record already holds the
  // final cell, so the reward is shown there without a walk.
  if (HasPendingCellReward(*record))
    TryShowCellRewards(currentCellIndex_, [this] {
      const DicesUserData* r = s_.record ? s_.record() : nullptr;
      if (r && (r->lastShownLBPlace != r->leaderboardPlace || r->lastShownLBPoints != r->currentCollectedPoints))
        Queue(std::make_shared<FXAction>(std::any(), DicesActionTypes::SHOW_LEADERBOARD_UPDATE, Priority::MINOR));
    });
  TryShowRoundRewards();
}

void DicesFieldManager::UpdateBetView() {
  if (views_.updateBet) views_.updateBet(currentBet_, BetCurrencyValue());
}

void DicesFieldManager::LockButtons() {
  // The lock is kept here and not just in the view, so a throw or a bet change is refused even
  // when no view is attached.
  locked_ = true;
  if (views_.lockButtons) views_.lockButtons(true);
}

void DicesFieldManager::UnlockButtons() {
  locked_ = false;
  if (views_.lockButtons) views_.lockButtons(false);
}

bool DicesFieldManager::CanThrow() const {
  const DicesUserData* record = s_.record ? s_.record() : nullptr;
  // A waiting participation reward keeps the throw available below the price, unless the record is
  // marked as stopped.
  return Balance() >= BetCurrencyValue() || (record && record->pendingParticipationReward && !record->wasStopped);
}

void DicesFieldManager::CheckCurrency() {
  if (views_.showThrow) views_.showThrow(CanThrow());
}

void DicesFieldManager::TryTeachTheThrow() {
  // The tip points at the throw button, so it is left for a later visit when no throw is possible.
  if (!views_.teach || !s_.isLearned || s_.isLearned(Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON) || !CanThrow()) return;
  LockButtons();
  // The controls come back once the tip is there, or once its step is over without it (no
  // template, the screen gone): a tip never holds them for good.
  auto unlock = [this, alive = std::weak_ptr<bool>(alive_)] {
    const auto live = alive.lock();
    if (live && *live && locked_) UnlockButtons();
  };
  views_.teach({Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON}, 1.5f, unlock, unlock);
}

void DicesFieldManager::TryTeachTheLeaderboardAndTheBet() {
  if (!views_.teach || !s_.isLearned || s_.isLearned(Knowledge::DICES_SPOTLIGHT_ON_LEADERBOARD) ||
      s_.isLearned(Knowledge::DICES_SPOTLIGHT_ON_REWARD_SCALE))
    return;
  views_.teach({Knowledge::DICES_SPOTLIGHT_ON_LEADERBOARD, Knowledge::DICES_SPOTLIGHT_ON_BET_BUTTON}, 0, nullptr, nullptr);
}

void DicesFieldManager::OnBetButtonClick() {
  if (locked_) return;
  // Bets go round: past the last one the choice returns to minBet_.
  const int32_t nextIndex = currentBetIndex_ >= maxBet_ ? minBet_ : currentBetIndex_ + 1;
  int32_t nextBet = nextIndex >= 0 && nextIndex < static_cast<int32_t>(betList_.size()) ? betList_[nextIndex] : 1;
  int32_t index = nextIndex;
  // With bets 1, 2, 3, a price of 10 and 25 tickets, going from 1 to 2 costs 20 and is accepted;
  // the next press would need 30, so the choice falls back to the first bet.
  if (Balance() < nextBet * betCurrencyValue_) {
    nextBet = betList_.empty() ? 1 : betList_.front();
    index = 0;
  }
  const bool changed = nextBet != currentBet_;
  currentBet_ = nextBet;
  currentBetIndex_ = index;
  UpdateBetView();
  if (changed)
    Queue(std::make_shared<OverlayAction>(std::any(currentBet_), DicesActionTypes::DICES_BETS_HINT_POPUP, Priority::MINOR));
  // After a turn has lowered the bet for lack of tickets, the first press that still cannot change
  // it reports the shortage. The flag is cleared by each press, so later ones stay quiet.
  if (!changed && betWasRestricted_) NotEnoughTickets();
  betWasRestricted_ = false;
}

void DicesFieldManager::NotEnoughTickets() {
  // True once per session; without a session object each shortage counts as the first.
  const bool first = s_.session ? !s_.session->showSaleForFirstRestrictedSpin : true;
  if (s_.session) s_.session->showSaleForFirstRestrictedSpin = true;
  if (s_.notEnoughTickets) s_.notEnoughTickets(first);
  // DiceThrow locks the controls before it finds the tickets short, so they have to be given back
  // here.
  UnlockButtons();
}

// Works for totals from 2 to 12. For 9 the first die is kept within 3 to 6, which leaves 6 to 3
// for the second; for 12 the clamp gives 6 and 6, for 2 it gives 1 and 1.
std::pair<int32_t, int32_t> DicesFieldManager::SplitDice(int32_t total, Platform::RandomGenerator& random) {
  const int32_t first = std::clamp(random.Range(total - 6, total - 1), DicesConfig::DICE_MIN_VALUE, DicesConfig::DICE_MAX_VALUE);
  return {first, total - first};
}

bool DicesFieldManager::DiceThrow() {
  if (locked_ || (s_.dialogOnScreen && s_.dialogOnScreen())) return false;
  DicesUserData* record = s_.record ? s_.record() : nullptr;
  if (!record) return false;
  // A visit is counted at its first throw, not when the board opens, and further throws do not
  // count it again.
  if (!isEntersTracked_ && s_.session && s_.eventId) {
    isEntersTracked_ = true;
    ++s_.session->screenEnters[s_.eventId()];
  }
  LockButtons();
  // Taken before the payment, because the event sent later reports the balance the player had when
  // throwing.
  const int32_t before = record->currentCollectedCurrency;
  const int32_t price = BetCurrencyValue();
  const int32_t place = s_.userPlace ? s_.userPlace() : 0;
  if (before < price) {
    if (s_.send) s_.send("noCurrencyToSpinEvent", {}, {{"place", place}, {"price", price}, {"availableAmountCurrency", before}});
    NotEnoughTickets();
    return false;
  }
  {
    // The payment, the move, its points and its pending reward: one write.
    WriteHold hold(s_);
    if (s_.changeCurrency)
      s_.changeCurrency(-price);
    else
      ChangeDicesTickets(*record, -price);
    ++spinNumbers_;
    int32_t total = 0;
    // The first throw has a fixed total and marks the tutorial as learned at once, so the next one
    // is drawn.
    if (s_.isLearned && s_.isLearned(Knowledge::DICES_TUTORIAL_REWARD)) {
#ifdef TILLBROOK_DEV_TOOLS
      // Read only after the tutorial throw, which therefore leaves a chosen test total in place.
      total = AdminPanelDices::TakeTestRollResult();
      if (total == 0)
#endif
        total = config_->GetDiceRollResult(record->currentCellIndex >= 1 ? record->currentCellIndex : 1, s_.random);
    } else {
      total = config_->TutorialRollResult;
      if (s_.learn) s_.learn(Knowledge::DICES_TUTORIAL_REWARD);
    }
    // Sets diceRollResultValue_ and collectedPoints_, which the dice, the event and the walk below
    // rely on. It stays inside the hold and before Notify, so that the record is complete when it
    // is announced.
    ProcessParamsAfterDiceThrow(total);
    ++record->throwAmount;
    record->Notify();
  }
  Queue(std::make_shared<FXAction>(std::any(), DicesActionTypes::COUNT_TOURNAMENT_CURRENCY, Priority::MINOR));
  lastDice_ = SplitDice(diceRollResultValue_, s_.random ? *s_.random : Platform::Random::Global());
  if (views_.playThrow) views_.playThrow(lastDice_.first, lastDice_.second);
  if (s_.send) {
    std::vector<std::pair<std::string, int64_t>> numbers;
    if (place > 0) numbers.emplace_back("place", place);
    numbers.emplace_back("pointsForThrow", collectedPoints_);
    numbers.emplace_back("price", price);
    numbers.emplace_back("availableAmountCurrency", before);
    std::vector<std::pair<std::string, int64_t>> byType;
    for (const RewardData& r : record->pendingCellReward.rewards) {
      const std::string name(RewardTypeName(r.RewardType));
      auto same = std::find_if(byType.begin(), byType.end(), [&](const auto& e) { return e.first == name; });
      if (same != byType.end())
        same->second = r.Count;
      else
        byType.emplace_back(name, r.Count);
    }
    numbers.insert(numbers.end(), byType.begin(), byType.end());
    s_.send("throw", {}, numbers);
  }
  if (s_.experience) s_.experience(currentBet_);
  // The pointer's walk, then the end of the move.
  const int32_t steps = diceRollResultValue_;
  // The record is already at the final cell; currentCellIndex_ still stands at the old one and
  // follows step by step. With a total of 7, a bet of 2 and 5 points per step, each step shows 10,
  // and together they make the 70 already added.
  for (int32_t i = 0; i < steps; ++i) {
    currentCellIndex_ = DicesConfig::GetCellIndexAfterSteps(currentCellIndex_, 1);
    Queue(std::make_shared<DicesFieldAction>(DicesActionTypes::DICES_POINTER_STEP, Priority::MAJOR,
                                             std::any(DicesStepData{.cellIndex = currentCellIndex_})));
    Queue(std::make_shared<DicesFieldAction>(
        DicesActionTypes::DICES_STEP_REWARD, Priority::MINOR,
        std::any(DicesStepData{.cellIndex = currentCellIndex_, .points = currentBet_ * config_->PointsPerStep()})));
  }
  AfterWalk(0.5f, [this] { OnDiceFieldAnimationComplete(); });
  return true;
}

void DicesFieldManager::ProcessParamsAfterDiceThrow(int32_t total) {
  // Uses the record without a null check, so the caller must have made sure that there is one.
  DicesUserData& record = *s_.record();
  diceRollResultValue_ = total;
  collectedPoints_ = total * currentBet_ * config_->PointsPerStep();
  const int32_t start = record.currentCellIndex >= 1 ? record.currentCellIndex : 1;
  int32_t cell = start;
  // Cells run from 1 to CELLS_COUNT: from CELLS_COUNT - 1 a total of 4 passes CELLS_COUNT, 1 and 2
  // and ends on 3.
  for (int32_t i = 0; i < total; ++i) cell = cell >= DicesConfig::CELLS_COUNT ? 1 : cell + 1;
  // Ending on a lower cell than the start means the end of the board was passed. This holds as
  // long as a total is smaller than CELLS_COUNT.
  if (total >= 1 && cell < start) ++record.currentRound;
  DiceCellReward pending;
  if (const DiceCellReward* template_ = config_->GetCellRewards(cell)) {
    pending.cellIndex = template_->cellIndex;
    pending.cellRewardType = template_->cellRewardType;
    // Copies each reward, so the config's own counts stay as they are; 5 of something at bet 3
    // becomes 15.
    for (RewardData r : template_->rewards) {
      r.Count *= currentBet_;
      pending.rewards.push_back(std::move(r));
    }
  }
  // Has to be read before the points are added, to keep the figure from before the throw.
  lastShowedPoints_ = record.currentCollectedPoints;
  if (s_.addPoints)
    s_.addPoints(collectedPoints_);
  else
    record.currentCollectedPoints += collectedPoints_;
  record.pendingCellReward = std::move(pending);
  // Saved before the walk is shown, so a board closed halfway reopens on the final cell.
  record.currentCellIndex = cell;
}

void DicesFieldManager::OnDiceFieldAnimationComplete() {
  TryShowCellRewards(currentCellIndex_, [this] { OnShowTurnRewardsComplete(); });
  // Lowering the bet here does not shrink the reward, whose counts were multiplied when the dice
  // were thrown. betWasRestricted_ tells the next press of the bet button why the bet fell.
  if (Balance() < currentBet_ * betCurrencyValue_) {
    currentBet_ = betList_.empty() ? 1 : betList_.front();
    currentBetIndex_ = 0;
    betWasRestricted_ = true;
    UpdateBetView();
  }
  CheckCurrency();
}

// The callback carries the turn on, so it runs even when nothing is pending; false only says that
// no reward was shown.
bool DicesFieldManager::TryShowCellRewards(int32_t cellIndex, std::function<void()> callback) {
  DicesUserData* record = s_.record ? s_.record() : nullptr;
  if (!record || !HasPendingCellReward(*record)) {
    callback();
    return false;
  }
  // A copy, because a grant resets the record's pending reward, and without a queue that happens
  // before this method returns.
  const DiceCellReward pending = record->pendingCellReward;
  const bool single = pending.rewards.size() == 1;
  // The number of rewards decides, not the cell's type: two or more open the jackpot dialog.
  if (!single && !pending.rewards.empty()) return ShowJackpot(pending, std::move(callback));
  cellRewards_.SetRewards(pending.rewards, pending.cellRewardType);
  cellRewards_.SetDialogName(std::string());
  for (const RewardData& r : pending.rewards)
    Queue(
        std::make_shared<FXAction>(std::any(std::make_pair(cellIndex, r)), DicesActionTypes::DICES_CELL_REWARD, Priority::MAJOR));
  After(0, [this, callback = std::move(callback)] {
    // From the record as it is now: a reward granted meanwhile is not granted again.
    DicesUserData* r = s_.record ? s_.record() : nullptr;
    if (r && !r->pendingCellReward.rewards.empty()) {
      cellRewards_.SetRewards(r->pendingCellReward.rewards, r->pendingCellReward.cellRewardType);
      cellRewards_.Grant();
    } else if (r && HasPendingCellReward(*r)) {
      // A cell without rewards leaves nothing to grant: its mark goes.
      r->pendingCellReward = DiceCellReward{};
      r->Notify();
    }
    // Runs after the grant, so the end of the turn already sees the new points and tickets.
    callback();
  });
  return true;
}

bool DicesFieldManager::ShowJackpot(const DiceCellReward& pending, std::function<void()> callback) {
  cellRewards_.SetRewards(pending.rewards, DiceCellRewardType::Jackpot);
  cellRewards_.SetDialogName(kJackpotDialog);
  const std::weak_ptr<bool> alive = alive_;
  // Shared by the dialog and the path without a queue. A second call finds the pending rewards
  // empty and does nothing.
  auto grant = [this, alive](const IRewardDropContainer* container) {
    const auto live = alive.lock();
    if (!live || !*live) return;  // the board has gone: the reward stays pending for its next visit
    // From the record as it is now: a reward granted meanwhile is not granted again.
    DicesUserData* r = s_.record ? s_.record() : nullptr;
    if (!r || r->pendingCellReward.rewards.empty()) return;
    cellRewards_.SetRewards(r->pendingCellReward.rewards, DiceCellRewardType::Jackpot);
    cellRewards_.Grant(container);
  };
  auto mediator =
      std::make_shared<DicesJackpotRewardDialogMediator>(pending.rewards, kJackpotDialog, std::string("DicesJackpot"), grant);
  ActionManager* queue = s_.actions ? s_.actions() : nullptr;
  if (!queue) {
    // Nothing to show the dialog on: the rewards are granted at once and the turn goes on.
    grant(nullptr);
    callback();
    return true;
  }
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  // Over the board, which stays open beneath it.
  show.forced = true;
  show.debugFrom = "DicesBoard";
  // Closing the dialog is what carries the turn on; granting is separate, through the function
  // given to the mediator.
  show.onDisappearCallback = [alive, callback = std::move(callback)] {
    const auto live = alive.lock();
    if (live && *live) callback();
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MINOR));
  return true;
}

void DicesFieldManager::TryShowRoundRewards() {
  DicesUserData* record = s_.record ? s_.record() : nullptr;
  if (!record || record->pendingRoundRewards.empty()) return;
  roundRewards_.SetRewards(record->pendingRoundRewards);
  Queue(std::make_shared<DicesFieldAction>(DicesActionTypes::DICES_ROUND_REWARD, Priority::MINOR,
                                           std::any(record->pendingRoundRewards)));
  After(0, [this] {
    DicesUserData* r = s_.record ? s_.record() : nullptr;
    // Looks at the record again, since the rewards may have been granted between queueing and this
    // call.
    if (!r || r->pendingRoundRewards.empty()) return;
    roundRewards_.SetRewards(r->pendingRoundRewards);
    roundRewards_.Grant();
  });
}

void DicesFieldManager::OnShowTurnRewardsComplete() {
  // Asked for before the comparison below, so that a place or points changed by the refresh are
  // taken into account.
  if (s_.refreshOnlyPlayer) s_.refreshOnlyPlayer();
  const DicesUserData* record = s_.record ? s_.record() : nullptr;
  if (record &&
      (record->lastShownLBPlace != record->leaderboardPlace || record->lastShownLBPoints != record->currentCollectedPoints))
    Queue(std::make_shared<FXAction>(std::any(), DicesActionTypes::SHOW_LEADERBOARD_UPDATE, Priority::MINOR));
  TryTeachTheLeaderboardAndTheBet();
  // Ends the lock that DiceThrow set; it comes last so that no new throw starts while the turn is
  // being closed.
  UnlockButtons();
}

void DicesFieldManager::ShowStageReward() {
  const DicesUserData* record = s_.record ? s_.record() : nullptr;
  Queue(std::make_shared<FXAction>(std::any(record ? record->currentCollectedPoints : 0), DicesActionTypes::POINTS_ARE_CHANGED,
                                   Priority::MAJOR));
}

// Stops the waiting callbacks while the object itself may live on; the weak pointers can still be
// locked then, and the flag turns them away.
void DicesFieldManager::Destroy() { *alive_ = false; }

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesBoard)
