/*
 * Runs a slot event whose progress lives in the player's profile record, while this object holds
 * the config, the helpers and the dialogs it queued. InitParts has to run first: it fills the
 * config, creates a missing record and builds the reward manager that later methods check for.
 * InitEvent then resets a run's counters, RefreshEvent resumes a run and StopEvent ends it, and
 * these three also pay out a reward left pending. A spin passes from CurrentBet through CanSpin
 * into Spin, which stores what is owed, and GrantPending pays it afterwards.
 */
#include "events/slotsforgold/SlotsForGoldManager.h"

#include <algorithm>
#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/slotsforgold/SlotsForGoldDialog.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kSlotsForGoldManagerArea = "SlotsForGold::";
}  // namespace

SlotsForGoldManager::SlotsForGoldManager(SlotsForGoldServices services) : services_(std::move(services)) {}

// The jackpot manager holds callbacks that capture this object, so it is shut down while the other
// members still exist.
SlotsForGoldManager::~SlotsForGoldManager() { DropJackpotManager(); }

// The weak self-reference can be set only once a shared_ptr owns the object, hence not in the
// constructor. The made hook runs last, so that a listener calling Self() from it already gets the
// manager.
std::shared_ptr<SlotsForGoldManager> SlotsForGoldManager::Make(SlotsForGoldServices services) {
  auto m = std::make_shared<SlotsForGoldManager>(std::move(services));
  m->self_ = m;
  if (m->services_.made) m->services_.made(m);
  return m;
}

std::shared_ptr<UserProfileData> SlotsForGoldManager::ProfileRecord() const {
  if (services_.profile) return services_.profile();
  return Profile();
}

// The pointer is borrowed from the profile and the local shared_ptr is gone on return, so callers
// use it at once and do not store it. Null means no profile, or a profile whose record InitParts
// has not created yet.
SlotsForGoldUserData* SlotsForGoldManager::Record() const {
  const auto p = ProfileRecord();
  return p ? p->SlotsForGoldUserData.get() : nullptr;
}

BaseEventDataItem* SlotsForGoldManager::EventRecord() const { return Record(); }

Platform::RandomGenerator& SlotsForGoldManager::Random() const {
  return services_.random ? services_.random() : Platform::Random::Global();
}

int64_t SlotsForGoldManager::Clock() const { return services_.now ? services_.now() : TimeManager::Now(); }

void SlotsForGoldManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  viewConfig_ = services_.viewConfig ? services_.viewConfig() : nullptr;
  // After this block both configs are non-null, so a missing one degrades the event to default
  // values instead of stopping it.
  if (!config_) {
    Platform::Log::Error(kSlotsForGoldManagerArea, "no SlotsForGoldConfig: the slots run on the defaults and empty tables");
    config_ = std::make_shared<SlotsForGoldConfig>();
  }
  if (!viewConfig_) viewConfig_ = std::make_shared<SlotsForGoldViewConfig>();
  const auto profile = ProfileRecord();
  if (profile && !profile->SlotsForGoldUserData) {
    profile->SlotsForGoldUserData = std::make_shared<SlotsForGoldUserData>();
    profile->NotifyAboutUpdating();
  }
  // Built once and kept on repeated calls. The config, profile and generator are handed over as
  // callbacks, so a later InitParts that replaces config_ is seen without rebuilding the reward
  // manager.
  if (!rewards_)
    rewards_ = std::make_unique<SlotsForGoldRewardManager>(
        services_.rewards ? *services_.rewards : RewardServices::Default(), [this] { return config_; },
        [this] { return ProfileRecord(); }, [this]() -> Platform::RandomGenerator& { return Random(); });
}

JackpotManager* SlotsForGoldManager::EnsureJackpotManager() {
  // Without a record there is nothing to count in, so the answer stays null and callers have to
  // check it.
  if (jackpot_ || !Record()) return jackpot_.get();
  jackpot_ = std::make_unique<JackpotManager>(
      config_, viewConfig_, [this] { return Record(); }, [this] { return Clock(); });
  // The amount is passed on through the manager's own event. Subscribers such as the map badge
  // therefore stay attached when the jackpot manager is dropped and made again for another run.
  jackpot_->OnChangedJackpot.Add([this](int32_t amount) { OnChangedJackpot.Invoke(amount); });
  return jackpot_.get();
}

