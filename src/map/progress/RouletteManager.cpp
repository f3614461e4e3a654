/*
 * Runs the star wheel from filling to payout. Stars go into the wheel record of the profile, and a
 * complete record makes the map queue a chain of steps that load the bundle, show badge and
 * dialogs, and unload again. A draw picks a prize type by weight; it waits in the record as
 * pending until ApplyReward closes the wheel and grants it through a prepared model. The record is
 * fetched from the profile at each use, and its target must be set again after the wheel's index
 * changes. Callbacks that outlive a call hold handles and check them before use.
 */
#include "map/progress/RouletteManager.h"

#include <algorithm>
#include <any>
#include <map>
#include <nlohmann/json.hpp>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "map/progress/RouletteActions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "services/AnalyticsEvent.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "RouletteManager:";
}

Platform::Routine RouletteManager::Init() {
  config_ = services_.config ? services_.config() : nullptr;
  if (!config_) {
    Platform::Log::Warning(kArea, "no RouletteConfig delivered; the wheel has no targets and no prizes");
    config_ = std::make_shared<RouletteConfig>();
  }
  // Needs config_, because the models are built from its tables.
  CalculateRewards();
  SetIsInitialized(true);
  // Adds nothing, but brings the stored wheel's target in line with the configuration and sets
  // lastStars_ to the stored progress.
  AddStars(0);
  return {};
}

const RouletteConfig& RouletteManager::Config() const {
  // Covers calls made before Init. The object is static so that the returned reference stays
  // valid.
  static const RouletteConfig defaults;
  return config_ ? *config_ : defaults;
}

std::shared_ptr<RadevoRouletteData> RouletteManager::RouletteData() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->UserRouletteData : nullptr;
}

// ---- filling ----

void RouletteManager::InitStarsToCompleteValue(RadevoRouletteData& data) const {
  // The target is looked up again on each call, so a changed configuration also reaches a wheel in
  // progress: a stored 20 becomes 25 if the list now says 25 for this index.
  const std::int32_t target = Config().TargetOf(data.Index());
  // Without a configured target the wheel would be complete with no star at all: it waits instead.
  if (target < 1) {
    // A usable target from an earlier configuration is kept; only a missing one is replaced by the
    // unreachable value.
    if (data.StarsToComplete() < 1) data.SetStarsToComplete(INT32_MAX);
    return;
  }
  // A new wheel is stored before its first target is set; a wheel in use without one is a damaged
  // save, which is said before the configured target replaces it.
  const bool inUse = data.StarsProgress() > 0 || data.StarsRemains() > 0 || data.Index() > 0 ||
                     data.PendingReward() != RouletteRewardType::None || data.PendingPaidReward() != RouletteRewardType::None;
  // Has to be tested before SetStarsToComplete below, which overwrites the evidence. It only
  // reports, and the wheel is repaired either way.
  if (data.StarsToComplete() < 1 && inUse)
    Platform::Log::Error(
        kArea, "the stored wheel " + std::to_string(data.Index()) + " holds " + std::to_string(data.StarsProgress()) +
                   " stars but no target (a damaged save); its configured target " + std::to_string(target) + " is taken");
  data.SetStarsToComplete(target);
}

void RouletteManager::AddStars(std::int32_t stars) {
  const auto data = RouletteData();
  if (!data) {
    Platform::Log::Error(kArea, "no player profile; " + std::to_string(stars) + " stars do not reach the wheel");
    return;
  }
  InitStarsToCompleteValue(*data);
  // Taken before the new stars go in, so it holds the progress from which the gain started: with 7
  // stars and 3 more, it is 7.
  lastStars_ = data->StarsProgress();
  data->AddStars(stars);
  // These stars now belong to the record. Left in place, InfoDialogStarsAmount would count the
  // round's stars twice.
  startFromLastGameSession_ = 0;
}

// Between the win dialog and the booking, the round's stars exist only in
// startFromLastGameSession_. With 7 in the record and 3 just won, this already shows 10.
std::int32_t RouletteManager::InfoDialogStarsAmount() const {
  const auto data = RouletteData();
  return (data ? data->StarsProgress() : 0) + startFromLastGameSession_;
}

// Only previews the gain and leaves the record alone; AddStars does the booking. With 18 of 20
// stars and 5 won, the badge runs from 18 to min(23, 20) = 20, so it does not overshoot its
// target. Without a record just the name is filled in.
RouletteLevelEndBadgeData RouletteManager::AddBadgeToWinDialog(std::int32_t roundStars) {
  startFromLastGameSession_ = roundStars;
  RouletteLevelEndBadgeData badge;
  badge.badgeName = LEVEL_END_BADGE_NAME;
  if (const auto data = RouletteData()) {
    badge.prevMultiplier = data->StarsProgress();
    badge.newMultiplier = std::min(data->StarsProgress() + roundStars, data->StarsToComplete());
    badge.additionalData = data->StarsToComplete();
  }
  return badge;
}

