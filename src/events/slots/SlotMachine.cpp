/*
 * Carries a spin from bet to payment. Open resets the visit and may bring back an unpaid reward;
 * Spin checks the price, draws an outcome, books its cost and points and leaves the outcome in
 * current_; GrantReward takes it from there and pays it through the reward manager, whose
 * completion hook clears the pending mark. Between spins, OnReelsStopped and the bet button fit
 * the bet to the held currency. The tournament manager is held weakly, so methods that need it
 * lock it afresh and give an empty result or a default once it is gone.
 */
#include "events/slots/SlotMachine.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/RewardPack.h"
#include "events/slots/SlotsManager.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

// --- the reward of a spin ---

SlotMachineRewardManager::SlotMachineRewardManager(std::weak_ptr<SlotsManager> manager, RewardServices services)
    : BaseRewardManager(std::move(services)), manager_(std::move(manager)) {}

std::optional<std::string> SlotMachineRewardManager::GetLogEventByReward(const RewardData& reward) {
  if (IsRewardHelper(reward.RewardType)) return std::string("SlotBoosterReward");
  if (reward.RewardType == RewardTypes::coins) return std::string("SlotCoinReward");
  return std::nullopt;
}

void SlotMachineRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                            const std::string& source) {
  const auto m = manager_.lock();
  // With the manager gone neither branch applies, and both kinds go to the base class like other
  // rewards.
  if (m && reward.RewardType == RewardTypes::SlotsBucks) {
    m->ChangeCurrency(reward.Count);
    // The balance is raised before the flight is started. A null container gives the zero vector
    // as its start.
    ShowFlyingTournamentCurrency(reward.Count, source, LiveOpsEventType::Slots,
                                 container ? container->TournamentCurrencyRewardPosition() : Platform::Vector3{}, nullptr);
    return;
  }
  if (m && reward.RewardType == RewardTypes::tournamentPoints) {
    m->AddPoints(reward.Count);
    return;
  }
  BaseRewardManager::HandleReward(reward, container, source);
}

void SlotMachineRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  const auto m = manager_.lock();
  if (!m) return;
  // The game event follows the currency the spin credited.
  int32_t credited = 0;
  // Only slot currency counts here: a spin that paid coins leaves the sum at 0, so no collect
  // event is queued.
  for (const RewardData& r : rewards)
    if (r.RewardType == RewardTypes::SlotsBucks && r.Count > 0) credited += r.Count;
  if (credited > 0)
    if (ActionManager* queue = actionQueue())
      queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectEventCurrencySlots,
                                                         GameEventActionPayload{.filter = {}, .amount = credited}));
  // Stores the same empty reward that Spin writes when nothing is pending. Open and GrantReward
  // test this mark, so leaving it set would let the reward be shown and paid again.
  if (SlotsUserData* record = m->Record()) {
    record->pendingRewardItem = RewardData{};
    record->Notify();
  }
}

// --- the machine ---

SlotMachine::SlotMachine(std::weak_ptr<SlotsManager> manager, SlotMachineServices services)
    : manager_(std::move(manager)), services_(std::move(services)) {
  // The spins draw from the tournament's source, never from the deals'.
  if (!services_.random)
    if (const auto m = manager_.lock()) services_.random = m->Random();
}

SlotsUserData* SlotMachine::Record() const {
  const auto m = manager_.lock();
  return m ? m->Record() : nullptr;
}

std::vector<std::string> SlotMachine::Symbols() const {
  const auto m = manager_.lock();
  const auto config = m ? m->SlotsConfiguration() : nullptr;
  return config ? config->ReelSymbols() : SlotsConfig().ReelSymbols();
}