void SlotsForGoldManager::DropJackpotManager() {
  if (!jackpot_) return;
  jackpot_->Destroy();
  jackpot_.reset();
}

void SlotsForGoldManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  SlotsForGoldUserData* record = Record();
  if (!record) return;
  // The previous run's jackpot manager goes before the counters are cleared, and the new one is
  // made below, after currentJackpotSpin and the winners have been reset, so it starts from the
  // new run's values.
  DropJackpotManager();
  {
    const auto profile = ProfileRecord();
    // A non-null record implies a profile, so the dereference holds. The hold spans the reset, the
    // new jackpot manager and the payout of an old pending reward, which makes them one update.
    DataItem::NotifyHold hold(*profile);
    // The saved bet, totalSpins and notCollectedReward are left out of this reset: the first two
    // carry over between runs, and the third is still owed and is paid a few lines below.
    record->freeSpins = kFreeSpinsAtStart;
    record->currentCollectedCurrency = 0;
    record->currentSpin = 0;
    record->coinsSpent = 0;
    record->rewardsGot = 0;
    record->spinsWithoutWin = 0;
    record->freeSpinsWithoutWin = 0;
    record->currentJackpotSpin = 0;
    record->lastViewedWinnersTimestamp = StartTimestamp();
    record->jackPotWinners.clear();
    EnsureJackpotManager();
    if (rewards_) rewards_->TryGiveNotCollectedReward();
    record->Notify();
  }
}

void SlotsForGoldManager::RefreshEvent() {
  EnsureJackpotManager();
  if (rewards_) rewards_->TryGiveNotCollectedReward();
  BaseCalendarEventManager::RefreshEvent();
}

// The pending reward is paid before the base class ends the run. The jackpot manager is dropped
// near the end and the record saved last, so that the save includes what the earlier steps
// changed.
void SlotsForGoldManager::StopEvent() {
  if (rewards_) rewards_->TryGiveNotCollectedReward();
  BaseCalendarEventManager::StopEvent();
  // A bought refill not granted yet ends with the run.
  if (services_.isFreeSpinBuffActive && services_.isFreeSpinBuffActive() && services_.deactivateFreeSpinBuff)
    services_.deactivateFreeSpinBuff();
  DropJackpotManager();
  SaveRecord();
}

void SlotsForGoldManager::LogEventStop() {
  const SlotsForGoldUserData* record = Record();
  if (!record) return;
  // The generic tournament fields are reused here: points carries the coins spent, and place is a
  // constant 0.
  Send("tournamentResults", {{"type", kName}}, {{"points", record->coinsSpent}, {"rewards", record->rewardsGot}, {"place", 0}});
}

bool SlotsForGoldManager::IsLearned(Knowledge k) const {
  const auto p = ProfileRecord();
  return p && p->learningProgressData && p->learningProgressData->Has(k);
}

void SlotsForGoldManager::SendTutorialStep(const std::string& step) const {
  Send("tournamentLearning", {{"tournamentStep", step}, {"type", kName}}, {});
}

// Knowledge already held returns early, so repeated calls cause no further profile update.
void SlotsForGoldManager::Learn(Knowledge k) {
  const auto p = ProfileRecord();
  if (!p || !p->learningProgressData || p->learningProgressData->Has(k)) return;
  p->learningProgressData->KnowledgeWasGot(k);
  p->Notify();
}

bool SlotsForGoldManager::NeedToShowDialog() const {
  return IsCurrentMetaGameEventActive() && !IsLearned(Knowledge::SLOTS_FOR_GOLD_OPEN);
}

bool SlotsForGoldManager::NeedToShowStartingFlow() const {
  return AreResourcesAvailable() && IsCurrentMetaGameEventActive() && !IsLearned(Knowledge::SLOTS_FOR_GOLD_OPEN);
}

// On top of the base condition the player needs a reason to come back: a bought refill waiting, or
// a coin balance of at least coinsForOpenByProgress.
bool SlotsForGoldManager::NeedToShowProgressFlow() const {
  if (!BaseCalendarEventManager::NeedToShowProgressFlow()) return false;
  const bool buff = services_.isFreeSpinBuffActive && services_.isFreeSpinBuffActive();
  return buff || HasManyCoins();
}

