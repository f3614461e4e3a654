/*
 * Connects the garden's rules to the player's profile, the reward ledger, the analytics and the
 * round. The controller decides what a pour or a harvest does and reaches the rest through
 * callbacks set up here, while the state itself stays in the profile's record, which is looked up
 * anew by each method that needs it. Drops won in a level enter through ApplyCollectedCurrency,
 * pours spend them through ChangeCurrency, and stage rewards leave through CollectPendingRewards.
 * Changes that belong together run inside InOneWrite. InitParts has to come first, since the other
 * methods use the configuration and the reward manager it creates.
 */
#include "events/vegetables/VegetablesManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/vegetables/VegetablesLevelEnd.h"
#include "game/table/GameSessionModel.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/sound/SoundKey.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kVegetablesManagerArea = "Vegetables";
// Sent as the type of the analytics events and passed as the source of collected rewards; the log
// area above has the same text but serves only the log.
constexpr const char* kType = "Vegetables";
}  // namespace

// ---- the granter ----

VegetablesRewardManager::VegetablesRewardManager(VegetablesManager& manager, RewardServices services)
    : BaseEventRewardManager(manager, std::move(services)), manager_(manager) {}

void VegetablesRewardManager::ApplyCollectedPoints() {
  VegetablesUserData* record = manager_.Record();
  if (!record || record->pendingCollectedPoints < 1) return;
  // The amount is copied before it is applied, so the event reports what was pending whatever
  // applying does to the field.
  const int32_t pending = record->pendingCollectedPoints;
  record->ApplyPendingPoints();
  Corvanta::Analytics::HACustomEvent e("tournamentGetPoints");
  e.AddParams("pointsAdd", pending);
  e.AddParams("place", 0);
  e.AddParams("triedGiveUp", Corvanta::Analytics::AnalyticsValue(record->currentSessionStats.has_value() &&
                                                                 record->currentSessionStats->triedGiveUpInLastGame));
  e.AddParams("type", kType);
  manager_.SendAnalytics(e);
}

void VegetablesRewardManager::AddSecondaryVegetableReward(const std::vector<RewardData>& rewards) {
  AccountantManager* l = ledger();
  if (!l) {
    Platform::Log::Error(kVegetablesManagerArea, "no ledger: a carrot's reward is not granted");
    return;
  }
  // Helpers and coins are booked at once under the same reason text. Entries with a count below
  // one are skipped, and a reward of another type is not booked here, so a pool that gains a new
  // type needs its own branch.
  for (const auto& r : rewards) {
    if (r.Count < 1) continue;
    if (IsRewardHelper(r.RewardType))
      l->ChangeFreeHelper(r.RewardType, r.Count, "CarrotReward");
    else if (r.RewardType == RewardTypes::coins)
      l->ChangeAmountCoins(r.Count, "CarrotReward", true);
  }
}

void VegetablesRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  manager_.SaveRecord();
}

// ---- the event ----

VegetablesManager::VegetablesManager(VegetablesServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                                     std::function<ActionManager*()> actions)
    : services_(std::move(services)), profile_(std::move(profile)), actions_(std::move(actions)) {}

BaseEventDataItem* VegetablesManager::EventRecord() const { return Record(); }

// The pointer is borrowed from the profile and is null without a profile or a record. Callers test
// it and use it only for the call at hand, as the profile may hold another record later.
VegetablesUserData* VegetablesManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->VegetablesUserData.get() : nullptr;
}

RewardServices VegetablesManager::RewardServicesNow() const {
  return services_.rewards ? *services_.rewards : RewardServices::Default();
}

