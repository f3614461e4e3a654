/*
 * Runs the map's harvest from ripening to payout, with an optional advertisement that multiplies
 * the coins. The harvest record holds the state: its progress events are turned into actions on
 * the action queue, and a timed wait asks it again when growth should be over. A collection
 * request goes through the offer dialog when an advertisement is available, otherwise straight to
 * booking. Both ways end in DoCollect, which checks ripeness again, books the coins, marks the
 * record collected and queues the display steps. Callbacks that may outlive the manager share a
 * flag that Destroy turns off.
 */
#include "map/harvest/RadevoHarvestManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/MapRecords.h"
#include "economy/AccountantManager.h"
#include "map/GladeCompleteDialog.h"
#include "map/harvest/HarvestAction.h"
#include "platform/engine/Log.h"
#include "resources/ObjectTemplate.h"
#include "services/AnalyticsEvent.h"
#include "services/NotificationManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
using Tillbrook::Utils::StringUtils;
namespace {

constexpr const char* kArea = "RadevoHarvestManager:";

// Rounds up, so a fractional coin goes to the player: 1.25 times 50 is 62.5 and gives 63. Results
// beyond the int32_t range stop at its limits, because casting an out-of-range double to an
// integer is undefined.
int32_t CeilTimes(float multiplier, int32_t value) {
  const float product = multiplier * static_cast<float>(value);
  const double c = std::ceil(static_cast<double>(product));
  if (c >= 2147483647.0) return INT32_MAX;
  if (c <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(c);
}

}  // namespace

// ---- the advertisement placement ----

void DoubleHarvestForAdMediator::TryWatch(std::function<void()> onRewarded) {
  if (!IsAvailable()) return;
  // One reward per advertisement, however often the network reports it.
  auto rewarded = std::make_shared<bool>(false);
  // The flag is held by shared_ptr so that copies of this callback see the same value. It is set
  // only on a watched report, so an unwatched one does not use up the reward, and before
  // onRewarded runs, so a report arriving during the reward is already refused.
  network_.show([onRewarded = std::move(onRewarded), rewarded](bool watched) {
    if (!watched || *rewarded || !onRewarded) return;
    *rewarded = true;
    onRewarded();
  });
}

// ---- the offer dialog ----

void HarvestDialogMediator::RegisterTemplate() {
  namespace RM = Corvanta::Core::ResourceManagement;
  // The offer reuses the question dialog's builder under its own name. If the question dialog is
  // not registered yet, nothing is registered here, so that one has to come first.
  if (const RM::ObjectTemplate::Builder* question = RM::ObjectTemplates::Find("Dialog", QuestionDialog::kClassName))
    RM::ObjectTemplates::Register("Dialog", kDialogName, *question);
}

HarvestDialogMediator::HarvestDialogMediator(int32_t coins, std::shared_ptr<DoubleHarvestForAdMediator> ad,
                                             std::function<void()> collect, std::function<void()> collectWithAd)
    : ad_(std::move(ad)), collect_(std::move(collect)), collectWithAd_(std::move(collectWithAd)) {
  data_.Value = coins;
  // Without an advertisement the multiplier is 1 and both amounts in the text are equal.
  data_.ValueWithAd = CeilTimes(ad_ ? ad_->Multiplier() : 1.0f, coins);
  data_.IsFirstShow = false;
}

InfoDialogData HarvestDialogMediator::GetData() {
  InfoDialogData data;
  using Corvanta::Core::Utils::CStringUtils;
  data.title = CStringUtils::Localize("harvest_button_title");
  // The plain amount picks the plural form of the text. The order of the list matters to the
  // template: plain coins first, then the coins with the advertisement.
  data.text = CStringUtils::FormatTemplate(
      CStringUtils::LocalizeCount("harvest_dialog_text", data_.Value),
      {StringUtils::ConvertToMoneyFormat(data_.Value), StringUtils::ConvertToMoneyFormat(data_.ValueWithAd)});
  data.buttonYesLabel = CStringUtils::Localize("standard_text_collect");
  data.buttonNoLabel = CStringUtils::Localize("harvest_dialog_watch_ad");
  return data;
}

// "NO" is no refusal here: GetData puts the watch-advertisement label on that button, so it leads
// to the advertisement just as "APPLY" does. Any other action only closes the dialog and collects
// nothing.
void HarvestDialogMediator::ActionHandler(const std::string& action) {
  CloseDialog();
  if (action == "YES") {
    if (collect_) collect_();
  } else if (action == "APPLY" || action == "NO") {
    if (ad_ && collectWithAd_) ad_->TryWatch(collectWithAd_);
  }
}

// ---- the manager ----

RadevoHarvestManager::RadevoHarvestManager(Services services) : services_(std::move(services)) {
  if (!services_.adMediator) services_.adMediator = std::make_shared<DoubleHarvestForAdMediator>();
  Initialize();
}

RadevoHarvestManager::~RadevoHarvestManager() { Destroy(); }

// The first progress update comes before Listen, so a change it raises does not reach this
// manager. CheckHarvest comes last, with the listener in place and the rewards counted, and starts
// the wait if the harvest is still growing.
void RadevoHarvestManager::Initialize() {
  UserHarvestData* harvest = services_.harvest.get();
  if (!harvest) {
    Platform::Log::Error(kArea, "no harvest record: the harvest is not shown");
    return;
  }
  const int64_t now = services_.now ? services_.now() : 0;
  harvest->SolveTimeIssues(now);
  harvest->UpdateProgress(now, true);
  // The glade the map's set-up completed (the set-up reported it and reset the glade's count).
  LastCompletedGlade = services_.completedGlade;
  Listen();
  GetAllHarvestRewards();
  CheckHarvest(true);
}

// The flag keeps a single handler registered. A second Add would overwrite progressHandler_, and
// StopListening could then no longer remove the first.
void RadevoHarvestManager::Listen() {
  if (listening_ || !services_.harvest) return;
  listening_ = true;
  progressHandler_ = services_.harvest->OnProgressChanged.Add(
      [this](HARVEST_PROGRESS progress, const std::string& context) { OnHarvestProgressChange(progress, context); });
}

void RadevoHarvestManager::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (services_.harvest) services_.harvest->OnProgressChanged.Remove(progressHandler_);
  progressHandler_ = 0;
}