std::optional<SlotSpinOutcome> SlotMachine::Open() {
  const auto m = manager_.lock();
  const auto config = m ? m->SlotsConfiguration() : nullptr;
  betList_ = config ? config->BetsInUse() : std::vector<int32_t>{1, 2, 3};
  // An index into betList_, not a bet: the list 1, 2, 3 gives 2. An empty list gives -1, and
  // GetNextBet then stays at index 0 and answers 1.
  maxBet_ = static_cast<int32_t>(betList_.size()) - 1;
  currentBet_ = 1;
  currentBetIndex_ = 0;
  betWasRestricted_ = false;
  spinNumbers_ = 0;
  isEntersTracked_ = false;
  current_.reset();
  SlotMachineSession& session = services_.session ? *services_.session : ownSession_;
  const SlotsUserData* record = Record();
  // Adds the run at 0 when it is new and leaves an existing count alone; Spin does the counting.
  if (record) session.screenEnters.try_emplace(record->model.currentEventId, 0);
  if (!record || record->pendingRewardItem.Count < 1) return std::nullopt;
  // A spin's reward the last opening did not pay: the reels show it again and it is paid then.
  SlotSpinOutcome replay;
  replay.replay = true;
  replay.reward = record->pendingRewardItem;
  SlotRewardItem item;
  item.rewards = {record->pendingRewardItem};
  replay.stops = ChooseReelStops(item, replay.reward, Symbols(), services_.random);
  // The replay is not marked as a tutorial, so GrantReward pays it only while the record still
  // holds it as pending.
  current_ = replay;
  return replay;
}

bool SlotMachine::HasEnoughCurrency() const {
  const SlotsUserData* record = Record();
  return record && record->currentCollectedCurrency >= BetCurrencyValue();
}

// Integer division drops the remainder: 2750 becomes 2 * 1000 = 2000, while 0 or 999 is first
// raised to 1000.
int32_t SlotMachine::CoinBase(int32_t levelPrice) { return std::max(1000, levelPrice) / 1000 * 1000; }

std::optional<RewardData> SlotMachine::RewardOf(const SlotRewardItem& item, bool multiplyByBet) const {
  const RewardData* first = item.FirstReward();
  // The table's count has to be at least 1 even for coins, whose count is replaced below.
  if (!first || first->Count < 1) return std::nullopt;
  RewardData reward = *first;
  if (reward.RewardType == RewardTypes::coins) reward.Count = CoinBase(services_.levelPrice ? services_.levelPrice() : 0);
  // With a level price of 2750 and a bet of 3, coins pay 2000 * 3 = 6000. The product is taken in
  // 64 bits and capped before it is narrowed, so the multiplication itself cannot wrap.
  if (multiplyByBet)
    reward.Count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(reward.Count) * currentBet_, kMaxStoredAmount));
  return reward;
}

std::array<std::string, 3> SlotMachine::ChooseReelStops(const SlotRewardItem& item, const std::optional<RewardData>& reward,
                                                        const std::vector<std::string>& symbols,
                                                        Platform::RandomGenerator* random) {
  if (reward) {
    const std::string key = GetTypeKeyString(*reward);
    return {key, key, key};
  }
  // The three draws below need at least three symbols, so a shorter list is padded: an empty one
  // becomes symbol0, symbol1, symbol2.
  Platform::RandomGenerator& source = random ? *random : Platform::Random::Global();
  // Points only: symbols that are not a reward's three in a row.
  std::vector<std::string> pool = symbols;
  while (pool.size() < 3) pool.push_back("symbol" + std::to_string(pool.size()));
  // Draws without replacement, so distinct symbols in the pool give distinct stops. The bound
  // passed to Range is one past the last index.
  auto takeOther = [&source](std::vector<std::string>& from) {
    const size_t i = static_cast<size_t>(source.Range(0, static_cast<int32_t>(from.size())));
    std::string s = from[i];
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
    return s;
  };
  std::array<std::string, 3> stops;
  stops[0] = takeOther(pool);
  stops[1] = takeOther(pool);
  // Tests the points before the bet multiplies them, so the pair does not depend on the bet. Draws
  // A then B give A, B, B here; the shuffle may turn that into B, B, A, for which Spin sets
  // lastReelLonger, or into B, A, B, for which it does not.
  stops[2] = item.points == 50 ? stops[1] : takeOther(pool);
  for (size_t i = stops.size() - 1; i > 0; --i) {
    const size_t j = static_cast<size_t>(source.Range(0, static_cast<int32_t>(i + 1)));
    std::swap(stops[i], stops[j]);
  }
  return stops;
}