void VegetablesManager::InitController() {
  VegetablesGardenWorld w;
  // The controller is a member and keeps these callbacks, so a shared pointer here would make the
  // manager keep itself alive. The weak one needs a manager already owned by a shared pointer:
  // called from the constructor, it would be empty and the record callback would return null.
  std::weak_ptr<VegetablesManager> weak = weak_from_this();
  auto self = [weak]() { return weak.lock(); };
  w.record = [self]() -> VegetablesUserData* {
    const auto m = self();
    return m ? m->Record() : nullptr;
  };
  // This one holds a plain pointer to the manager, which is enough because the configuration is
  // read while Init runs, not later.
  w.config = [this] { return config_; };
  w.changeCurrency = [self](int32_t amount) {
    if (const auto m = self()) m->ChangeCurrency(amount);
  };
  w.applyPoints = [self] {
    if (const auto m = self(); m && m->RewardManager()) m->RewardManager()->ApplyCollectedPoints();
  };
  w.grantCarrot = [self](const std::vector<RewardData>& rewards) {
    if (const auto m = self(); m && m->RewardManager()) m->RewardManager()->AddSecondaryVegetableReward(rewards);
  };
  w.isStageRewardClaimed = [self](int32_t stage) {
    const auto m = self();
    return m && m->IsStageRewardClaimed(stage);
  };
  w.send = [self](const Corvanta::Analytics::HACustomEvent& e) {
    if (const auto m = self()) m->SendAnalytics(e);
  };
  w.playPourSound = [] { DialogSounds::Play(SoundKey::FarmerContestPour); };
  w.metric = services_.metric;
  w.inOneWrite = [self](const std::function<void()>& change) {
    if (const auto m = self())
      m->InOneWrite(change);
    else
      change();
  };
  controller_.Init(std::move(w));
}

// The order matters: the configuration is settled first because the controller reads it in Init,
// and the record is created before the controller may ask for it. From here on the configuration
// is never null, which the methods below rely on without testing.
void VegetablesManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  if (!config_) {
    Platform::Log::Error(kVegetablesManagerArea, "no vegetables configuration: the defaults are used");
    config_ = std::make_shared<const VegetablesConfig>();
  }
  const auto profile = ProfileRecord();
  if (profile && !profile->VegetablesUserData) {
    profile->VegetablesUserData = std::make_shared<VegetablesUserData>();
    profile->VegetablesUserData->Notify();
  }
  InitController();
  rewardManager_ = std::make_unique<VegetablesRewardManager>(*this, RewardServicesNow());
  VegetablesLevelEndTemplates::RegisterPvpValueItem();
  // The subscriptions are made once, here. InitEvent initialises the same controller object again
  // instead of replacing it, so it does not subscribe a second time.
  modelChanged_ = controller_.GameplayModelChangedEvent.Subscribe([this] { OnGameplayModelChanged(); });
  newStage_ = controller_.NewStageAchievedEvent.Subscribe([this] { OnNewStageAchieved(); });
  // A record saved before the stage marks covered every tier gets them now.
  if (VegetablesUserData* record = Record()) {
    const auto stages = static_cast<size_t>(config_->LargestTierStageCount());
    if (record->stagesCompleted.size() < stages) {
      // Marks are only added, and the saved ones keep their values: 5 saved marks with a largest
      // tier of 8 stages gain three that are false.
      record->stagesCompleted.resize(stages, false);
      record->Notify();
    }
  }
}

void VegetablesManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  VegetablesUserData* record = Record();
  if (!record) return;
  InOneWrite([&] {
    InitEventDataItem();
    // The event's id is stored after the reset, because InitEventDataItem takes an empty id as the
    // sign of the player's first run. Stored earlier, it would hide that run and the favourable
    // deal would not be set.
    record->lastEventId = Model().currentEventId;
  });
  // The controller is initialised again after the record was reset, so that it starts from the new
  // run's state and not from the previous one's.
  InitController();
  rewardManager_ = std::make_unique<VegetablesRewardManager>(*this, RewardServicesNow());
}

void VegetablesManager::RefreshEvent() { BaseCalendarEventManager::RefreshEvent(); }

void VegetablesManager::ResetBeds() {
  VegetablesUserData* record = Record();
  if (!record) return;
  record->secondaryVegetablesState.clear();
  // Each bed starts at step 0 of 2 (empty, growing, ripe). The common kind is only a filler: a bed
  // gets its real kind when it starts to grow.
  for (int32_t i = 0; i < kBeds; ++i) record->secondaryVegetablesState.push_back({i, 2, 0, GrowType::Common});
}