void RadevoHarvestManager::Post(const char* type, Priority priority, std::any data) {
  if (services_.actionManager && !destroyed_)
    services_.actionManager->AddAction(std::make_shared<HarvestAction>(type, priority, std::move(data)));
}

// The display action is queued, and a ripe harvest's rewards are recounted, before HarvestProgress
// takes the new value.
void RadevoHarvestManager::OnHarvestProgressChange(HARVEST_PROGRESS progress, const std::string& context) {
  ShowHarvestProgress(progress, true, context);
  HarvestProgress = progress;
}

void RadevoHarvestManager::ShowHarvestProgress(bool idle, const std::string& progressContext) {
  if (services_.harvest) ShowHarvestProgress(services_.harvest->HarvestProgress(), idle, progressContext);
}

void RadevoHarvestManager::ShowHarvestProgress(HARVEST_PROGRESS progress, bool idle, const std::string& progressContext) {
  HarvestProgressAnimationData data;
  data.Progress = progress;
  data.Idle = idle;
  Post(HarvestAction::SHOW_HARVEST_PROGRESS, Priority::MAJOR, data);
  if (progress != HARVEST_PROGRESS::GROW_COMPLETE) {
    // Any state other than ripe arms the report again for the next ripening.
    readyReported_ = false;
    return;
  }
  GrowComplete();
  // One report per ripening: the map's entry pass shows a ready harvest again.
  if (readyReported_) return;
  readyReported_ = true;
  Corvanta::Analytics::HACustomEvent ready("harvestReady");
  ready.AddParams("from", progressContext);
  if (services_.sendAnalytics) services_.sendAnalytics(ready);
}

void RadevoHarvestManager::GrowComplete() {
  GetAllHarvestRewards();
  if (services_.notifications) services_.notifications->CreateBasicNotification(kHarvestRemainedNotification, 0);
}

// Gives 0 without a record, the same answer as for a ripe harvest, so the collecting methods test
// for the record before relying on it.
int64_t RadevoHarvestManager::GetTimeRemains() const {
  return services_.harvest ? services_.harvest->GetTimeRemains(services_.now ? services_.now() : 0) : 0;
}

int32_t RadevoHarvestManager::GetHarvestCoinsAmount() const {
  const int32_t base = services_.baseCoins ? services_.baseCoins() : 0;
  float m = services_.buffMultiplier ? services_.buffMultiplier() : 1.0f;
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(m > 0)) m = 1.0f;  // a broken multiplier never takes the harvest away
  return CeilTimes(m, base);
}

// The first entry carries the whole coin amount and each complete glade adds an entry with 0
// coins, so the entries sum to totalCoinsReward_. Rebuilding from scratch also drops an
// advertisement multiplier applied earlier.
void RadevoHarvestManager::GetAllHarvestRewards() {
  totalCoinsReward_ = GetHarvestCoinsAmount();
  HarvestRewards.clear();
  HarvestRewards.push_back(std::make_shared<HarvestReward>(0, "", totalCoinsReward_));
  if (!services_.levelMaps) return;
  for (const auto& map : services_.levelMaps()) {
    if (!map) continue;
    for (const auto& glade : map->Glades)
      if (glade && glade->IsComplete())
        HarvestRewards.push_back(std::make_shared<HarvestReward>(glade->Data ? glade->Data->HarvestId() : glade->Id, "", 0));
  }
}