// ---- the draw ----

const RouletteRewardsInfoDictionary& RouletteManager::RewardsInfo(bool isPaid) const {
  // The album event is asked about on each call, so two calls can give different free tables.
  const bool album = services_.albumEventRuns && services_.albumEventRuns();
  return Config().GetRewardsInfo(isPaid, album);
}

// An entry for which no model can be made is left out, so callers of Find must expect a prize to
// be missing.
RouletteRewardModels RouletteManager::CreateRewardsModels(bool isPaid) const {
  RouletteRewardModels models;
  for (const auto& [type, info] : RewardsInfo(isPaid))
    if (auto model = CreateRouletteReward(type, info, Config(), isPaid, grants_)) models.Set(type, std::move(model));
  // The fallback prize is always grantable, so that a broken table never leaves a spun wheel empty.
  if (!models.ContainsKey(kFallbackReward)) {
    // Also reached when the table lists the fallback type but no model could be made from that
    // entry. It then becomes a coin prize with a count of 1.
    RouletteRewardInfo fallback;
    fallback.RewardData.RewardType = RewardTypes::coins;
    fallback.RewardData.Count = 1;
    if (auto model = CreateRouletteReward(kFallbackReward, fallback, Config(), isPaid, grants_))
      models.Set(kFallbackReward, std::move(model));
  }
  return models;
}

// The free models reflect the album event as it stands at this moment. They have to be calculated
// again to follow a later change of table.
void RouletteManager::CalculateRewards() {
  regularRewards_ = CreateRewardsModels(false);
  paidRewards_ = CreateRewardsModels(true);
}

bool RouletteManager::CheckRewardAvailable(RouletteRewardType type) const {
  if (type != RouletteRewardType::HarvestSpeedUp) return true;
  // Without a running harvest (no factor, or a negative one) there is nothing to speed up.
  if (!services_.harvestSpeedUpFactor) return false;
  const float factor = services_.harvestSpeedUpFactor();
  // A factor of 1.0 leaves the prize available, while 1.5 rules it out.
  return factor >= 0.0f && !(factor > 1.0f);
}

// Unavailable prizes are removed before the weights are added up, so their share passes to the
// others: with weights 50, 30 and 20 and the last one unavailable, the total is 80, not 100. A
// result of None means that this draw gave nothing, and the caller has to deal with it.
RouletteRewardType RouletteManager::GenerateReward(bool isPaid) const {
  std::vector<std::pair<RouletteRewardType, std::int32_t>> entries;
  for (const auto& [type, info] : RewardsInfo(isPaid))
    if (CheckRewardAvailable(type)) entries.emplace_back(type, info.Weight);
  // Summed in 64 bits because several large weights could exceed 32 bits. The roll takes a 32-bit
  // bound, so the total is capped there.
  std::int64_t total = 0;
  for (const auto& e : entries) total += std::max(e.second, 0);
  const std::int32_t roll =
      total > 0 ? Platform::Random::Range(0, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX))) : 0;
  std::int64_t sum = 0;
  for (const auto& [type, weight] : entries) {
    // The weight of a None entry is still part of the total, so a roll that falls beyond the real
    // prizes ends the loop without a prize.
    if (type == RouletteRewardType::None) continue;
    sum += std::max(weight, 0);
    if (sum >= roll) return type;
  }
  return RouletteRewardType::None;
}

// Turns a None from a draw into another try, up to kMaxDraws times, so the caller always receives
// a real prize type. The limit keeps a table without prizes from looping forever.
RouletteRewardType RouletteManager::GetCurrentRewardType(bool isPaid) const {
  for (int i = 0; i < kMaxDraws; ++i) {
    const RouletteRewardType drawn = GenerateReward(isPaid);
    if (drawn != RouletteRewardType::None) return drawn;
  }
  Platform::Log::Error(kArea, std::string("configuration error: the ") + (isPaid ? "paid" : "free") +
                                  " wheel's table yields no prize; the fallback prize " +
                                  RouletteRewardTypeName(kFallbackReward) + " is given");
  return kFallbackReward;
}