// Puts the record at the start of a run: no poured drops, empty beds, the first tier's vegetable
// at stage 0 and cleared contest figures. It notifies once, at the end; InitEvent holds the
// profile's writes around it, so the reset and the new event id are saved together.
void VegetablesManager::InitEventDataItem() {
  VegetablesUserData* record = Record();
  if (!record) return;
  record->ResetData();
  record->pouredDrops = 0;
  record->freeDropsClaimed = false;
  // A player's first run deals the next round toward a win with cards left, so its drops come.
  if (record->lastEventId.empty())
    if (const auto profile = ProfileRecord()) profile->SetForcedBalancerForNextGame(GameBalancers::VictoryWith4OrMoreCards);
  record->tryIndex = 0;
  // One mark per stage of the largest tier: a later tier with more stages than the first still has
  // a mark for each of its stages.
  record->stagesCompleted.assign(static_cast<size_t>(config_->LargestTierStageCount()), false);
  ResetBeds();
  const int32_t stages = config_->TierStages(0).Count();
  // The second value is the last stage's index, so a tier of 6 stages gives 5; the lower bound
  // keeps a tier without stages at 0 instead of -1.
  record->mainVegetableState = {0, std::max(0, stages - 1), 0, GrowType::Common};
  // Stage 0 is where the vegetable starts, not something the player reached, so it counts as
  // claimed from the beginning and has no reward waiting.
  record->rewardClaimedStages = {0};
  record->isCompleted = false;
  record->currentCollectedLBPoints = 0;
  record->wasStarted = true;
  record->wasStopped = false;
  record->totalCollectedCurrency = 0;
  record->leaderboardPlace = 0;
  record->allBots.clear();
  record->tournamentTickCount = 0;
  record->tournamentSessionCount = 0;
  record->lastTournamentPlayedDay = 0;
  record->lastShownLBPlace = 0;
  record->lastShownLBPoints = 0;
  record->Notify();
}

void VegetablesManager::ForceStopEvent() {
  VegetablesUserData* record = Record();
  if (!record) return;
  record->rewardClaimedStages.clear();
  // Marks every stage index a tier can have as claimed, so no stage reward waits after the stop.
  // At least eight are marked: a largest tier of 6 stages gives 0 to 7, one of 10 gives 0 to 9.
  for (int32_t i = 0; i < std::max(8, config_->LargestTierStageCount()); ++i) record->rewardClaimedStages.push_back(i);
  record->Notify();
}

void VegetablesManager::LogEventStop() { Send("tournamentResults", {{"type", kType}}, {{"place", 0}, {"currency", 0}}); }

std::string VegetablesManager::GetSkin() const {
  std::string skin = BaseCalendarEventManager::GetSkin();
  return skin.empty() ? Model().skinId : skin;
}

std::vector<Knowledge> VegetablesManager::AllFtueKnowledge() {
  return {Knowledge::VEGETABLES_SPOTLIGHT_ON_WIDGET,   Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR,
          Knowledge::VEGETABLES_SPOTLIGHT_ON_PROGRESS, Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2,
          Knowledge::VEGETABLES_SPOTLIGHT_ON_CARROT,   Knowledge::VEGETABLES_GAME_HINT,
          Knowledge::VEGETABLES_FREE_DROPS_AWARDED};
}

// ---- the flows ----

bool VegetablesManager::NeedToShowStartingFlow() const {
  const VegetablesUserData* record = Record();
  return record && IsCurrentMetaGameEventActive() && AreResourcesAvailable() && !record->introShowed;
}

bool VegetablesManager::HasPendingRewards() const {
  const VegetablesUserData* record = Record();
  return record && record->wasStarted && controller_.HasPendingRewards();
}

bool VegetablesManager::NeedToShowDialog() const {
  if (NeedToShowStartingFlow()) return true;
  // A waiting stage reward alone does not open the dialog; the main vegetable must be fully grown
  // too. Earlier stages wait until the player opens it.
  return HasPendingRewards() && controller_.IsMainVegetableFullGrown();
}

bool VegetablesManager::NeedToShowProgressFlow() const {
  return BaseCalendarEventManager::NeedToShowProgressFlow() && HasPendingRewards() && controller_.IsMainVegetableFullGrown();
}

