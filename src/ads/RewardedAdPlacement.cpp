/*
 * Offers rewarded videos by placement and pays out what a watched one earns. Init binds a mediator
 * to the ads module's handler, the profile's view counters and the placement's settings, while
 * SetAdPlayer binds it to a supplied play step instead. Handler events then flow through
 * OnStateChanged, OnReward, OnFail and OnClosed, which refresh the state told by StateChanged. A
 * map shared by the mediators records which object started the show of a placement, so only that
 * one counts the view and runs the success callback. Derived mediators extend OnInit with their
 * own settings and conditions, and the lootbox also draws a weighted reward.
 */
#include "ads/RewardedAdPlacement.h"

#include <algorithm>
#include <climits>
#include <map>

#include "ads/AdsSettingsConfig.h"
#include "ads/IAdsModule.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace CC = Corvanta::Ads::ConditionCheckers;
namespace {
constexpr const char* kArea = "ADS:";
constexpr std::int64_t kSecondsPerDay = 86'400;

// Which object started the show in progress of each placement (main thread only).
std::map<std::string, const BaseAdMediator*>& ShowsInProgress() {
  // Keyed by placement id rather than by object: while one mediator's show runs, InProgress is
  // true for the others of the same placement, and IsAvailable refuses them.
  static std::map<std::string, const BaseAdMediator*> shows;
  return shows;
}

// A handler made of one play step: ready while nothing plays, the step's answer told as the
// service's would be (reward, then closed; or closed alone).
class PlayerHandler final : public Corvanta::Ads::AdHandlerBase {
 public:
  // An empty player leaves the handler unavailable from the start, and TryToWatchAd refuses it
  // too.
  explicit PlayerHandler(BaseAdMediator::AdPlayer player) : AdHandlerBase({}), player_(std::move(player)) {
    isAvailableProperty_.SetValue(static_cast<bool>(player_));
  }
  bool TryToWatchAd(const Corvanta::Ads::PlacementId& placement) override {
    if (!player_ || playing_) return false;
    // State is set before the step starts because the step may answer inside the call; set
    // afterwards, it would overwrite the answer and leave the handler busy for good.
    playing_ = true;
    lastPlacementId_ = placement.Value;
    isAvailableProperty_.SetValue(false);
    std::weak_ptr<bool> alive = alive_;
    player_([this, alive](bool watched) {
      // The step can outlive this handler, for example when SetAdPlayer replaces it. The weak
      // pointer has then expired, and the late answer must not touch `this`.
      if (alive.expired()) return;
      playing_ = false;
      // Reward has to go before closed: OnClosed removes the in-progress mark, and OnReward
      // ignores a reward that finds no mark.
      if (watched) DispatchReward();
      DispatchClosed();
      isAvailableProperty_.SetValue(true);
    });
    return true;
  }