// A pending prize may come from a table that no longer applies, such as one drawn from the album
// table and still waiting when the event ends. Clearing it to None allows a new draw. The fallback
// type is kept even when no table lists it, because CreateRewardsModels supplies a model for it.
void RouletteManager::TryClearPendingRewardIfObsolete() {
  const auto data = RouletteData();
  if (!data) return;
  const auto keeps = [](const RouletteRewardsInfoDictionary& table, RouletteRewardType type) {
    return type == RouletteRewardType::None || type == kFallbackReward || table.ContainsKey(type);
  };
  if (!keeps(RewardsInfo(false), data->PendingReward())) data->SetPendingReward(RouletteRewardType::None);
  if (!keeps(Config().PaidRewards, data->PendingPaidReward())) data->SetPendingPaidReward(RouletteRewardType::None);
}

// Draws from the free table and counts the results without touching the record. Only real prizes
// count towards draws; for 1000 draws, more than 4000 + kMaxDraws misses end the run early. The
// logged share is a whole percentage rounded down: 337 of 1000 shows as 33.
std::vector<std::pair<RouletteRewardType, std::int64_t>> RouletteManager::TestRewardChances(std::int64_t draws) const {
  std::map<RouletteRewardType, std::int64_t> counts;
  std::int64_t misses = 0;
  for (std::int64_t got = 0; got < draws;) {
    const RouletteRewardType type = GenerateReward(false);
    if (type == RouletteRewardType::None) {
      // A table that yields nothing would never finish.
      if (++misses > draws * 4 + kMaxDraws) break;
      continue;
    }
    ++counts[type];
    ++got;
  }
  std::vector<std::pair<RouletteRewardType, std::int64_t>> out(counts.begin(), counts.end());
  for (const auto& [type, count] : out)
    Platform::Log::Info(kArea, std::string("type: ") + RouletteRewardTypeName(type) +
                                   ", amount: " + std::to_string(draws > 0 ? count * 100 / draws : 0));
  return out;
}

// ---- the dialogs ----

void RouletteManager::OnRewardSelected(RouletteRewardType type, bool paid) {
  const auto data = RouletteData();
  if (!data) return;
  // Free and paid prizes have separate places in the record, so both can be pending at once.
  if (paid)
    data->SetPendingPaidReward(type);
  else
    data->SetPendingReward(type);
}

RouletteRewardType RouletteManager::OnPaidSpinPurchased() {
  const auto data = RouletteData();
  if (!data) {
    Platform::Log::Error(kArea, "a paid spin was bought without a player profile");
    return RouletteRewardType::None;
  }
  // A paid prize that is already pending is kept, so a repeated call returns the same prize
  // instead of drawing again.
  if (data->PendingPaidReward() == RouletteRewardType::None) data->SetPendingPaidReward(GetCurrentRewardType(true));
  return data->PendingPaidReward();
}

// The target is set after Complete() so that it is looked up with the index the record has from
// then on. lastStars_ follows, so the next gain is measured from the new wheel's progress.
void RouletteManager::OnRouletteRewardApplied(RadevoRouletteData& data) {
  data.Complete();
  InitStarsToCompleteValue(data);
  lastStars_ = data.StarsProgress();
}

bool RouletteManager::ApplyReward(RouletteRewardType type, const std::string& from, const RouletteRewardModels& rewards,
                                  Platform::Vector3 position) {
  const auto data = RouletteData();
  if (!data) {
    Platform::Log::Error(kArea, "no player profile; the prize is not granted");
    return false;
  }
  // The wheel is closed before the model is looked up, so a false result further down does not
  // mean that the record is unchanged.
  OnRouletteRewardApplied(*data);
  const auto* found = rewards.Find(type);
  if (!found || !*found) {
    Platform::Log::Error(kArea, std::string(ClassName()) + ": no suitable handler for reward :" + RouletteRewardTypeName(type));
    return false;
  }
  RouletteRewardModel& model = **found;
  model.Apply();
  // Coin prizes are booked here, because the ledger needs the source of each amount. With a prize
  // of 500 and an ad bonus of 250, there are two bookings under different sources but a single
  // flight of 750.
  if (dynamic_cast<CoinsRouletteRewardModel*>(&model)) {
    AccountantManager* ledger = grants_->ledger.get();
    if (!ledger) {
      Platform::Log::Error(kArea, "no ledger; the coin prize is not booked");
    } else {
      ledger->ChangeAmountCoins(model.RewardAmount(), from, false);
      if (model.AdsRewardAmount() >= 1) ledger->ChangeAmountCoins(model.AdsRewardAmount(), "AdvertisementWheel", false);
    }
    FlyCoins(model.RewardAmount() + model.AdsRewardAmount(), position);
  }
  // Comes after the record and the ledger have changed, so that the save includes both.
  if (services_.saveProgressOnCloud) services_.saveProgressOnCloud();
  return true;
}