// The ending needs something left to collect, and then either the event's time has run out or the
// player has confirmed the end of the run through ConfirmRunEnd.
bool VegetablesManager::NeedToShowEndingFlow() const {
  const VegetablesUserData* record = Record();
  if (!record || !IsPlayerPlayedEnough() || !AreResourcesAvailable() || !HasPendingRewards()) return false;
  if (GetCurrentMetaGameEventTimer() <= 0) return true;
  return record->isCompleted;
}

// ---- the drops ----

void VegetablesManager::ChangeCurrency(int32_t value) {
  VegetablesUserData* record = Record();
  if (!record) return;
  // The balance stops at zero, while the total counts gains only. With 30 held, a change of -50
  // leaves 0, keeps the total and is still reported as -50; a change of 0 saves the record but
  // sends no event.
  record->currentCollectedCurrency = std::max(0, record->currentCollectedCurrency + value);
  if (value > 0) record->totalCollectedCurrency += value;
  record->Notify();
  if (value != 0) SendAnalytics(Corvanta::Analytics::GetCurrencyEvent(value, record->eventProgressData.PassedStages, kType));
}

std::string VegetablesManager::PvpValueItem() const { return VegetablesLevelEndTemplates::kPvpValueItem; }

int32_t VegetablesManager::GetFreeDrops() const {
  const VegetablesUserData* record = Record();
  // Without a record, or once the gift was claimed, there is nothing to offer, and the dialog gets
  // 0.
  return !record || record->freeDropsClaimed ? 0 : config_->freeInitialDropsAmount;
}

void VegetablesManager::ClaimFreeDrops() {
  VegetablesUserData* record = Record();
  if (!record || record->freeDropsClaimed) return;
  // The gift and its mark are one write: a restart neither loses nor repeats it.
  InOneWrite([&] {
    ChangeCurrency(config_->freeInitialDropsAmount);
    record->freeDropsClaimed = true;
    record->Notify();
  });
}

void VegetablesManager::ApplyCollectedCurrency(int32_t amount) {
  VegetablesUserData* record = Record();
  if (!record || amount < 1 || !record->wasStarted || record->wasStopped) return;
  // The won level's drops and the announcement that they came are one write, within the round's.
  InOneWrite([&] {
    // The drops are first noted as pending on the record, and the reward manager then applies
    // them. Without a reward manager they are saved as pending, so the win is not lost.
    record->pendingCollectedCurrency += amount;
    if (rewardManager_)
      rewardManager_->ApplyCollectedCurrency();
    else
      record->Notify();
  });
  // The view is told after the write has been released, so listeners find the new balance already
  // on the record.
  OnUpdateView.Invoke();
}

// ---- stages and tiers ----

bool VegetablesManager::IsStageRewardClaimed(int32_t stage) const {
  const VegetablesUserData* record = Record();
  return record && std::find(record->rewardClaimedStages.begin(), record->rewardClaimedStages.end(), stage) !=
                       record->rewardClaimedStages.end();
}

void VegetablesManager::MarkStageRewardClaimed() {
  VegetablesUserData* record = Record();
  const int32_t stage = controller_.CurrentStage();
  // A stage that is already marked returns here, so repeated collecting neither adds a duplicate
  // to the list nor reports the reward twice.
  if (!record || IsStageRewardClaimed(stage)) return;
  record->rewardClaimedStages.push_back(stage);
  Corvanta::Analytics::HACustomEvent e("tournamentGetReward");
  e.AddParams("value", stage);
  e.AddParams("from", "StageReward");
  e.AddParams("type", kType);
  SendAnalytics(e);
  record->Notify();
}

std::vector<RewardData> VegetablesManager::CollectPendingRewards(const IRewardDropContainer* container) {
  std::vector<RewardData> granted;
  if (!rewardManager_) return granted;
  // The rewards and the stage's "claimed" mark are one write: a game closed after the grant neither
  // pays again nor loses the reward.
  InOneWrite([&] {
    // The rewards are taken once and kept, because the carrots' part is drawn anew at each call:
    // asking again would show the player something other than what was granted. This also has to
    // come before the stage is marked, since a claimed stage no longer pays.
    granted = controller_.GetPendingRewards();
    rewardManager_->SetRewards(granted);
    if (!granted.empty()) rewardManager_->ApplyRewards(container, std::string(kType));
    MarkStageRewardClaimed();
  });
  return granted;
}