SlotSpinResult SlotMachine::Spin() {
  SlotSpinResult result;
  const auto m = manager_.lock();
  SlotsUserData* record = Record();
  if (!m || !record || !m->TickManager()) return result;
  SlotMachineSession& session = services_.session ? *services_.session : ownSession_;
  const std::string runId = record->model.currentEventId;
  // Counts the visit once, at its first spin attempt, ahead of the price check, so an attempt
  // without enough currency counts too.
  if (!isEntersTracked_) {
    isEntersTracked_ = true;
    session.screenEnters[runId] += 1;
  }
  // Taken before the payment because the spin event reports the balance the player had, not what
  // is left.
  const int32_t before = record->currentCollectedCurrency;
  const int32_t price = BetCurrencyValue();
  const int32_t place = m->PlayerPlace();
  if (!HasEnoughCurrency()) {
    std::vector<std::pair<std::string, int64_t>> numbers{{"amountCurrency", before}, {"price", price}};
    if (place > 0) numbers.emplace_back("place", place);
    m->SendMachineEvent("noCurrencyToSpinEvent", {}, numbers);
    result.reaction = NotEnoughCurrency();
    return result;
  }
  const auto config = m->SlotsConfiguration();
  const SlotsConfig defaults;
  const SlotsConfig& c = config ? *config : defaults;
  SlotSpinOutcome outcome;
  SlotRewardItem item;
  // Until the tutorial step is learned the outcome is the fixed one and its reward is not
  // multiplied by the bet, though its points are.
  if (m->IsLearned(Knowledge::SLOTS_TUTORIAL_REWARD)) {
    item = c.GetRandomSlotReward(services_.random, m->PresetRewardIndex());
    outcome.reward = RewardOf(item, true);
  } else {
    item = c.GetTutorialSlotReward();
    outcome.tutorial = true;
    outcome.reward = RewardOf(item, false);
  }
  outcome.points = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(item.points) * currentBet_, kMaxStoredPoints));
  outcome.stops = ChooseReelStops(item, outcome.reward, Symbols(), services_.random);
  // A reward puts one symbol on all three reels, so each rewarded spin qualifies; a points-only
  // spin does when its pair lands on the first two.
  outcome.lastReelLonger = outcome.stops[0] == outcome.stops[1];

  // The price, the points, the pending reward and the count in one write.
  const auto profile = m->PlayerProfile();
  // Paired with ReleaseNotify below. Nothing in between returns early, and a return added there
  // would leave the profile held.
  if (profile) profile->HoldNotify();
  m->SpendForSpin(price);
  ++spinNumbers_;
  if (outcome.tutorial) m->TrackLearningProgress(Knowledge::SLOTS_TUTORIAL_REWARD);
  if (outcome.points > 0) {
    m->AddPoints(outcome.points);
    m->TryApplyParticipationReward();
  }
  m->RefreshOnlyPlayer();
  // The tutorial spin's reward is never pending: a quit before it is shown loses only the show.
  record->pendingRewardItem = !outcome.tutorial && outcome.reward ? *outcome.reward : RewardData{};
  record->spinAmount += 1;
  record->Notify();
  if (profile) profile->ReleaseNotify();

  // Read again because the points just booked can change the place. A place of 0 or less is left
  // out of the events.
  const int32_t placeAfter = m->PlayerPlace();
  std::vector<std::pair<std::string, int64_t>> spent{{"amount", -price}, {"coins", 0}, {"stage", 0}};
  if (placeAfter > 0) spent.emplace_back("place", placeAfter);
  m->SendMachineEvent("getTournamentCurrency", {{"type", "Slots"}, {"triedToLeaveGame", "false"}}, spent);
  std::vector<std::pair<std::string, int64_t>> spin;
  if (placeAfter > 0) spin.emplace_back("place", placeAfter);
  spin.emplace_back("pointsForSpin", outcome.points);
  spin.emplace_back("price", price);
  spin.emplace_back("availableAmountCurrency", before);
  if (outcome.reward) spin.emplace_back(std::string(RewardTypeName(outcome.reward->RewardType)), outcome.reward->Count);
  m->SendMachineEvent("spin", {}, spin);
  if (services_.addPendingXp) services_.addPendingXp("slotsSpin", currentBet_);

  current_ = outcome;
  result.paid = true;
  result.outcome = outcome;
  return result;
}

bool SlotMachine::IsSecondVisitFirstSpin() const {
  const SlotsUserData* record = Record();
  if (!record) return false;
  const SlotMachineSession& session = services_.session ? *services_.session : ownSession_;
  const auto it = session.screenEnters.find(record->model.currentEventId);
  // The visit count rises with an opening's first attempt and spinNumbers_ restarts in Open, so
  // this holds only between the first and second paid spin of the second counted opening.
  return it != session.screenEnters.end() && it->second == 2 && spinNumbers_ == 1;
}