std::vector<Knowledge> SlotsForGoldManager::AllFtueKnowledge() {
  return {Knowledge::SLOTS_FOR_GOLD_OPEN, Knowledge::SLOTS_FOR_GOLD_SPIN, Knowledge::SLOTS_FOR_GOLD_BET,
          Knowledge::SLOTS_FOR_GOLD_GEM};
}

bool SlotsForGoldManager::HasManyCoins() const {
  const auto p = ProfileRecord();
  return p && config_ && p->Coins() >= config_->coinsForOpenByProgress;
}

int32_t SlotsForGoldManager::GetAvailableFreeSpin() const {
  const SlotsForGoldUserData* r = Record();
  return r ? r->freeSpins : 0;
}

// Adds to the balance and does not touch the buff. The caller ends the buff in the same hold, as
// FreeSpinsRewardManager does, so that one purchase is not credited twice.
void SlotsForGoldManager::RefillFreeSpins() {
  SlotsForGoldUserData* r = Record();
  if (!r || !config_) return;
  r->freeSpins += config_->freeSpinsForPurchase;
  r->Notify();
}

// Replaces just the event model inside the record; spins, counters and learned knowledge keep
// their values.
void SlotsForGoldManager::ForceTutorial() {
  SlotsForGoldUserData* r = Record();
  if (!r) return;
  r->model = EventModel{};
  r->Notify();
}

std::vector<Corvanta::Notifications::PushNotificationData> SlotsForGoldManager::GetPushesForTimeInterval(int64_t eventStart,
                                                                                                         int64_t eventEnd) {
  if (!IsRequirementsPassed()) return {};
  std::vector<Corvanta::Notifications::PushNotificationData> out{{std::string(kName) + "Start", eventStart}};
  const SlotsForGoldUserData* r = Record();
  // totalSpins is not reset between runs, so ten spins made over several runs are enough for this
  // push. It is timed 7,200,000 ms, or two hours, before the end.
  if (r && r->totalSpins >= kSpinsForEndPush) out.emplace_back(std::string(kName) + "End", eventEnd - kEndPushBeforeEndMs);
  return out;
}

std::shared_ptr<IBaseDialogMediator> SlotsForGoldManager::GetMediator(bool isShowNewWinner) {
  EnsureJackpotManager();
  return std::make_shared<SlotsForGoldDialogMediator>(self_, isShowNewWinner);
}

void SlotsForGoldManager::Keep(std::shared_ptr<IBaseDialogMediator> mediator) {
  // At most four mediators are held: adding a fifth releases the oldest, which then lives on only
  // if something else still owns it.
  if (shown_.size() >= 4) shown_.erase(shown_.begin());
  shown_.push_back(std::move(mediator));
}

void SlotsForGoldManager::ShowSlots(bool isShowNewWinner) {
  if (!IsCurrentMetaGameEventActive()) return;
  // A true answer means the refill dialog has taken over and the callback will open the slots. The
  // run may end while that dialog is up, so the callback locks the manager and checks the event
  // again.
  if (ShowFreeSpinRewardDialog(Self(), [weak = self_, isShowNewWinner] {
        const auto m = weak.lock();
        if (m && m->IsCurrentMetaGameEventActive()) {
          auto mediator = m->GetMediator(isShowNewWinner);
          m->Keep(mediator);
          mediator->ShowDialog();
        }
      }))
    return;
  auto mediator = GetMediator(isShowNewWinner);
  Keep(mediator);
  mediator->ShowDialog();
}

void SlotsForGoldManager::ShowJackpotReward(int32_t coins) {
  // Passing true asks the reopened slots to show the new winner, which is the jackpot just paid.
  auto mediator = std::make_shared<SlotsForGoldRewardMediator>(coins, self_, [weak = self_] {
    if (const auto m = weak.lock()) m->ShowSlots(true);
  });
  Keep(mediator);
  mediator->ShowDialog();
}

void SlotsForGoldManager::QueueMarket(ShowMarket::Data data) {
  ActionManager* queue = services_.actions ? services_.actions() : nullptr;
  if (!queue) {
    Platform::Log::Error(kSlotsForGoldManagerArea, "no main action queue; the market cannot be shown");
    return;
  }
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
}

// --- a spin ---