void VegetablesManager::GoToNextTier() {
  VegetablesUserData* record = Record();
  if (!record) return;
  InOneWrite([&] {
    // The claimed list belongs to one tier. If stages 1 to 5 stayed in it, the next tier's stage 1
    // would count as claimed and pay nothing. The beds are emptied without paying, so the ripe
    // carrots must have been collected before this call.
    record->rewardClaimedStages = {0};
    ResetBeds();
    controller_.GoToNextTier();
    record->Notify();
  });
}

void VegetablesManager::PourAlmostFull() {
  controller_.DebugPourToAlmostFull();
  if (VegetablesUserData* record = Record()) record->Notify();
  OnUpdateView.Invoke();
}

void VegetablesManager::ConfirmRunEnd() {
  if (VegetablesUserData* record = Record()) {
    // Lets NeedToShowEndingFlow answer true before the event's time is over, provided rewards
    // still wait.
    record->isCompleted = true;
    record->Notify();
  }
}

void VegetablesManager::MarkIntroShown() {
  if (VegetablesUserData* record = Record(); record && !record->introShowed) {
    record->introShowed = true;
    record->Notify();
  }
}

bool VegetablesManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  // Without a profile or its learning data each hint counts as known, so no tutorial step starts
  // whose completion could not be recorded.
  return !learning || learning->Has(knowledge);
}

void VegetablesManager::GotKnowledge(Knowledge knowledge) {
  const auto profile = ProfileRecord();
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  if (!learning || learning->Has(knowledge)) return;
  learning->KnowledgeWasGot(knowledge);
  profile->Notify();
}

// The profile is kept for the whole call, so the one that was held is also the one released, even
// if the change replaces the current profile. The change has to return normally, as the release
// comes after it, and it runs without a profile as well.
void VegetablesManager::InOneWrite(const std::function<void()>& change) {
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  change();
  if (profile) profile->ReleaseNotify();
}

// The controller's signal that the garden changed: the record is saved first, so that views
// refreshed by the second step read the new state.
void VegetablesManager::OnGameplayModelChanged() {
  if (VegetablesUserData* record = Record()) record->Notify();
  OnUpdateView.Invoke();
}

void VegetablesManager::OnNewStageAchieved() {
  const VegetablesUserData* record = Record();
  if (!record) return;
  // Each try shifts the reported number by five: 3 passed stages in try 0 are sent as 3, and in
  // try 2 as 13.
  SendAnalytics(Corvanta::Analytics::StageCompleteEvent(record->eventProgressData.PassedStages + 5 * record->tryIndex, kType));
}

// ---- the dialog's data ----

VegetablesDialogData VegetablesManager::DialogData() {
  // Most of the dialog's data is a snapshot taken now. What may change while the dialog is open
  // (waiting rewards, time left) is given as functions instead, and these hold the manager weakly:
  // once it is gone they answer false, an empty list or 0.
  VegetablesDialogData d;
  const VegetablesUserData* record = Record();
  if (!record) return d;
  d.collectedCurrency = record->currentCollectedCurrency;
  d.progress = controller_.GetCurrentStageProgress();
  d.mainVegetableState = record->mainVegetableState;
  d.secondaryVegetablesState = record->secondaryVegetablesState;
  d.nextStageReward = controller_.GetRewardsForNextStage();
  d.pouredDrops = record->pouredDrops;
  d.currentWeight = controller_.GetCurrentWeight();
  d.targetWeight = controller_.GetTargetWeight();
  d.startWeight = controller_.GetStartWeight();
  d.freeDropsAward = GetFreeDrops();
  d.endTimeStamp = EndTimestamp();
  d.currentStage = controller_.CurrentStage();
  d.isFtue = !HasKnowledge(Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR);
  d.lastClaimReward = lastClaimReward;
  // The last claimed reward is handed over once. Building the data a second time gives an empty
  // list, so this is not a getter to call freely.
  lastClaimReward.clear();
  std::weak_ptr<VegetablesManager> weak = weak_from_this();
  d.HasPendingReward = [weak] {
    const auto m = weak.lock();
    return m && m->HasPendingRewards();
  };
  d.getRewardDelegate = [weak]() -> std::vector<RewardData> {
    const auto m = weak.lock();
    // Only looks up what collecting would pay; the grant and the claimed mark are made by
    // CollectPendingRewards.
    return m ? m->GameplayController().GetPendingRewards() : std::vector<RewardData>{};
  };
  d.secondsLeft = [weak]() -> int64_t {
    const auto m = weak.lock();
    return m ? m->GetCurrentMetaGameEventTimer() : 0;
  };
  d.isMetric = !services_.metric || services_.metric();
  return d;
}