void RadevoHarvestManager::CheckHarvest(bool initial) {
  if (!services_.harvest || destroyed_) return;
  const int64_t remains = services_.harvest->UpdateProgress(services_.now ? services_.now() : 0, initial);
  if (remains <= 0) return;
  // The former wait is stopped before it is replaced, so one timer at most is pending.
  harvestDelay_.Stop();
  harvestDelay_ = StartOnHost(services_.routineHost, HarvestDelay(remains));
}

Platform::Routine RadevoHarvestManager::HarvestDelay(int64_t seconds) {
  co_await Platform::RealSeconds{static_cast<float>(seconds)};
  // The record is asked again instead of being taken as ripe: if time still remains, CheckHarvest
  // starts another wait for the rest.
  CheckHarvest(false);
}

void RadevoHarvestManager::TryCollectHarvest() {
  if (destroyed_ || !services_.harvest) return;
  if (GetTimeRemains() <= 0) {
    CollectHarvest();
    return;
  }
  OnButtonClickedEarlyer.Invoke();
}

void RadevoHarvestManager::CollectHarvest() {
  // While an offer is open or a collection is running, further presses are ignored.
  if (isCollectPressed_) return;
  isCollectPressed_ = true;
  totalCoinsWithoutModifiers_ = totalCoinsReward_;
  const auto& ad = services_.adMediator;
  // The dialog is shown through the action queue, so without a queue the plain harvest is
  // collected at once, as it is without an advertisement.
  if (!ad || !ad->IsAvailable() || !services_.actionManager) {
    DoCollect();
    return;
  }
  ShowDialogAnimation::Data dialog;
  // Read once and captured, so the payout keeps the rate in force when the offer was made, even if
  // the mediator is cleared before the advertisement ends.
  const float multiplier = ad->Multiplier();
  auto alive = alive_;
  dialog.mediator = std::make_shared<HarvestDialogMediator>(
      totalCoinsReward_, ad,
      [this, alive] {
        if (*alive) DoCollect();
      },
      [this, alive, multiplier] {
        if (*alive) ApplyAdRewardAndDoCollect(multiplier);
      });
  // A closed dialog or an advertisement not watched leaves the harvest ready to collect again.
  dialog.onDisappearCallback = [this, alive] {
    if (*alive) isCollectPressed_ = false;
  };
  dialog.debugFrom = "RadevoHarvestManager";
  services_.actionManager->AddAction(std::make_shared<FXAction>(dialog, FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void RadevoHarvestManager::ApplyAdRewardAndDoCollect(float multiplier) {
  // Only a ripe harvest is doubled (an advertisement that ends after a collection pays nothing).
  if (destroyed_ || !services_.harvest || GetTimeRemains() > 0) return;
  // Set again because the dialog's disappearance may have cleared it while the advertisement ran.
  isCollectPressed_ = true;
  // The plain amount must be kept before the total is multiplied, since DoCollect books the
  // difference separately. With 63 coins and a multiplier of 2 the total becomes 126, and 63 are
  // reported as the advertisement's share.
  totalCoinsWithoutModifiers_ = totalCoinsReward_;
  totalCoinsReward_ = CeilTimes(multiplier, totalCoinsReward_);
  for (const auto& reward : HarvestRewards)
    if (reward) reward->Coins = CeilTimes(multiplier, reward->Coins);
  Corvanta::Analytics::HACustomEvent coins("getCoins");
  coins.AddParams("amount", totalCoinsReward_ - totalCoinsWithoutModifiers_);
  coins.AddParams("source", "AdvertisementHarvest");
  if (services_.sendAnalytics) services_.sendAnalytics(coins);
  DoCollect();
}

void RadevoHarvestManager::DoCollect() {
  UserHarvestData* harvest = services_.harvest.get();
  if (destroyed_ || !harvest) return;
  // Booked once per ready harvest: the record is collected in the same step, so a second request
  // (or a dialog answered twice) finds it growing.
  const int64_t now = services_.now ? services_.now() : 0;
  if (harvest->GetTimeRemains(now) > 0) {
    isCollectPressed_ = false;
    return;
  }
  isCollectPressed_ = true;
  Corvanta::Analytics::HACustomEvent get("getHarvest");
  get.AddParams("coins", totalCoinsWithoutModifiers_);
  get.AddParams("time", Corvanta::Analytics::AnalyticsValue(harvest->GetTimeAfter(now) * 1000));
  get.AddParams("timeToNext", Corvanta::Analytics::AnalyticsValue(harvest->GetGrowPeriod(now) / 60));
  if (services_.sendAnalytics) services_.sendAnalytics(get);
  if (services_.ledger) {
    // The hook gets the full total before either ledger change. The plain coins and the
    // advertisement's extra are booked as two entries, each with its own source; without an extra
    // there is just one.
    if (services_.beforeBooking) services_.beforeBooking(totalCoinsReward_);
    services_.ledger->ChangeAmountCoins(totalCoinsWithoutModifiers_, "Harvest", false);
    if (const int32_t extra = totalCoinsReward_ - totalCoinsWithoutModifiers_; extra != 0)
      services_.ledger->ChangeAmountCoins(extra, "AdvertisementHarvest", false);
  } else {
    Platform::Log::Error(kArea, "no coin ledger: the harvest's coins are not booked");
  }
  if (services_.saveProgressOnCloud) services_.saveProgressOnCloud();
  harvest->SetCollected(now);
  HarvestCollectAnimationData collect;
  collect.RewardCoins = totalCoinsReward_;
  ActionManager* queue = services_.actionManager;
  // Captures the queue and not the manager, so the completion is still reported after the manager
  // is gone. The queue itself has to outlive the animation.
  collect.OnCompleteCallback = [queue] {
    if (queue) queue->AddAction(std::make_shared<HarvestAction>(HarvestAction::HARVEST_ANIMATION_COMPLETED, Priority::MINOR));
  };
  Post(HarvestAction::SHOW_COLLECT_HARVEST, Priority::MINOR, collect);
  TimeIntervalCallbackAnimation::Data recheck;
  recheck.delay = 0.1f;
  recheck.callback = [this, alive = alive_] {
    if (!*alive) return;
    // The state moves on to growing quietly: the step after this one shows it.
    StopListening();
    // Also starts the wait for the next ripening. Listen must follow, or that ripening would never
    // reach the manager.
    CheckHarvest(false);
    Listen();
  };
  Post(HarvestAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR, recheck);
  HarvestProgressAnimationData growing;
  growing.Progress = HARVEST_PROGRESS::GROW_START;
  growing.Idle = true;
  Post(HarvestAction::SHOW_HARVEST_PROGRESS, Priority::MINOR, growing);
  // Released before the event, when the record is already marked collected, so listeners see a
  // finished collection.
  isCollectPressed_ = false;
  OnHarvestCollected.Invoke(HarvestRewards);
  if (services_.notifications) {
    // The ripe notice is scheduled one grow period ahead, and the reminder set by GrowComplete is
    // withdrawn because the harvest has been taken.
    services_.notifications->CreateBasicNotification(kHarvestCompleteNotification, harvest->GetGrowPeriod(now));
    services_.notifications->CancelNotification(kHarvestRemainedNotification);
  }
  // The coins of the next harvest (the amount can change with the player's progress).
  totalCoinsReward_ = GetHarvestCoinsAmount();
  totalCoinsWithoutModifiers_ = totalCoinsReward_;
}

std::shared_ptr<IBaseDialogMediator> RadevoHarvestManager::GetGladeCompletedDialogMediator(
    const std::shared_ptr<UserGladeData>& userGladeData) {
  // A glade without catalogue data gives way to the last completed one. That one may lack the data
  // too, hence the checks on catalog below; with neither glade there is no dialog.
  std::shared_ptr<UserGladeData> glade = userGladeData && userGladeData->Data ? userGladeData : LastCompletedGlade;
  if (!glade) return nullptr;
  std::vector<RewardData> rewards = services_.finalRewards ? services_.finalRewards(glade->Id) : std::vector<RewardData>{};
  auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(glade, std::move(rewards), RewardServices::Default());
  const auto& catalog = glade->Data;
  auto mediator = std::make_shared<GladeCompleteDialogMediator>(catalog ? catalog->Harvest : nullptr,
                                                                catalog ? catalog->CompletedRewards : std::vector<RewardData>{},
                                                                services_.currentMapId ? services_.currentMapId() : 1, granter);
  // The manager keeps a share of each mediator it hands out so that Destroy can shut them down.
  gladeCompleteDialogMediators_.push_back(mediator);
  return mediator;
}

// May be called before the destructor, which calls it again to no effect. The shared flag goes
// down first, so dialog, advertisement and timer callbacks still pending do nothing from then on.
void RadevoHarvestManager::Destroy() {
  if (destroyed_) return;
  *alive_ = false;
  if (services_.adMediator) services_.adMediator->Clear();
  services_.adMediator.reset();
  for (const auto& mediator : gladeCompleteDialogMediators_)
    if (mediator) mediator->Destroy();
  gladeCompleteDialogMediators_.clear();
  StopListening();
  harvestDelay_.Stop();
  LastCompletedGlade.reset();
  HarvestProgress.Dispose();
  OnHarvestCollected.Clear();
  OnButtonClickedEarlyer.Clear();
  destroyed_ = true;
}

}  // namespace Tillbrook::Game