 private:
  BaseAdMediator::AdPlayer player_;
  bool playing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

// The placement's own id is out of reach here (the derived part is gone): its show, if any, is found
// by its owner.
BaseAdMediator::~BaseAdMediator() {
  Clear();
  auto& shows = ShowsInProgress();
  // Erasing while walking the map: erase returns the next valid iterator, so the loop must not
  // advance again after it.
  for (auto it = shows.begin(); it != shows.end();) it = it->second == this ? shows.erase(it) : std::next(it);
}

bool BaseAdMediator::InProgress() const { return ShowsInProgress().count(PlacementId()) != 0; }

// Switching on makes this object the owner of the placement's show. Switching off works only for
// the owner, so a close or failure heard by another mediator of the placement leaves the running
// show marked.
void BaseAdMediator::SetInProgress(bool on) {
  auto& shows = ShowsInProgress();
  auto it = shows.find(PlacementId());
  if (on)
    shows[PlacementId()] = this;
  else if (it != shows.end() && it->second == this)
    shows.erase(it);
}

void BaseAdMediator::Unsubscribe() {
  for (auto* s : {&onRewardSub_, &onFailSub_})
    if (*s) (*s)->Dispose(), s->reset();
  if (onCloseSub_) onCloseSub_->Dispose(), onCloseSub_.reset();
  if (onAvailableSub_) onAvailableSub_->Dispose(), onAvailableSub_.reset();
}

// May run again at any time to rebind. Without an active module, a handler or a profile it returns
// before changing anything, so an earlier binding stays as it was.
void BaseAdMediator::Init() {
  if (!module_ || !module_->IsActive()) return;
  Corvanta::Ads::IAdPlacementHandler* handler = nullptr;
  if (!module_->TryGetPlacementHandler(PlacementId(), handler) || !handler) {
    Platform::Log::Error(kArea, "There is no placement handler for " + PlacementId());
    return;
  }
  auto profile = module_->Profile();
  if (!profile) return;
  handler_ = handler;
  ownHandler_.reset();
  data_ = profile->GetRewardedAdData(PlacementId());
  moduleSubs_.clear();
  moduleSubs_.push_back(module_->OnPeriodChanged.Subscribe([this] { ForceUpdateState(); }));
  moduleSubs_.push_back(module_->OnPaymentChanged.Subscribe([this] { ForceUpdateState(); }));
  // A new day and a late-confirmed payment bind the placement again (its settings and conditions
  // anew).
  for (Platform::Event<>* rebind : {&module_->OnDayChanged, &module_->OnLatePaymentSuccess})
    moduleSubs_.push_back(rebind->Subscribe([this] {
      Init();
      ForceUpdateState();
    }));
  config_ = module_->Config();
  settings_ = config_ ? config_->TryGetSettingsByPlacementId(PlacementId()) : nullptr;
  // The old handler subscriptions go before new ones are made; otherwise a rebind would deliver
  // one event twice to this object.
  Unsubscribe();
  onCloseSub_ = handler_->SubscribeOnClosed([this] { OnClosed(); });
  onRewardSub_ = handler_->SubscribeOnReward([this](const std::string& p) { OnReward(p); });
  onAvailableSub_ = handler_->IsAvailable().Subscribe([this](const bool& ready) { OnStateChanged(ready); });
  onFailSub_ = handler_->SubscribeOnFail([this](const std::string& p) { OnFail(p); });
  // Conditions must be built before the state is told, since OnStateChanged calls IsAvailable,
  // which walks them.
  OnInit();
  OnStateChanged(handler_->IsAvailable().Value());
}

// Replaces the service's handler with one made of `player`. Settings, counters and conditions are
// dropped and OnInit is not run, so the placement is offered whenever the step is ready and no
// show of it is in progress.
void BaseAdMediator::SetAdPlayer(AdPlayer player) {
  Clear();
  config_.reset();
  settings_ = nullptr;
  data_.reset();
  conditionCheckers_.clear();
  timeConditionChecker_ = nullptr;
  ownHandler_ = std::make_shared<PlayerHandler>(std::move(player));
  handler_ = ownHandler_.get();
  onCloseSub_ = handler_->SubscribeOnClosed([this] { OnClosed(); });
  onRewardSub_ = handler_->SubscribeOnReward([this](const std::string& p) { OnReward(p); });
  onAvailableSub_ = handler_->IsAvailable().Subscribe([this](const bool& ready) { OnStateChanged(ready); });
  onFailSub_ = handler_->SubscribeOnFail([this](const std::string& p) { OnFail(p); });
  OnStateChanged(handler_->IsAvailable().Value());
}

// Starts the condition list afresh, so an override calls this first and appends its own checkers
// afterwards; the other order would lose them. Without settings no checker is added, and
// IsAvailable refuses a service placement anyway.
void BaseAdMediator::OnInit() {
  conditionCheckers_.clear();
  timeConditionChecker_ = nullptr;
  if (!settings_ || !data_ || !module_) return;
  Corvanta::Ads::IAdsModule* module = module_;
  auto time = std::make_unique<CC::TimeConditionChecker>(data_, settings_->PeriodOffset, settings_->MaxViewPerPeriod,
                                                         [module] { return module->Now(); });
  // The raw pointer is taken before ownership moves into the list. It stays valid until the list
  // is cleared, which is why both are reset together.
  timeConditionChecker_ = time.get();
  conditionCheckers_.push_back(std::move(time));
  auto profile = module_->Profile();
  // Read once per binding, 0 without a payment history. A late-confirmed payment reaches the
  // checker through the rebind in Init, while the profile itself is fetched through the function
  // passed below.
  const std::int32_t firstPurchase =
      profile && profile->PaymentHistory ? profile->PaymentHistory->firstPurchaseOnCompletedLevel : 0;
  conditionCheckers_.push_back(std::make_unique<CC::LevelAndAttemptPurchaseConditionChecker>(
      firstPurchase, settings_->MinLevelAndZeroAttemptPurchaseThreshold, settings_->MinLevelThreshold,
      [module] { return module->Profile(); }));
}

bool BaseAdMediator::CheckConditions() const {
  for (const auto& c : conditionCheckers_)
    if (!c->Check()) return false;
  return true;
}

bool BaseAdMediator::CheckItCapped() const { return handler_ && handler_->IsCapped(PlacementId()); }

// A placement the settings do not name is not offered (only a player-step placement has none).
bool BaseAdMediator::IsAvailable() const {
  if (!handler_ || !isAdVideoAvailable_ || InProgress()) return false;
  if (!ownHandler_ && !settings_) return false;
  return CheckConditions();
}

// Tells listeners the present answer even when it has not changed, without asking the handler
// again about readiness or its cap.
void BaseAdMediator::ForceUpdateState() { StateChanged.Invoke(IsAvailable()); }

void BaseAdMediator::OnStateChanged(bool isReady) {
  // Readiness and the handler's cap are folded into one stored flag here; IsAvailable reads the
  // flag and does not query the cap itself.
  isAdVideoAvailable_ = isReady && !CheckItCapped();
  StateChanged.Invoke(IsAvailable());
}

// The callback is kept only for a show that starts: a refusal by the handler clears it, and an
// unavailable placement never stores it but shows the module's notice instead.
void BaseAdMediator::TryWatch(std::function<void()> onSuccess) {
  if (IsAvailable()) {
    onSuccessCallback_ = std::move(onSuccess);
    // In progress before the show starts: a handler may answer at once.
    SetInProgress(true);
    if (handler_->TryToWatchAd(PlacementId())) {
      // Watch events are reported for the service's ads only, not for a supplied play step.
      if (module_ && !ownHandler_) module_->SendWatchEvent(PlacementId(), Corvanta::Ads::AdsWatchStatus::StartWatch);
      StateChanged.Invoke(IsAvailable());
    } else {
      SetInProgress(false);
      onSuccessCallback_ = nullptr;
    }
    return;
  }
  if (module_) module_->ShowUnavailable();
}

// Mediators sharing a placement may all hear the same reward. The mark decides which one acts, and
// removing it makes a repeated reward for the same show fall through.
void BaseAdMediator::OnReward(const std::string& placement) {
  if (placement != PlacementId() || !handler_) return;
  // Another object of this placement started the show: it counts the view.
  auto& shows = ShowsInProgress();
  auto it = shows.find(PlacementId());
  if (it == shows.end() || it->second != this) return;
  Platform::Log::Info(kArea, "OnReward for " + placement);
  SetInProgress(false);
  if (data_) {
    // Taken before CountView runs, so that 0 still means this view is the first of its period.
    const bool firstOfRun = data_->showCountPerPeriod == 0;
    const std::int64_t period = timeConditionChecker_ ? timeConditionChecker_->GetPeriod() : 0;
    data_->CountView();
    if (firstOfRun && module_) {
      data_->SetLastCollectedPeriod(period);
      const std::int64_t nowSeconds = module_->Now() / 1000;
      // Rounds down to the start of the UTC day: 200000 has remainder 27200 and gives 172800. The
      // extra addition and modulo keep the remainder non-negative, so -1 gives -86400 rather than
      // 0. Later views of the period leave this start alone.
      data_->SetLastCounterStartTimeUnixSeconds(nowSeconds - ((nowSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
    }
  }
  if (module_ && !ownHandler_) module_->SendWatchEvent(PlacementId(), Corvanta::Ads::AdsWatchStatus::Reward);
  // The step runs once: a later reward of this placement does not run it again.
  auto callback = std::move(onSuccessCallback_);
  onSuccessCallback_ = nullptr;
  ForceUpdateState();
  if (callback) callback();
}

// A failed show drops its callback without running it, and no view is counted.
void BaseAdMediator::OnFail(const std::string& placement) {
  if (placement != PlacementId()) return;
  SetInProgress(false);
  onSuccessCallback_ = nullptr;
  ForceUpdateState();
}

// Also follows a rewarded show, where OnReward has already removed the mark; the second removal
// then does nothing.
void BaseAdMediator::OnClosed() {
  SetInProgress(false);
  ForceUpdateState();
}

// Ends the subscriptions and the pending callback but keeps the handler and the in-progress mark.
// Unbind and the destructor remove the mark themselves.
void BaseAdMediator::Clear() {
  Unsubscribe();
  onSuccessCallback_ = nullptr;
  moduleSubs_.clear();
  OnClear();
}

void BaseAdMediator::Unbind() {
  Clear();
  SetInProgress(false);
  // A supplied play step survives unbinding, but with the flag off and the subscriptions gone the
  // placement stays unavailable until Init or SetAdPlayer binds it again.
  if (!ownHandler_) handler_ = nullptr;
  isAdVideoAvailable_ = false;
  module_ = nullptr;
}

// Starts a show on the handler's readiness alone, passing over settings, conditions and cap. The
// reward still comes through OnReward and so counts as a normal view.
void BaseAdMediator::TestWatch() {
  if (!handler_ || !handler_->IsAvailable().Value()) {
    Platform::Log::Info("ADS::", PlacementId() + " is not available");
    return;
  }
  if (module_ && module_->InterstitialDisabled()) {
    Platform::Log::Info("ADS::", PlacementId() + " not available because ANRD");
    return;
  }
  const std::string placement = PlacementId();
  onSuccessCallback_ = [placement] { Platform::Log::Info("ADS::", "Watched ad " + placement); };
  SetInProgress(true);
  if (handler_->TryToWatchAd(placement)) {
    if (module_) module_->SendWatchEvent(placement, Corvanta::Ads::AdsWatchStatus::StartWatch);
  } else {
    SetInProgress(false);
  }
}

}  // namespace Tillbrook::Game

#include "ads/PlayForAdMediator.h"

namespace Tillbrook::Game {

void PlayForAdMediator::OnInit() {
  // The common conditions come first; the coin and free-round limits are added from the first row
  // with this placement's id. With no such row, only the common ones apply.
  BaseAdMediator::OnInit();
  if (!config_ || !module_) return;
  for (const AdsPlacementSettingsFreeRound& s : config_->settingsFreeRounds)
    if (s.PlacementId == PlacementId()) {
      Corvanta::Ads::IAdsModule* module = module_;
      conditionCheckers_.push_back(
          std::make_unique<CC::CoinsConditionChecker>(s.MaxCoins, s.MaxFreeRounds, [module] { return module->Profile(); }));
      return;
    }
}

// Settings of another kind keep the defaults and add no condition of their own.
void AdditionalRewardForAdMediator::OnInit() {
  BaseAdMediator::OnInit();
  if (!config_ || !settings_) return;
  for (const AdsPlacementSettingsAdditionalReward& s : config_->settingsAdditionalRewards)
    if (s.PlacementId == PlacementId()) {
      // Zero or a negative multiplier in the settings falls back to the default.
      multiplier_ = s.AdditionalRewardMultiplier > 0 ? s.AdditionalRewardMultiplier : kDefaultMultiplier;
      conditionCheckers_.push_back(std::make_unique<CC::UsesPerSessionConditionChecker>(data_, s.MaxViewPerSession));
      return;
    }
  Platform::Log::Error(kArea, std::string("Invalid settings type for ") + PlacementId());
}

void DoubleHarvestAdPlacement::OnInit() {
  BaseAdMediator::OnInit();
  if (!config_ || !settings_) return;
  for (const AdsPlacementSettingsHarvestReward& s : config_->settingsHarvest)
    if (s.PlacementId == PlacementId()) {
      // Only a value above 1 is accepted, since multiplying by 1 would leave the harvest
      // unchanged; 1 or less falls back to the default.
      multiplier_ = s.RewardMultiplier > 1 ? s.RewardMultiplier : kDefaultMultiplier;
      return;
    }
  Platform::Log::Error(kArea, std::string("Invalid settings type for ") + PlacementId());
}

void ExtraCardsForAdMediator::OnInit() {
  BaseAdMediator::OnInit();
  if (!config_ || !settings_) return;
  for (const AdsPlacementSettingsExtraCards& s : config_->settingsExtraCards)
    if (s.PlacementId == PlacementId()) {
      // Negative amounts in the settings count as 0, so neither value can turn into a deduction.
      extraCards_ = std::max(0, s.ExtraCards);
      maxTimesPerGame_ = std::max(0, s.MaxTimesPerGame);
      conditionCheckers_.push_back(std::make_unique<CC::UsesPerSessionConditionChecker>(data_, s.MaxViewPerSession));
      return;
    }
  Platform::Log::Error(kArea, std::string("Invalid settings type for ") + PlacementId());
}

// Someone who has never purchased qualifies with any balance; a payer only when unable to afford
// the level and the extra cards together. With prices 900 and 500, a payer holding 1399 coins
// qualifies and one holding 1400 does not.
bool ExtraCardsForAdMediator::IsAvailableForCase(std::int32_t purchases, std::int64_t coins, std::int64_t levelPrice,
                                                 std::int64_t addCardsPrice) {
  return purchases <= 0 || coins < levelPrice + addCardsPrice;
}

// The result points into the config held by config_, so it must not be kept across a rebind.
const AdsPlacementSettingsLootbox* LootboxForAdMediator::LootboxSettings() const {
  if (!config_ || !settings_) return nullptr;
  for (const AdsPlacementSettingsLootbox& s : config_->settingsLootboxes)
    if (s.PlacementId == PlacementId()) return &s;
  return nullptr;
}

// Checks the same conditions as the base except the time one, recognised by its pointer. A used-up
// period therefore does not make the lootbox unavailable here; GetCounterValue tells how many
// views are left.
bool LootboxForAdMediator::IsAvailable() const {
  if (!AdReady() || !settings_) return false;
  for (const auto& c : conditionCheckers_)
    if (c.get() != timeConditionChecker_ && !c->Check()) return false;
  return true;
}

std::int32_t LootboxForAdMediator::GetCounterValue() const {
  if (!settings_) return 0;
  const std::int32_t used = data_ ? data_->showCountPerPeriod : 0;
  // Not clamped: 5 allowed and 2 used gives 3, but 3 allowed and 5 used gives -2. Missing counters
  // count as no views used.
  return settings_->MaxViewPerPeriod - used;
}

// Gives the seconds left until the next period, not its timestamp. With the next start at 172800
// and the clock at 172000500 ms, the result is 800. Unbound, it is 0.
std::int64_t LootboxForAdMediator::GetNextPeriodStartSeconds() const {
  if (!timeConditionChecker_ || !module_) return 0;
  return timeConditionChecker_->GetNextPeriodStartSeconds() - module_->Now() / 1000;
}

void LootboxForAdMediator::OnStateChanged(bool isReady) {
  // The base goes first because it stores the new readiness, which the icon's state should be
  // asked after.
  BaseAdMediator::OnStateChanged(isReady);
  MarketIconStateChanged.Invoke(IsAvailableIcon());
}

void LootboxForAdMediator::OnReward(const std::string& placement) {
  // The view is counted and the success callback has run before the icon's listeners are told.
  // They are told even when the base ignored the reward.
  BaseAdMediator::OnReward(placement);
  MarketIconStateChanged.Invoke(IsAvailableIcon());
}

// Draws one reward in up to three steps: a jackpot fixed by the total view count, else one of two
// tables with equal chance, then a row of that table by weight. An empty table gives an empty
// result.
std::vector<RewardData> LootboxForAdMediator::GetRewardItem(const AdsPlacementSettingsLootbox& settings,
                                                            std::int32_t showCountTotal, Platform::RandomGenerator& random) {
  const auto& jackpots = settings.JackpotIndexes;
  // The count must equal a listed index exactly: with indexes 5 and 20, a count of 5 pays the
  // whole JackpotValue and 6 goes on to the tables.
  if (!settings.JackpotValue.empty() && std::find(jackpots.begin(), jackpots.end(), showCountTotal) != jackpots.end())
    return settings.JackpotValue;
  const auto& table = random.Range(0, 2) == 1 ? settings.LootboxRewardsOther : settings.LootboxRewardsCoins;
  if (table.empty()) return {};
  std::int64_t total = 0;
  // Negative weights count as 0 here and in the walk below; both must treat them alike, or the
  // running sum would not end at the total. The sum is 64-bit so that large weights cannot
  // overflow it.
  for (const LootboxRewardItem& row : table) total += std::max(0, row.Weight);
  // 1 <= r < total (1 when the total is 1), as the tables were weighed.
  const std::int32_t r = total <= 1 ? 1 : random.Range(1, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  // The first row is the answer when no running sum exceeds r, which happens only with a total of
  // 0 or 1.
  const LootboxRewardItem* chosen = &table.front();
  std::int64_t sum = 0;
  for (const LootboxRewardItem& row : table) {
    sum += std::max(0, row.Weight);
    // Weights 3 and 7 give r from 1 to 9: 1 and 2 take the first row (3 > r), 3 to 9 the second
    // (10 > r). A row of weight 0 does not raise the sum and so cannot be picked by this test.
    if (sum > r) {
      chosen = &row;
      break;
    }
  }
  RewardTypes type = chosen->Type;
  if (chosen->IsRandomType) {
    const auto& candidates = settings.RandomRewardTypesCandidates;
    // Only the type is redrawn, each candidate equally likely; the count stays that of the chosen
    // row.
    type = candidates.empty()
               ? RewardTypes::freeLevels
               : candidates[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(candidates.size())))];
  }
  Platform::Log::Info(
      kArea, "GetLootboxReward : weight = " + std::to_string(chosen->Weight) + ", total = " + std::to_string(chosen->Count));
  return {RewardData{type, chosen->Count, {}}};
}

// Draws by the total view count and hands the result to the presenter; nothing is added to the
// profile here. An empty draw shows nothing, and a generator set in random_ takes the place of the
// global one.
void LootboxForAdMediator::ShowReward() {
  const AdsPlacementSettingsLootbox* settings = LootboxSettings();
  if (!settings || !data_) {
    Platform::Log::Error(kArea, "the lootbox has no settings of its kind: no reward is drawn");
    return;
  }
  std::vector<RewardData> rewards =
      GetRewardItem(*settings, static_cast<std::int32_t>(data_->showCountTotal), random_ ? *random_ : Platform::Random::Global());
  if (rewards.empty()) return;
  if (presenter_) presenter_(std::move(rewards));
}

}  // namespace Tillbrook::Game