// ---- the level ----

void VegetablesManager::OnLevelStart() {
  if (_newSessionIsCounted) return;
  VegetablesUserData* record = Record();
  if (!record) return;
  // Set only once a record was found, so a level started without one does not use up the count.
  // While the flag stands, further levels do not add to the session count.
  _newSessionIsCounted = true;
  record->tournamentSessionCount += 1;
  record->Notify();
}

std::shared_ptr<LiveOpsGameManager> VegetablesManager::CreateGameManager() {
  const VegetablesUserData* record = Record();
  // The previous round's manager is dropped before the checks, so a round that gets none does not
  // keep the old one's drops for its win dialog.
  _gameManager.reset();
  if (!record || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped) return nullptr;
  _gameManager = std::make_shared<VegetablesGameManager>(config_);
  std::weak_ptr<VegetablesManager> weak = weak_from_this();
  _gameManager->SetAvailability([weak] {
    const auto m = weak.lock();
    return m && m->IsGameManagerAvailable();
  });
  _gameManager->SetKnowledge(
      [weak](Knowledge k) {
        const auto m = weak.lock();
        // A manager that is gone answers "known", in line with HasKnowledge when there is no
        // profile.
        return !m || m->HasKnowledge(k);
      },
      [weak](Knowledge k) {
        if (const auto m = weak.lock()) m->GotKnowledge(k);
      });
  // The counter and the card element are registered before the round begins, so their names can be
  // found when it ends.
  VegetablesLevelEndTemplates::Register();
  return _gameManager;
}

void VegetablesManager::AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) {
  const VegetablesUserData* record = Record();
  // Only a won level pays its drops: the dialog of a round about to be given up shows none.
  if (!record || !_gameManager || !IsGameManagerAvailable() || !model.IsVictory()) return;
  // A level won with no drops left in the deck adds no counter.
  const int32_t drops = _gameManager->CollectedItems();
  if (drops < 1) return;
  EventBadgeInDialogData badge;
  badge.templateName = VegetablesLevelEndCounter::kTemplate;
  // The win booked the level's drops before the dialog is made: the balance is already the new one.
  badge.prevMultiplier = std::max(0, record->currentCollectedCurrency - drops);
  // The counter runs from the balance before the level to the current one: with 50 held now and 12
  // brought by the level, it counts from 38 to 50.
  badge.newMultiplier = record->currentCollectedCurrency;
  badge.badgeContainerType = BadgeContainerType::BottomRight;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

std::string VegetablesManager::GetLinkToMainBadgeTip() const { return TipTemplates::kVegetablesBadgeHint; }

bool VegetablesManager::IsGameManagerAvailable() const {
  const VegetablesUserData* record = Record();
  return _gameManager && record && record->gameManagerAvailable;
}

std::vector<Corvanta::Notifications::PushNotificationData> VegetablesManager::GetPushesForTimeInterval(int64_t start,
                                                                                                       int64_t end) {
  // A player who does not meet the event's requirements gets no pushes. Otherwise one is set for
  // the start and one for a fixed time before the end, both in milliseconds.
  if (!IsRequirementsPassed()) return {};
  return {{kStartPush, start}, {kEndPush, end - kEndPushBeforeMs}};
}

namespace {
// Building this constant at program start registers the event under its name; the function runs
// later, when a manager is wanted. It must create the manager with make_shared, because
// InitController and the dialog's callbacks rely on weak_from_this.
const LiveOpsEventRegistration kVegetables("Vegetables",
                                           [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                             return std::make_shared<VegetablesManager>(context.Services<VegetablesServices>(),
                                                                                        context.profile, context.actions);
                                           });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(VegetablesManager)