SpinPayment SlotsForGoldManager::CanSpin(int32_t coins, int32_t freeSpins, int32_t bet, int32_t spinPrice) {
  SpinPayment p;
  // Each free spin covers one unit of the bet. With bet 5, 2 free spins and a price of 100, 3
  // units are left and cost 300 coins; with 5 or more free spins no coins are needed and 5 spins
  // are withdrawn.
  const int32_t units = bet - freeSpins;
  if (units <= 0) {
    p.canPay = true;
    p.withdrawFreespins = bet;
    return p;
  }
  // Multiplied in 64 bits, because price times units can exceed 32 bits. Once the balance, itself
  // 32-bit, is known to cover the price, the narrowing cast below loses nothing.
  const int64_t price = static_cast<int64_t>(spinPrice) * units;
  if (coins < price) return p;
  p.canPay = true;
  p.withdrawFreespins = std::max(0, freeSpins);
  p.withdrawCoins = static_cast<int32_t>(price);
  return p;
}

int32_t SlotsForGoldManager::CurrentBet() const {
  const SlotsForGoldUserData* r = Record();
  return config_ ? config_->GetBet(r ? r->betIndex : 0) : 1;
}

bool SlotsForGoldManager::IsEnoughForBet(int32_t betIndex) const {
  const auto p = ProfileRecord();
  if (!p || !config_) return false;
  const int64_t price = config_->spinPrice;
  // Values free spins at the coin price, matching what CanSpin accepts. With 250 coins, 1 free
  // spin and a price of 100 the total is 350, which covers a bet of 3 but not one of 4.
  return p->Coins() + static_cast<int64_t>(GetAvailableFreeSpin()) * price >= price * config_->GetBet(betIndex);
}

int32_t SlotsForGoldManager::DropBetDown() {
  SlotsForGoldUserData* r = Record();
  if (!r) return 0;
  // The search stops at index 0 without testing it, so the returned bet can still be unaffordable
  // and Spin may refuse it.
  int32_t i = r->betIndex;
  while (i > 0 && !IsEnoughForBet(i)) --i;
  if (i != r->betIndex) {
    r->betIndex = i;
    r->Notify();
  }
  return i;
}

int32_t SlotsForGoldManager::NextBet() {
  SlotsForGoldUserData* r = Record();
  if (!r || !config_) return 0;
  const int32_t candidate = r->betIndex + 1;
  // An unaffordable candidate wraps to the first bet and larger ones are not tried. From index 1
  // the answer is 2 when that bet can be paid, otherwise 0.
  const int32_t next = IsEnoughForBet(candidate) && candidate < config_->BetCount() ? candidate : 0;
  if (next != r->betIndex) {
    r->betIndex = next;
    r->Notify();
  }
  return next;
}