bool SlotMachine::GrantReward(const IRewardDropContainer* container) {
  if (!current_ || !current_->reward || current_->reward->Count < 1) {
    current_.reset();
    return false;
  }
  const auto m = manager_.lock();
  SlotsUserData* record = Record();
  if (!m || !record) return false;
  // A normal spin's reward is paid while it is pending, and only then: a second grant finds the
  // mark cleared. The tutorial's was never pending and is paid once, here.
  if (!current_->tutorial && record->pendingRewardItem.Count < 1) {
    current_.reset();
    return false;
  }
  // Copied out first, because the reset destroys the outcome it lives in. Clearing current_ before
  // paying also means that a call arriving during the payout finds nothing due.
  const RewardData reward = *current_->reward;
  current_.reset();
  if (!granter_)
    granter_ =
        std::make_unique<SlotMachineRewardManager>(manager_, services_.rewards ? *services_.rewards : RewardServices::Default());
  granter_->SetRewards({reward});
  const auto profile = m->PlayerProfile();
  if (profile) profile->HoldNotify();
  granter_->ApplyRewards(container, SlotMachineRewardManager::GetLogEventByReward(reward));
  if (profile) profile->ReleaseNotify();
  return true;
}

int32_t SlotMachine::GetNextBet() {
  currentBetIndex_ = currentBetIndex_ < maxBet_ ? currentBetIndex_ + 1 : 0;
  int32_t value = currentBetIndex_ >= 0 && currentBetIndex_ < static_cast<int32_t>(betList_.size())
                      ? betList_[static_cast<size_t>(currentBetIndex_)]
                      : 1;
  // With bets 1, 2, 3 and 25 held, the step from 1 to 2 costs 20 and stands; the step from 2 to 3
  // costs 30, so the bet returns to 1.
  TryRestrictBetValue(value);
  return value;
}

bool SlotMachine::TryRestrictBetValue(int32_t& value) {
  const SlotsUserData* record = Record();
  const int32_t held = record ? record->currentCollectedCurrency : 0;
  // The argument is both the bet to test and the result. True means the bet was out of reach, not
  // that it changed: 5 held against a price of 10 returns true with the bet still 1.
  if (static_cast<int64_t>(held) >= static_cast<int64_t>(value) * kBetCurrencyValue) return false;
  value = betList_.empty() ? 1 : betList_.front();
  currentBetIndex_ = 0;
  return true;
}

SlotBetChange SlotMachine::OnBetButtonClick() {
  SlotBetChange change;
  const int32_t old = currentBet_;
  currentBet_ = GetNextBet();
  change.bet = currentBet_;
  change.changed = currentBet_ != old;
  // With 35 held, a spin at bet 2 leaves 15 and the reel stop drops the bet to 1. The next click
  // tries 2, which needs 20, and lands on 1 again, so the player gets the reaction. The flag is
  // then cleared, and a further click without a change stays silent.
  if (!change.changed && betWasRestricted_) change.reaction = NotEnoughCurrency();
  betWasRestricted_ = false;
  return change;
}

bool SlotMachine::TryUpdateBet() {
  const int32_t old = currentBet_;
  // Leaves betWasRestricted_ as it is, so a fallback noted when the reels stopped still counts at
  // the next button click.
  currentBet_ = GetNextBet();
  return currentBet_ != old;
}

bool SlotMachine::OnReelsStopped() {
  int32_t bet = currentBet_;
  if (!TryRestrictBetValue(bet)) return false;
  currentBet_ = bet;
  betWasRestricted_ = true;
  return true;
}

SlotNotEnoughReaction SlotMachine::NotEnoughCurrency() {
  SlotMachineSession& session = services_.session ? *services_.session : ownSession_;
  if (!session.showSaleForFirstRestrictedSpin) {
    // Set before the callback runs, so a nested call takes the later branch. SaleOffered is
    // returned even when no sale callback was given.
    session.showSaleForFirstRestrictedSpin = true;
    if (services_.sale) services_.sale(EntryPoints::NotEnoughCoinsForTournamentBet);
    return SlotNotEnoughReaction::SaleOffered;
  }
  return SlotNotEnoughReaction::InfoAndBackToMap;
}

}  // namespace Tillbrook::Game