// Serves an ad that was watched after the prize had been paid. It grants only the bonus: the wheel
// is not completed again and the base prize is not repeated.
bool RouletteManager::ApplyLateAdBonus(RouletteRewardType type, const RouletteRewardModels& rewards, Platform::Vector3 position) {
  const auto* found = rewards.Find(type);
  if (!found || !*found) return false;
  RouletteRewardModel& model = **found;
  if (!model.HasAdBonus()) return false;
  model.ApplyAdWatchedBonus();
  if (dynamic_cast<CoinsRouletteRewardModel*>(&model)) {
    AccountantManager* ledger = grants_->ledger.get();
    if (!ledger) {
      Platform::Log::Error(kArea, "no ledger; the ad's coins are not booked");
      return false;
    }
    // With no coins to add there is nothing to book, animate or save, yet the call counts as
    // successful.
    if (model.AdsRewardAmount() < 1) return true;
    ledger->ChangeAmountCoins(model.AdsRewardAmount(), "AdvertisementWheel", false);
    FlyCoins(model.AdsRewardAmount(), position);
  } else {
    model.ApplyAdBonus();
  }
  if (services_.saveProgressOnCloud) services_.saveProgressOnCloud();
  return true;
}

void RouletteManager::FlyCoins(std::int32_t amount, Platform::Vector3 position) {
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  // The flight is only a display and books nothing itself, so a missing queue costs just the
  // animation.
  if (!queue) return;
  CurrencyFlightData flight;
  flight.dropPosition = position;
  // Runs when the coins land, possibly long after this call. It therefore captures the ledger's
  // handle and looks the ledger up again instead of keeping a raw pointer.
  flight.onArrived = [ledger = grants_->ledger] {
    if (AccountantManager* l = ledger.get()) l->UpdateCoinsView(nullptr);
  };
  queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, amount), CurrencyAction::FLYING_COINS,
                                                    std::any(std::move(flight)), Priority::MINOR));
}

void RouletteManager::SendAnalyticsEvent(const RouletteRewardModel& model, float timeBeforeSpin, const std::string& wheelType,
                                         std::int32_t stopFx) {
  if (!services_.sendAnalytics) return;
  const auto data = RouletteData();
  Corvanta::Analytics::HACustomEvent event(wheelType);
  event.AddParams("index", data ? data->Index() : 0);
  event.AddParams("waitDelay", Corvanta::Analytics::AnalyticsValue(static_cast<double>(timeBeforeSpin)));
  event.AddParams("prize", model.GetAsString());
  event.AddParams("stopFx", stopFx);
  services_.sendAnalytics(event);
}

// ---- the map ----

bool RouletteManager::IsPaidRouletteAvailable() const {
  // The index counts from 0 and the setting from 1: with PaidWheelIsAvailableFrom at 3, index 2 is
  // the first to qualify. The sum is made in 64 bits so that the largest index cannot overflow.
  const auto data = RouletteData();
  // The paid spin is offered only when it can be bought: an offer that can only fail would come back
  // after every wheel.
  return data && std::int64_t(data->Index()) + 1 >= Config().PaidWheelIsAvailableFrom && services_.paidSpinOnSale &&
         services_.paidSpinOnSale();
}

bool RouletteManager::NeedToShow() const {
  const auto data = RouletteData();
  if (!data) return false;
  // These three conditions match the three branches of ShowRouletteProgress; a new reason to show
  // something belongs in both.
  return data->ProgressStarsToShow() > 0 || data->IsComplete() || data->PendingPaidReward() != RouletteRewardType::None;
}

// Queues whatever the record calls for: new stars, a finished wheel, a paid prize still owed. The
// callback goes to exactly one taker, the last part that applies, because running it twice or not
// at all would upset the presenter's turn.
void RouletteManager::ShowRouletteProgress(std::function<void()> callback) {
  const auto data = RouletteData();
  ActionManager* queue = services_.actionQueue ? services_.actionQueue() : nullptr;
  if (!data || !queue) {
    Platform::Log::Error(kArea, "no wheel record or no action queue; the wheel shows nothing");
    if (callback) callback();
    return;
  }
  const bool paidPending = data->PendingPaidReward() != RouletteRewardType::None;
  bool handed = false;
  if (data->ProgressStarsToShow() > 0) {
    RouletteBadgeProgressData progress;
    progress.starsProgress = data->StarsProgress();
    progress.starsTotal = data->StarsToComplete();
    // The progress step takes the callback only if nothing follows it. With a complete wheel or a
    // pending paid prize, a later part reports the end.
    if (!data->IsComplete() && !paidPending) {
      progress.callback = callback;
      handed = true;
    }
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(progress)), RouletteActionTypes::SHOW_ROULETTE_BADGE_PROGRESS,
                                                Priority::MINOR));
    data->OnProgressShown();
  }
  if (data->IsComplete()) {
    // If a paid prize is pending as well, the finished wheel gets an empty callback and
    // ShowPendingPaidReward below receives the real one.
    ShowComplete(data, paidPending ? std::function<void()>() : callback);
    handed = handed || !paidPending;
  }
  if (paidPending) {
    ShowPendingPaidReward(data, callback);
    handed = true;
  }
  // Every path ends the presenter's turn: with nothing queued it ends now.
  if (!handed && callback) callback();
}