// Checks come first and leave the record's balances and counters alone; a refused spin returns
// with started false. Then payment, jackpot, draw and pending reward are settled inside one hold,
// and the analytics event goes out after it.
SpinResult SlotsForGoldManager::Spin() {
  SpinResult result;
  SlotsForGoldUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile || !config_ || !rewards_ || !IsCurrentMetaGameEventActive()) return result;
  const RewardServices& services = services_.rewards ? *services_.rewards : RewardServices::Default();
  AccountantManager* ledger = services.ledger.get();
  result.bet = CurrentBet();
  result.payment = CanSpin(profile->Coins(), record->freeSpins, result.bet, config_->spinPrice);
  if (!result.payment.canPay) return result;
  // Checked before the hold, so that a spin which cannot be charged changes no counter and draws
  // no reward.
  if (result.payment.withdrawCoins > 0 && !ledger) {
    Platform::Log::Error(kSlotsForGoldManagerArea, "no ledger: a spin paid in coins cannot be charged");
    return result;
  }
  JackpotManager* jackpot = EnsureJackpotManager();
  {
    // The payment, the counters, the jackpot and the reward to pay reach the profile in one write.
    DataItem::NotifyHold hold(*profile);
    record->totalSpins += 1;
    if (result.payment.withdrawCoins > 0) {
      ledger->ChangeAmountCoins(-result.payment.withdrawCoins, SlotsForGoldRewardManager::kSource, true);
      record->coinsSpent += result.payment.withdrawCoins;
    }
    record->freeSpins -= result.payment.withdrawFreespins;
    if (result.payment.withdrawCoins > 0 && jackpot) {
      // Dividing the coins by the price gives back the units paid in coins: 300 at a price of 100
      // adds 3. The lower bound of 1 keeps the divisor from being zero.
      jackpot->AddSpin(result.payment.withdrawCoins / std::max(1, config_->spinPrice));
      bool guaranteed = false;
#ifdef TILLBROOK_DEV_TOOLS
      guaranteed = jackpot->IsGuaranteeJackpot;
#endif
      // The whole bet is compared, free units included, but this branch needs at least one unit
      // paid in coins. A bet of 5 with 4 free spins thus adds 1 to the count and still qualifies
      // when the minimum is 5. AddSpin runs first, so this spin's own units are counted.
      if (result.bet >= config_->minBetToGetJackpot || guaranteed) result.jackpot = jackpot->GetJackpot();
    }
    const std::optional<RewardData> reward =
        rewards_->GetReward(result.jackpot, record->currentCollectedCurrency, result.payment.withdrawFreespins > 0);
    result.reward = reward ? *reward : RewardData{RewardTypes::coins, 0, {}};
    // VIPPoints serves as the marker for a jackpot. What is owed is the jackpot amount in coins,
    // and the bet does not multiply it.
    if (result.reward.RewardType == RewardTypes::VIPPoints) {
      result.pending = RewardData{RewardTypes::coins, result.jackpot, {}};
    } else if (result.reward.Count < 1) {
      result.pending.reset();
    } else if (result.reward.RewardType == RewardTypes::tournamentPoints) {
      // Collection cards are kept as drawn; a higher bet does not bring more of them.
      result.pending = result.reward;
    } else {
      // Stored as it will be paid: the bet multiplies it now, so an interrupted spin pays in full.
      result.pending = RewardData{result.reward.RewardType, result.reward.Count * result.bet, {}};
    }
    // Replaces whatever was pending, so the previous spin's reward has to be granted before the
    // next spin starts.
    record->notCollectedReward = result.pending;
    record->Notify();
  }
  result.started = true;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, int64_t>> numbers{
      {"freeSpin", result.payment.withdrawFreespins}, {"currentBet", result.bet}, {"coinsPrice", result.payment.withdrawCoins}};
  const bool jackpotWon = result.reward.RewardType == RewardTypes::VIPPoints;
  // Reported before the bet is applied, next to currentBet, so the paid sum is the product of the
  // two; a jackpot is reported as its full coin amount.
  const int32_t amount = jackpotWon ? result.jackpot : result.reward.Count;
  if (amount >= 1) {
    texts.emplace_back("rewardType", std::string(RewardTypeName(jackpotWon ? RewardTypes::coins : result.reward.RewardType)));
    numbers.emplace_back("rewardAmount", amount);
  }
  Send("goldSpin", texts, numbers);
  return result;
}

void SlotsForGoldManager::GrantPending(const IRewardDropContainer* container, std::function<void()> callback) {
  SlotsForGoldUserData* record = Record();
  if (!record || !rewards_) return;
  // An empty or zero reward is cleared and the callback still runs, so a losing spin continues
  // through the same path as a winning one.
  if (!record->notCollectedReward || record->notCollectedReward->Count < 1) {
    if (record->notCollectedReward) {
      record->notCollectedReward.reset();
      record->Notify();
    }
    if (callback) callback();
    return;
  }
  // Copied because the grant clears the record's own value, and a reference into it would not
  // survive that.
  const RewardData reward = *record->notCollectedReward;
  // Counted in the grant's own write.
  if (reward.RewardType != RewardTypes::tournamentPoints) record->rewardsGot += 1;
  rewards_->ApplyReward(container, reward, std::move(callback));
}

RewardData SlotsForGoldManager::CompleteCollection() {
  SlotsForGoldUserData* record = Record();
  const RewardData reward = config_ ? config_->collectionReward : RewardData{};
  if (!record) return reward;
  record->currentCollectedCurrency = 0;
  // This overwrites the finishing card's own pending entry. The reward is only stored here and
  // still has to go through GrantPending.
  record->notCollectedReward = reward;
  record->Notify();
  return reward;
}

namespace {
// Registers the factory during static initialisation. The context's profile and action queue fill
// in only where the services leave them unset, so explicitly supplied ones win.
const LiveOpsEventRegistration kSlotsForGold("SlotsForGold",
                                             [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                               SlotsForGoldServices s = context.Services<SlotsForGoldServices>();
                                               if (!s.profile) s.profile = context.profile;
                                               if (!s.actions) s.actions = context.actions;
                                               return SlotsForGoldManager::Make(std::move(s));
                                             });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsForGoldManager)