// Queues the steps in the order the player sees them, between loading and unloading the bundle.
// The caller must have checked that the queue exists, as it is dereferenced here without a test.
void RouletteManager::ShowComplete(const std::shared_ptr<RadevoRouletteData>& data, std::function<void()> callback) {
  ActionManager& queue = *services_.actionQueue();
  // Removes a callback left by ShowPendingPaidReward. On this path the badge's appear step carries
  // the callback instead.
  data->CallBack = nullptr;
  LoadResourcesAndWait(queue);
  queue.AddAction(std::make_shared<FXAction>(std::any(), RouletteActionTypes::SHOW_ROULETTE_BADGE_COMPLETE, Priority::MAJOR));
  queue.AddAction(std::make_shared<FXAction>(std::any(data), RouletteActionTypes::SHOW_RADEVO_ROULETTE_DIALOG, Priority::MAJOR));
  if (IsPaidRouletteAvailable())
    queue.AddAction(
        std::make_shared<FXAction>(std::any(data), RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG, Priority::MAJOR));
  RouletteBadgeAppearData appear;
  // The steps share the record rather than a copy, so the badge, queued now but shown after the
  // dialogs, sees the wheel as it stands by then.
  appear.RouletteData = data;
  appear.DisappearCallback = std::move(callback);
  queue.AddAction(
      std::make_shared<FXAction>(std::any(std::move(appear)), RouletteActionTypes::SHOW_ROULETTE_BADGE_APPEAR, Priority::MINOR));
  UnloadResourcesAndWait(queue);
  if (services_.askRater) services_.askRater();
}

void RouletteManager::ShowPendingPaidReward(const std::shared_ptr<RadevoRouletteData>& data, std::function<void()> callback) {
  ActionManager& queue = *services_.actionQueue();
  LoadResourcesAndWait(queue);
  // The paid dialog's step receives only the record, so the callback travels inside it.
  data->CallBack = std::move(callback);
  queue.AddAction(
      std::make_shared<FXAction>(std::any(data), RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG, Priority::MAJOR));
  UnloadResourcesAndWait(queue);
  if (services_.askRater) services_.askRater();
}

void RouletteManager::LoadResourcesAndWait(ActionManager& queue) {
  // Cleared before the load is requested, because a bundle that is already present may report back
  // at once. Clearing it afterwards would wipe out that report and the wait would not end.
  isSourceLoaded_ = false;
  if (services_.loadBundle) {
    auto handle = Platform::SceneObject::HandleOf(this);
    services_.loadBundle(kWheelBundle, [handle] {
      if (RouletteManager* m = handle.get()) m->isSourceLoaded_ = true;
    });
  } else {
    // Without a loader there is nothing to wait for, so the wait step passes straight away.
    isSourceLoaded_ = true;
  }
  WaitForAResult::Data wait;
  auto handle = Platform::SceneObject::HandleOf(this);
  // A module that is gone holds nothing back.
  wait.conditionCallback = [handle](bool& done) {
    const RouletteManager* m = handle.get();
    done = !m || m->isSourceLoaded_;
  };
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(wait)), WaitForAResult::kTypePrefix, Priority::MAJOR));
}

// Unloading is itself a queued step with no delay, so it takes its turn behind the dialogs.
// Calling unloadBundle directly would release the bundle before they had been shown.
void RouletteManager::UnloadResourcesAndWait(ActionManager& queue) {
  TimeIntervalCallbackAnimation::Data interval;
  interval.delay = 0;
  auto handle = Platform::SceneObject::HandleOf(this);
  interval.callback = [handle] {
    RouletteManager* m = handle.get();
    if (!m) return;
    if (m->services_.unloadBundle) m->services_.unloadBundle(kWheelBundle);
    m->isSourceLoaded_ = false;
  };
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(interval)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
}

}  // namespace Tillbrook::Game
