/*
 * Runs the battle pass as a calendar event: it builds the mission and reward controllers over one
 * profile record, starts and stops runs, and routes the dialogs. Completed missions give points,
 * points open stages, and the controllers' events come back here, where the handlers copy the new
 * state into the record and save it. InitParts has to run before the run and dialog methods,
 * because many of them use the controllers without a check. Stopping takes two steps while rewards
 * are unclaimed: the first call leaves the stop open, and the claim that empties them finishes it.
 * Building the main dialog's record is not a plain read, since it claims missions and uses up
 * one-time flags.
 */
#include "events/battlepass/AdventureBoxManager.h"

#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxRewardDialog.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "events/battlepass/AdventureBoxActionTypes.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "liveops/GameEventTrackers.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kAdventureBoxManagerArea = "AdventureBox";
constexpr const char* kBundle = "adventurebox";

// The constructor of this object does the registering during static initialisation; nothing else
// here refers to it. The services may arrive partly filled: a profile or action source that is not
// set is taken from the context, and one that is set is kept.
const LiveOpsEventRegistration kAdventureBox("AdventureBox",
                                             [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                               AdventureBoxServices s = context.Services<AdventureBoxServices>();
                                               if (!s.profile) s.profile = context.profile;
                                               if (!s.actions) s.actions = context.actions;
                                               return std::make_shared<AdventureBoxManager>(std::move(s));
                                             });

// One write of the profile for every change made while it lives (none without a profile).
class AdventureBoxManagerProfileHold {
 public:
  explicit AdventureBoxManagerProfileHold(std::shared_ptr<UserProfileData> profile) : profile_(std::move(profile)) {
    if (profile_) profile_->HoldNotify();
  }
  ~AdventureBoxManagerProfileHold() {
    if (profile_) profile_->ReleaseNotify();
  }
  // A copy would release the same hold a second time, so copying is deleted.
  AdventureBoxManagerProfileHold(const AdventureBoxManagerProfileHold&) = delete;
  AdventureBoxManagerProfileHold& operator=(const AdventureBoxManagerProfileHold&) = delete;

 private:
  // Shared ownership: the profile that was held is the one released, even if the profile source
  // returns another one by the end of the scope.
  std::shared_ptr<UserProfileData> profile_;
};

// Returns the count of the first entry of the type, not a sum: for coins 100 followed by coins 50
// it gives 100. The result is the full amount when the list has one entry per type; an absent type
// gives 0.
int32_t AmountOf(const std::vector<RewardData>& rewards, RewardTypes type) {
  for (const auto& r : rewards)
    if (r.RewardType == type) return r.Count;
  return 0;
}
}  // namespace

AdventureBoxManager::AdventureBoxManager(AdventureBoxServices services) : services_(std::move(services)) {}

// Callbacks that capture this are dropped first, so a tick or a controller event can't reach a
// half-destroyed manager. The payment handler is removed only when the market is still the one it
// was added to, because the handler id belongs to that market. The remembered dialogs go last, as
// their callbacks point here too.
AdventureBoxManager::~AdventureBoxManager() {
  tick_ = Platform::Subscription();
  subscriptions_.clear();
  if (MarketManager* market = services_.market ? services_.market() : nullptr; market && market == paymentsOn_ && payments_)
    market->OnLatePaymentSuccessCallback.Remove(payments_);
  for (const auto& d : dialogs_)
    if (d) d->Destroy();
}

// --- what the manager reads ---

std::shared_ptr<UserProfileData> AdventureBoxManager::Profile() const {
  // A given source decides alone: if it returns null, so does this method, without falling back to
  // the base's profile.
  if (services_.profile) return services_.profile();
  return BaseCalendarEventManager::Profile();
}

// Gives a borrowed pointer into the profile, or null without a profile or before InitParts has
// made the record. Methods fetch it anew on each call instead of keeping it in a member, so a
// changed profile is noticed.
AdventureBoxUserData* AdventureBoxManager::Record() const {
  const auto profile = Profile();
  return profile ? profile->AdventureBoxUserData.get() : nullptr;
}

// Without a profile or learning progress the answer is false, so an unknown player counts as one
// who has not learned the lesson.
bool AdventureBoxManager::Knows(Knowledge knowledge) const {
  const auto profile = Profile();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

Platform::RandomGenerator& AdventureBoxManager::Random() const {
  return services_.random ? *services_.random : Platform::Random::Global();
}

RewardServices AdventureBoxManager::Rewards() const { return services_.rewards ? *services_.rewards : RewardServices::Default(); }

// May be null. The callers here test for it and then show directly, finish at once or log a
// warning.
ActionManager* AdventureBoxManager::Actions() const { return services_.actions ? services_.actions() : nullptr; }

GameEventManager& AdventureBoxManager::GameEventsModule() { return liveOps()->GameEvents(); }

std::shared_ptr<AdventureBox::MissionsConfig> AdventureBoxManager::MissionsConfigAsset() const {
  return services_.missions ? services_.missions() : nullptr;
}

std::shared_ptr<const AdventureBox::DifficultyConfig> AdventureBoxManager::DifficultyConfigAsset() const {
  return services_.difficulty ? services_.difficulty() : nullptr;
}

bool AdventureBoxManager::IsEventActive(LiveOpsEventType type) const {
  const auto m = liveOps() ? liveOps()->GetManagerByType(type) : nullptr;
  return m && m->IsCurrentMetaGameEventActive();
}

// 0 means that no event of this type is running, so a caller must not take it for a real end time.
int64_t AdventureBoxManager::EventEndMs(LiveOpsEventType type) const {
  const auto m = liveOps() ? liveOps()->GetManagerByType(type) : nullptr;
  return m && m->IsCurrentMetaGameEventActive() ? m->EndTimestamp() : 0;
}

void AdventureBoxManager::AddPendingXp(const std::string& key) {
  if (services_.addPendingXp) services_.addPendingXp(key, 1);
}

void AdventureBoxManager::AddPoints(int32_t points) {
  missionsController_->AddPoints(points);
  Save();
}

std::vector<std::string> AdventureBoxManager::EssentialBundles() const { return {kBundle}; }

// ResetFTUEOnEventEnd keeps its own list of these lessons without ADVENTURE_BOX_INTRODUCED. A new
// lesson that should be taught again in each run has to be added in both places.
std::vector<Knowledge> AdventureBoxManager::AllFtueKnowledge() {
  using K = Knowledge;
  return {K::ADVENTURE_BOX_INTRODUCED,         K::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET,  K::ADVENTURE_BOX_DIALOG_SHOWH,
          K::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM, K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION, K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB,
          K::ADVENTURE_BOX_FTUE_PASSED};
}

// --- the module's start ---

void AdventureBoxManager::InitParts() {
  // The record has to exist before the controllers are built, since they load from it and the
  // track source points into it. A profile that already has one keeps it.
  const auto profile = Profile();
  if (profile && !profile->AdventureBoxUserData) {
    profile->AdventureBoxUserData = std::make_shared<AdventureBoxUserData>();
    profile->NotifyAboutUpdating();
  }
  if (AdventureBoxUserData* record = Record()) {
    record->missionsData.Normalize();
    // A snapshot without points is the writer's empty default, not one the player saw.
    if (record->previousMissionsData && record->previousMissionsData->points == 0) record->previousMissionsData.reset();
  }
  stages_ = services_.stages ? services_.stages() : nullptr;
  // The problems of all the configurations are gathered before anything is logged. With three
  // problems the log names the first and adds "(and 2 more)".
  std::vector<std::string> problems;
  if (!stages_)
    problems.push_back("no StagesConfig");
  else
    for (auto& p : stages_->Problems()) problems.push_back("StagesConfig: " + p);
  const auto missions = MissionsConfigAsset();
  const auto difficulty = DifficultyConfigAsset();
  if (!missions || !difficulty)
    problems.push_back("no mission configuration");
  else {
    for (auto& p : missions->Problems()) problems.push_back("AdventureBoxMissionsConfig: " + p);
    for (auto& p : difficulty->Problems(*missions)) problems.push_back("AdventureBoxDifficultyConfig: " + p);
  }
  if (!problems.empty()) {
    // The flag keeps new runs from starting, in CheckSuitableEvent and StartDeveloperRun. The
    // parts below are built all the same, so methods that use the controllers without a check
    // still find them.
    configRefused_ = true;
    Platform::Log::Error(kAdventureBoxManagerArea,
                         "the battle pass stays closed: " + problems.front() +
                             (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
  }
  // Both callbacks read the members when called, not now. The stage callback needs
  // rewardsController_, which is made further down, so nothing may ask for the stage before that.
  // The analytics object itself comes first because the missions controller takes a reference to
  // it.
  analytics_ = std::make_unique<AdventureBoxAnalytics>([this](const HACustomEvent& e) { SendAnalytics(e); },
                                                       [this] { return rewardsController_->GetStageWithPendingPoints(); });
  missionsController_ = std::make_unique<MissionsController>(*analytics_, *this);
  missionsController_->Init();
  // The track source is a set of callbacks rather than values, so the rewards controller sees the
  // points, premium and record of the moment it asks. A new run or a purchase therefore needs no
  // new source.
  RewardTrackSource track;
  track.stages = [this] { return stages_; };
  track.points = [this] { return missionsController_->GetCurrentExperience(); };
  track.pendingPoints = [this] { return missionsController_->PendingPoints(); };
  track.hasPremium = [this] { return HasPremium(); };
  track.track = [this]() -> BattlePassData* {
    AdventureBoxUserData* record = Record();
    return record ? &record->battlePassData : nullptr;
  };
  track.save = [this] { Save(); };
  rewardsController_ = std::make_unique<AdventureBoxRewardsController>(std::move(track));
  if (const AdventureBoxUserData* record = Record()) rewardsController_->Init(record->battlePassData);
  rewardManager_ = std::make_unique<AdventureBoxRewardManager>(Rewards(), *this);
  AdventureBoxTemplates::Register();
  AdventureBoxRewardDialogTemplates::Register();
  // Starts from the stage already reached, so that the first mission completed after a restart
  // does not report an old stage as new.
  progressStageForAnalytics_ = rewardsController_->GetCurrentStage();
  isAvailable_ = true;
  // The handlers are attached after both controllers have loaded, so whatever these raise while
  // loading does not trigger a save or a stop.
  subscriptions_.push_back(rewardsController_->RewardClaimedEvent.Subscribe([this] { OnRewardClaimed(); }));
  subscriptions_.push_back(missionsController_->MissionCompleteEvent.Subscribe([this](Mission& m) { OnMissionComplete(m); }));
  subscriptions_.push_back(missionsController_->MissionRewardClaimedEvent.Subscribe([this](int32_t) { Save(); }));
  // Each step of a task is kept at once.
  subscriptions_.push_back(missionsController_->MissionProgressEvent.Subscribe([this](const MissionData&) { Save(); }));
  // The market is remembered beside the handler id, because the destructor may remove the handler
  // only from the market that issued it.
  if (MarketManager* market = services_.market ? services_.market() : nullptr) {
    paymentsOn_ = market;
    payments_ = market->OnLatePaymentSuccessCallback.Add(
        [this](const Corvanta::Core::Payments::Transaction& t) { OnPaymentSuccessCallback(t); });
  }
  // A run restored at the start keeps its daily expiry on the second, as a started one does.
  if (Model().isActive) SubscribeTick();
  // Called last, when the controllers, templates and subscriptions are in place, so the receiver
  // may use the whole manager.
  if (services_.ready) services_.ready(*this);
}

void AdventureBoxManager::StartDeveloperRun() {
  // Refused while a run is active, while a stopped run still has rewards to collect, after a
  // refused configuration and without live operations. The pending rewards are tested here because
  // the call below goes to the base's ActivateEvent and bypasses the test in this class.
  if (Model().isActive || HasPendingRewards() || configRefused_ || !liveOps()) return;
  EventCalendarEntry entry;
  entry.ID = AdminEventId();
  entry.Type = EventType();
  // The entry holds calendar time, as a picked run does; the start shifts it into real time. It
  // begins a minute back, so that a restart on a clock a moment behind still finds it running.
  entry.StartTimestamp = Now() - liveOps()->Calendar().Shift() - 60'000;
  // With Now() at 10,000,000 and a shift of 3,600,000 the start is 6,340,000; adding the shift
  // back gives 9,940,000, one minute ago. The end is counted from that start, so the run has a
  // minute less than the full duration ahead of it.
  entry.EndTimestamp = entry.StartTimestamp + GetEventDuration();
  Model().Entry = entry;
  Platform::Log::Info(kAdventureBoxManagerArea, "the developer's run starts");
  BaseCalendarEventManager::ActivateEvent(entry.ID);
}

void AdventureBoxManager::SubscribeTick() {
  // Assigning to tick_ replaces the earlier subscription, so calling this again, as a restart
  // followed by a new run does, still leaves one tick per second.
  tick_ = TimeManager::SecondPassedEvent().Subscribe([this] { OnTimeUpdate(); });
}

bool AdventureBoxManager::CheckSuitableEvent(std::string& eventId) const {
  if (configRefused_) {
    eventId.clear();
    return false;
  }
  if (!BaseCalendarEventManager::CheckSuitableEvent(eventId)) return false;
  // A run that has run (stopped early at its last stage, or ended) never starts again: its start
  // would replace its record, premium and unclaimed rewards with it.
  const EventModel& model = Model();
  // With "run7" as the stopped current run, "run7" is refused and "run8" goes on. An empty current
  // id means that no run has been recorded yet, so nothing is held back.
  if (!model.isActive && !model.currentEventId.empty() && model.currentEventId == eventId) {
    eventId.clear();
    return false;
  }
  return true;
}

// --- the run ---

void AdventureBoxManager::ActivateEvent(const std::string& eventId) {
  // The base is called when no run is on or when the same run is activated again. A stopped run
  // with uncollected rewards holds a new one back, because InitEvent would replace the record that
  // those rewards are counted from.
  const EventModel& model = Model();
  if (!model.isActive || model.currentEventId == eventId) {
    if (!model.isActive && HasPendingRewards()) {
      Platform::Log::Info(kAdventureBoxManagerArea, "run " + eventId + " waits: the previous run's rewards are not collected");
      return;
    }
    BaseCalendarEventManager::ActivateEvent(eventId);
    return;
  }
  // Another run is still on: what it completed is claimed and it stops; the new run comes with a
  // later check.
  missionsController_->TryClaimRewards();
  StopEvent();
}

void AdventureBoxManager::InitEvent(const std::string& eventId) {
  // Everything from the base's start to the new record is written in one go, so a process killed
  // midway can't leave a new run with the old run's track.
  const AdventureBoxManagerProfileHold hold(Profile());
  BaseCalendarEventManager::InitEvent(eventId);
  AdventureBoxUserData* record = Record();
  if (!record) return;
  hasGoldenTicketBeenShown_ = false;
  needToShowGoldenTicketAnimation_ = false;
  stopPending_ = false;
  // A new record in place: the event model, the developer end time, the runs counted and a ticket
  // bought for this run are carried over.
  const bool ticket = record->goldenTicketForNextRun;
  // Read before the track is replaced below. The ticket moves into hasPremium of the new track and
  // its own flag is cleared, so one kept ticket serves one run.
  const int64_t adminEnd = record->adminEventEndTimestamp;
  const int32_t count = record->eventCount;
  record->lastSeenDialogTimestamp = BaseEventDataItem::kNeverUnixMs;
  record->tutorialEventEndTimestamp = 0;
  record->tutorialEventPassed = false;
  record->currentCollectedCurrency = 0;
  record->prolongedEventEndTimestamp = 0;
  record->adminEventEndTimestamp = adminEnd;
  record->eventCount = count;
  record->battlePassData = BattlePassData{};
  record->battlePassData.hasPremium = ticket;
  record->goldenTicketForNextRun = false;
  record->missionsData = MissionsData{};
  record->previousMissionsData.reset();
  record->lastShownTicketBaitTimestamp = 0;
  // The baseline for the end report: with 120 levels played now and 150 at the stop, StopEvent
  // reports 30. It has to follow the replacement of battlePassData, which would otherwise wipe it.
  if (const auto profile = Profile()) record->battlePassData.levelsCompletedOnEventStarted = profile->playedLevelsAmount;
  SubscribeTick();
  // The controllers are reset only after the record is fresh, missions before rewards, because the
  // reward track reads its points from the missions controller. The analytics stage is then taken
  // from the reset track.
  missionsController_->ResetMissions(true);
  rewardsController_->Init(record->battlePassData);
  progressStageForAnalytics_ = rewardsController_->GetCurrentStage();
  // A ticket carried over is announced like a purchase, but only once the rewards controller has
  // loaded the track that holds it.
  if (ticket) PremiumBoughtEvent.Invoke();
  record->Notify();
}

void AdventureBoxManager::RefreshEvent() {
  BaseCalendarEventManager::RefreshEvent();
  TryStopByLastStage();
  // The line above may have stopped the run, so the activity is asked again; a stopped run gets no
  // new missions.
  if (Model().isActive) missionsController_->RefreshMissions();
}

void AdventureBoxManager::TryStopByLastStage() {
  // Reached from the periodic refresh and from each claim during a run. A run at its last stage
  // with packs left to claim is stopped too, but StopEvent then leaves the stop open until they
  // are claimed.
  if (IsCurrentMetaGameEventActive() && rewardsController_->IsLastStagePassed()) StopEvent();
}

void AdventureBoxManager::OnTimeUpdate() {
  if (!Model().isActive) return;
  // On most seconds neither time is out and nothing happens. Expired missions are replaced, and
  // either expiry closes an open main dialog, because the record it was given describes missions
  // or a run that are over.
  if (!IsMissionsExpired() && !IsBattlePassExpired()) return;
  if (IsMissionsExpired()) missionsController_->RefreshMissions();
  if (IsMainDialogActive()) CloseMainDialog();
}

void AdventureBoxManager::StopEvent() {
  AdventureBoxUserData* record = Record();
  const AdventureBoxManagerProfileHold hold(Profile());
  // Read before the base's stop, which ends the activity. It separates the stop of a running event
  // from a later call that only finishes an open stop.
  const bool wasActive = Model().isActive;
  // The tasks completed by the run's end count: their points are claimed before the stop.
  if (wasActive && missionsController_) missionsController_->TryClaimRewards();
  BaseCalendarEventManager::StopEvent();
  if (!record || !rewardsController_) return;
  // Unclaimed rewards keep the run's stop open: the ending flow pays them, and the claim that
  // empties them completes the stop.
  if (rewardsController_->IsAnyClaimableReward()) {
    stopPending_ = true;
    return;
  }
  // Read before OnEventStop, which clears stopPending_. Example: a run stops with one pack
  // unclaimed, so the first call sets the flag and returns; the claim leads to a second call,
  // where wasActive is false but the flag is true, and the end report goes out then. A repeated
  // stop of a finished run finds both false and sends no report.
  const bool completes = wasActive || stopPending_;
  OnEventStop();
  if (completes)
    analytics_->SendBattlePassEnds(
        rewardsController_->GetCurrentStage(), missionsController_->TotalMissionsCompleted(),
        (Profile() ? Profile()->playedLevelsAmount : 0) - record->battlePassData.levelsCompletedOnEventStarted, HasPremium());
}

void AdventureBoxManager::OnEventStop() {
  // While a stop is open the tick may still fire, but OnTimeUpdate returns at once without an
  // active run. It is dropped here, when the stop is complete.
  tick_ = Platform::Subscription();
  stopPending_ = false;
  ResetFTUEOnEventEnd();
}

void AdventureBoxManager::LogEventStop() {
  const AdventureBoxUserData* record = Record();
  // A stage of -1 in the report means that there was no rewards controller to ask.
  Send("tournamentResults", {{"type", LiveOpsEventTypeName(EventType())}},
       {{"stage", rewardsController_ ? rewardsController_->GetCurrentStage() : -1},
        {"currency", record ? record->currentCollectedCurrency : 0}});
}

void AdventureBoxManager::Save() {
  AdventureBoxUserData* record = Record();
  if (!record) return;
  // Copies the controller's live mission slots into the record before it is written. A filled slot
  // replaces the record's entry and an emptied slot clears a filled one; where both are empty
  // nothing is touched. The loop ends at the shorter of the two lists.
  if (missionsController_) {
    const auto slots = missionsController_->GetMissionsData();
    for (size_t i = 0; i < slots.size() && i < record->missionsData.missionDatas.size(); ++i)
      if (!slots[i].IsEmpty() || !record->missionsData.missionDatas[i].IsEmpty()) record->missionsData.missionDatas[i] = slots[i];
  }
  record->Notify();
}

bool AdventureBoxManager::IsMissionsExpired() const {
  const AdventureBoxUserData* record = Record();
  // The expiry second itself still belongs to the missions: with an expiry at 1000 they are valid
  // at 1000 and expired at 1001. Without a record nothing expires.
  return record && record->missionsData.expireTime < TimeManager::NowInSeconds();
}

bool AdventureBoxManager::WasTierShown(int32_t tier) const {
  const AdventureBoxUserData* record = Record();
  return record && record->battlePassData.lastShownTier >= tier;
}

void AdventureBoxManager::OnRewardClaimed() {
  AdventureBoxUserData* record = Record();
  if (!record) return;
  // The claimed stages are written with the claim, also after the run's stop: a restart never
  // offers them again.
  const RewardsSet& claimed = rewardsController_->GetClaimedRewards();
  // The lists are replaced by the controller's whole set instead of being appended to, so handling
  // the same claim twice leaves no duplicates.
  record->battlePassData.claimedRewardsPremium.assign(claimed.rewardsPremium.begin(), claimed.rewardsPremium.end());
  record->battlePassData.claimedRewardsFree.assign(claimed.rewardsFree.begin(), claimed.rewardsFree.end());
  if (!Model().isActive) {
    // The ending flow's claim: it completes the stop that waited for it (also after a restart).
    Save();
    // The flag is set here because a stop left open before a restart is known only from the
    // record. With it set, StopEvent treats this call as the end of that stop; if other rewards
    // are still unclaimed it leaves the stop open again.
    stopPending_ = true;
    StopEvent();
    return;
  }
  TryStopByLastStage();
  Save();
}

void AdventureBoxManager::OnMissionComplete(Mission&) {
  // The stage includes points that are earned but not yet claimed. One report goes out for each
  // change of stage: two missions finished within stage 3 send nothing, and a jump from stage 3 to
  // stage 5 sends one report, for 5.
  const int32_t stage = rewardsController_->GetStageWithPendingPoints();
  if (stage != progressStageForAnalytics_) {
    progressStageForAnalytics_ = stage;
    analytics_->SendBattlePassLevelCompleted(stage, rewardsController_->GetRewardsByStage(stage), HasPremium());
  }
  // Completing a mission counts as passing the introduction, even if the player never opened the
  // dialog. The next record then has isFtue false.
  TrackLearningProgress(Knowledge::ADVENTURE_BOX_FTUE_PASSED);
  Save();
}

// --- flows ---

bool AdventureBoxManager::HasPendingRewards() const {
  // Speaks of a stopped run only: the model keeps its id after the stop, and an empty id means
  // that there was no run. HasEndingEventFlow below has no such condition and is also true for a
  // claimable pack in a running event.
  const EventModel& model = Model();
  if (model.isActive || model.currentEventId.empty() || !rewardsController_) return false;
  return rewardsController_->IsAnyClaimableReward();
}

bool AdventureBoxManager::HasEndingEventFlow() const { return rewardsController_ && rewardsController_->IsAnyClaimableReward(); }

bool AdventureBoxManager::NeedToShowStartingFlow() const {
  // The starting flow is the badge's hint: without the map's badge there is none to show.
  const bool hintShown = services_.views.badgeHintShown && services_.views.badgeHintShown();
  return hintShown && AreResourcesAvailable() && IsCurrentMetaGameEventActive() && NeedToShowBadgeHint();
}

bool AdventureBoxManager::NeedToShowEndingFlow() const { return AreResourcesAvailable() && HasPendingRewards(); }

bool AdventureBoxManager::CanShowForceProgressFlow() const {
  return BaseCalendarEventManager::CanShowForceProgressFlow() && (!NoticeSeen() || IsAvailableReward());
}

std::string* AdventureBoxManager::SeenNoticeField() const {
  AdventureBoxUserData* record = Record();
  return record ? &record->seenNotice : nullptr;
}

std::string AdventureBoxManager::NoticeState() const {
  const AdventureBoxUserData* record = Record();
  // Read from the record alone: the map asks before the missions are made again at a start.
  if (!record || Model().currentEventId.empty()) return {};
  const MissionsData& missions = record->missionsData;
  // Builds a fingerprint of what the notice would show, such as "run7|30|m1:2/5|m2:0/3" for run7
  // with 30 points and two missions. A new run, other points, another mission or one step of
  // progress gives a different string, so the notice counts as new again.
  std::string state = Model().currentEventId + "|" + std::to_string(missions.points);
  for (const MissionData& m : missions.missionDatas)
    state += "|" + m.id + ":" + std::to_string(m.currentProgress) + "/" + std::to_string(m.targetProgress);
  return state;
}

bool AdventureBoxManager::IsAvailableReward() const {
  if (!IsCurrentMetaGameEventActive()) return false;
  if (missionsController_ && missionsController_->Model().IsAnyMissionReadyToClaim()) return true;
  return rewardsController_ && rewardsController_->IsAnyClaimableReward();
}

bool AdventureBoxManager::NeedToShowProgressFlow() const {
  // The starting and the ending flow go first; the progress flow stands back while one of them is
  // due.
  if (NeedToShowStartingFlow() || NeedToShowEndingFlow() || !BaseCalendarEventManager::CanShowForceProgressFlow() ||
      !missionsController_)
    return false;
  const BattlePassProgressState state =
      rewardsController_->GetBattlePassProgressState(missionsController_->GetCurrentExperience());
  const auto ready = missionsController_->Model().MissionsReadyToClaim();
  // Points of completed missions not yet claimed. With 8 of 10 points in the stage, 2 pending ones
  // give 10 >= 10 and the flow is due; 1 pending point gives 9 and a single ready mission does not
  // start it. Two ready missions do, whatever their points.
  const int32_t pending = missionsController_->PendingPoints();
  // The flag is cleared when the flow completes (its presenter), so every look asks the same.
  return missionsController_->Model().IsAvailableMissionsToIntroduce || ready.size() > 1 ||
         pending + state.levelExperience >= state.nextLevelExperience;
}

// --- knowledge ---

bool AdventureBoxManager::NeedToShowBadgeHint() const {
  return Model().isActive && !Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
}

void AdventureBoxManager::TrackLearningProgress(Knowledge knowledge) {
  const auto profile = Profile();
  // A lesson already known returns before the write, so repeated calls cost no save of the
  // profile.
  if (!profile || !profile->learningProgressData || profile->learningProgressData->Has(knowledge)) return;
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  // Written at once: a lesson learned (the badge's hint touched away) stays learned in a process
  // killed before the next save of the profile.
  profile->NotifyAboutUpdating();
}

void AdventureBoxManager::AdventureBoxIntroduced(Knowledge knowledge) {
  // Two lessons of different length: the given one is dropped at the run's end and taught again,
  // while ADVENTURE_BOX_INTRODUCED outlives the run and goes only through ResetFTUE.
  TrackLearningProgress(knowledge);
  TrackLearningProgress(Knowledge::ADVENTURE_BOX_INTRODUCED);
}

void AdventureBoxManager::ResetFTUE() {
  const auto profile = Profile();
  if (profile && profile->learningProgressData) profile->learningProgressData->Drop(Knowledge::ADVENTURE_BOX_INTRODUCED);
  ResetFTUEOnEventEnd();
  hasGoldenTicketBeenShown_ = false;
}

void AdventureBoxManager::ResetFTUEOnEventEnd() {
  const auto profile = Profile();
  if (!profile || !profile->learningProgressData) return;
  using K = Knowledge;
  // ADVENTURE_BOX_INTRODUCED is left out on purpose of this list: the next run shows its hints
  // again, but to a player who has met the battle pass before.
  for (K k : {K::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET, K::ADVENTURE_BOX_DIALOG_SHOWH, K::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM,
              K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION, K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB, K::ADVENTURE_BOX_FTUE_PASSED})
    if (profile->learningProgressData->Has(k)) profile->learningProgressData->Drop(k);
}

void AdventureBoxManager::ResetDebug() {
  const AdventureBoxManagerProfileHold hold(Profile());
  missionsController_->ResetMissions(true);
  rewardsController_->Reset();
  // The whole track goes, the premium with it, so a bought ticket is lost to the current run as
  // well. The run itself stays as it is.
  if (AdventureBoxUserData* record = Record()) record->battlePassData = BattlePassData{};
  Save();
}

// --- pushes ---

std::vector<Corvanta::Notifications::PushNotificationData> AdventureBoxManager::GetPushesForTimeInterval(int64_t eventStart,
                                                                                                         int64_t eventEnd) {
  if (!IsRequirementsPassed()) return {};
  // The number of completed missions picks the late reminders: with 4 there is none, 5 to 9 give
  // the first one, and 10 or more give the second and third. Without a missions controller the
  // count is 0.
  const int32_t n = missionsController_ ? missionsController_->TotalMissionsCompleted() : 0;
  std::vector<Corvanta::Notifications::PushNotificationData> out;
  // A reminder at or after the run's end would speak of a run that is over.
  const auto add = [&](const char* key, int64_t at) {
    if (at < eventEnd) out.emplace_back(key, at);
  };
  add("AdventureBoxStart", eventStart);
  add("AdventureBoxMiddle", eventStart + kMiddlePushMs);
  if (n >= 5 && n <= 9) add("AdventureBoxEnd1", eventStart + kEndPushMs);
  if (n >= 10) {
    add("AdventureBoxEnd2", eventStart + kEndPushMs);
    add("AdventureBoxEnd3", eventEnd - kLastDayMs);
  }
  return out;
}

// --- the premium and the golden ticket ---

bool AdventureBoxManager::HasPremium() const {
  const AdventureBoxUserData* record = Record();
  return record && record->battlePassData.hasPremium;
}

void AdventureBoxManager::SetGoldenTicket(bool isActive) {
  AdventureBoxUserData* record = Record();
  if (!record) return;
  record->battlePassData.hasPremium = isActive;
  PremiumBoughtEvent.Invoke();
  Save();
  analytics_->SendBuyPremium();
}

void AdventureBoxManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) {
  if (transaction.productGameId != GOLDEN_TICKET_PURCHASE) return;
  AdventureBoxUserData* record = Record();
  if (!record) {
    Platform::Log::Error(kAdventureBoxManagerArea, "a golden ticket was bought without the battle pass's record");
    return;
  }
  // Called inside the market's grant: the premium is written with the mark that the purchase was
  // granted.
  analytics_->Send(GetBoosterEvent("goldenTicket", 1, kGoldenTicketSource));
  // A running event takes the ticket, and so does a stopped one whose rewards are still to be
  // collected. If there is no such run or it already has the premium, the ticket is kept in the
  // record and InitEvent hands it to the next run.
  const bool runTakesIt = (Model().isActive || HasPendingRewards()) && !HasPremium();
  if (!runTakesIt) {
    Platform::Log::Warning(kAdventureBoxManagerArea, "a golden ticket no run can take: kept for the next run");
    record->goldenTicketForNextRun = true;
    record->Notify();
    return;
  }
  SetGoldenTicket(true);
  std::string shirt;
  if (TryGetCurrentEventCardShirtId(shirt) && !shirt.empty())
    if (CardShirtsManager* shirts = Rewards().cardShirts.get()) shirts->UnlockShirt(shirt);
  // The next GenerateDataForDialog passes this on and clears it, so the unlocking of the premium
  // packs plays once.
  needToShowGoldenTicketAnimation_ = true;
}

bool AdventureBoxManager::TryGetCurrentEventCardShirtId(std::string& shirtId) const {
  // The result is true even when the id is empty, so a caller has to test the string as well, as
  // the payment handler does.
  shirtId = rewardsController_ ? rewardsController_->GetShirtForSkin(Model().skinId) : Model().skinId;
  return true;
}

GoldenTicketDialogData AdventureBoxManager::GenerateDataForGoldenTicket() const {
  GoldenTicketDialogData d;
  const auto all = rewardsController_->GetAllPremiumRewards();
  // Two reward types share one number: 3 extra cards and 2 wild cards are shown as 5. The timed
  // boosters below are kept apart by type.
  d.buffsAmount = AmountOf(all, RewardTypes::freeExtraCards) + AmountOf(all, RewardTypes::freeWildCard);
  d.undoAmount = AmountOf(all, RewardTypes::freeUndo);
  d.coinsAmount = AmountOf(all, RewardTypes::coins);
  d.freeLevelsAmount = AmountOf(all, RewardTypes::freeLevels);
  d.windBoosterMinutes = AmountOf(all, RewardTypes::boosterTornadoTime);
  d.wildCardBoosterMinutes = AmountOf(all, RewardTypes::boosterWildCardsTime);
  d.extraCardsBoosterMinutes = AmountOf(all, RewardTypes::boosterExtraCardsTime);
  d.packsAmount = AmountOf(all, RewardTypes::AlbumPack);
  // Without a market, or when it does not know the product, the price stays at its default and the
  // rest of the record is still usable.
  if (MarketManager* market = services_.market ? services_.market() : nullptr)
    if (const auto product = market->GetProduct(GOLDEN_TICKET_PURCHASE)) d.price = product->price;
  return d;
}

AdventureBoxTicketBaitDialogData AdventureBoxManager::GetDataForTicketBaitDialog() const {
  AdventureBoxTicketBaitDialogData d;
  d.RewardDatas = rewardsController_->GetAllPremiumRewardsBeforeCurrentStage();
  d.IsCardBackAvailable = true;
  // Tiers are counted from 0, so this is true from the second tier on.
  d.IsSuperPrize = rewardsController_->GetCurrentTier() > 0;
  if (MarketManager* market = services_.market ? services_.market() : nullptr)
    if (const auto product = market->GetProduct(GOLDEN_TICKET_PURCHASE)) d.Price = product->price;
  return d;
}

void AdventureBoxManager::ShowGoldenTicketDialog() {
  auto mediator = std::make_shared<GoldenTicketMediator>(*this, false);
  ActionManager* queue = Actions();
  if (!queue) {
    Platform::Log::Warning(kAdventureBoxManagerArea, "no main queue for the golden ticket's offer; it is not shown");
    return;
  }
  // In the sales queue's turn; an offer cut short (the touch locked) counts as shown too.
  QueueSaleDialog(*queue, mediator, [this] { OnGoldenTicketClosed(); });
}

void AdventureBoxManager::ShowForcedGoldenTicketDialog(bool needToOpenBox) {
  // Set before the dialog opens, so the offer counts as shown however it is closed.
  hasGoldenTicketBeenShown_ = true;
  auto mediator = std::make_shared<GoldenTicketMediator>(*this, needToOpenBox);
  RememberDialog(mediator);
  mediator->AddListenerOnClose([this, needToOpenBox] { OnGoldenTicketClose(needToOpenBox); });
  mediator->ShowForcedDialog();
}

void AdventureBoxManager::OnGoldenTicketClose(bool needToOpenBox) {
  // Closing the offer without buying takes the main dialog away too, unless it was opened with
  // needToOpenBox. In the other cases an open main dialog is given new data, which after a
  // purchase shows the premium.
  if (!HasPremium() && !needToOpenBox) {
    CloseMainDialog();
    return;
  }
  if (IsMainDialogActive()) UpdateMainDialog();
}

bool AdventureBoxManager::TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const {
  // The badge advertises the ticket, so it is offered only while a run is on and the premium is
  // not owned. On false the caller's data is left untouched.
  if (HasPremium() || !IsCurrentMetaGameEventActive()) return false;
  data = LevelStartBadgeData{};
  data.templateName = kBadgeLevelStartName;
  return true;
}

std::shared_ptr<IBaseDialogMediator> AdventureBoxManager::BadgeStartLevelInfoDialogMediator() {
  auto mediator = std::make_shared<GoldenTicketMediator>(*this, false);
  // A purchase made from the level start leads straight to the goals tab, where the premium packs
  // are; without one the player stays where they were.
  mediator->OnComplete.Add([this] {
    if (HasPremium()) ShowMainDialogInstant(TabType::Goals);
  });
  RememberDialog(mediator);
  return mediator;
}

// --- the main dialog's record ---

void AdventureBoxManager::ClampAtTierBoundaries(BattlePassProgressState& P, BattlePassProgressState& C, bool shared,
                                                BattlePassData& track, bool& introduceNewTier) {
  // Fits the two states into one tier, because one showing of the dialog animates one tier. Stages
  // are counted from 0 over the whole pass; the examples below take 10 stages per tier, so stages
  // 9 and 19 close their tiers. The three flags are read before either state is changed.
  const bool lc = IsStageLastInTier(C.stageNumber);
  const bool lp = IsStageLastInTier(P.stageNumber);
  const bool same = C.CompareTo(P) == 0;
  if (!lc && P.tier >= C.tier) {
    // Within one tier: only a state last seen at a tier's end starts at the next tier's first stage.
    if (!same && lp) {
      P.tier += 1;
      P.stageNumber = P.tier * STAGES_PER_TIER;
    }
  } else if (lp && same) {
    // At a tier's end with nothing new: the next tier, nothing reached in it, introduced once.
    C.tier += 1;
    // Stage -1 means that nothing is reached in the new tier. With both states at stage 9 of tier
    // 0, the current one becomes tier 1, stage -1. lastShownTier is kept in the record, so later
    // openings show the tier without introducing it again.
    C.stageNumber = -1;
    if (track.lastShownTier < C.tier) {
      introduceNewTier = true;
      track.lastShownTier = C.tier;
    }
  } else if (lp) {
    // The old tier's end was seen already: from stage 9 in tier 0 to stage 12 in tier 1, the start
    // moves to tier 1, stage 10, and the animation runs within tier 1.
    P.tier += 1;
    P.stageNumber = P.tier * STAGES_PER_TIER;
  } else {
    // A tier crossed: this showing fills the old tier to its end and records it as completed.
    C.stageNumber = STAGES_PER_TIER * (lc ? C.tier + 1 : C.tier) - 1;
    C.tier = P.tier;
    // From stage 7 in tier 0 to stage 12 in tier 1, the current state is cut to 10 * 1 - 1 = 9 in
    // tier 0, and tier 0 is recorded as completed. The rest of the progress is left for a later
    // opening.
    track.lastCompletedTier = P.tier;
  }
  // Without a snapshot the previous state began as a copy of the current one. Copying it again
  // after the clamping keeps the two equal, so there is nothing to animate.
  if (shared) P = C;
}

AdventureBoxDialogData AdventureBoxManager::GenerateDataForDialog() {
  // Each call uses up what the player has not seen: it claims the completed missions, may move the
  // shown and completed tiers, and drops the snapshot and the ticket flag. A second call straight
  // after returns a record with less to animate, so it should be called once per showing and not
  // to peek at the state.
  AdventureBoxDialogData d;
  AdventureBoxUserData* record = Record();
  if (!record) return d;
  const AdventureBoxManagerProfileHold hold(Profile());
  const int64_t left = GetCurrentMetaGameEventTimer();
  d.missionsExpireTime = record->missionsData.expireTime;
  d.battlePassExpireTime = TimeManager::NowInSeconds() + left;
  // Taken before the claim below, while the progress states further down are computed from the
  // points after it. Moving the claim above this line would change what the track starts from.
  d.stageDatas = rewardsController_->GetStageViewStates();
  d.hasGoldenTicket = HasPremium();
  d.isFtue = !Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED);
  d.needToShowGoldenTicketAnimation = needToShowGoldenTicketAnimation_;
  d.skinId = Model().skinId;
  missionsController_->TryClaimRewards();
  // A reference into the record, not a copy. The reset near the end empties it, so every use of
  // the snapshot has to stay above that line.
  const auto& snapshot = record->previousMissionsData;
  const bool seen = snapshot && snapshot->HasAnyMission();
  // With a snapshot the dialog gets old and new missions and can play the change. Otherwise the
  // present missions go in as the previous ones and currentMissions stays empty. A snapshot
  // without missions still counts for the progress below, through its points.
  if (seen) {
    d.previousMissions = *snapshot;
    d.currentMissions = record->missionsData;
  } else {
    d.previousMissions = record->missionsData;
  }
  BattlePassProgressState current = rewardsController_->GetBattlePassProgressState(record->missionsData.points);
  BattlePassProgressState previous = snapshot ? rewardsController_->GetBattlePassProgressState(snapshot->points) : current;
  // Cloned before the clamping, so the dialog also knows the true state when the animated one is
  // cut at a tier's end.
  d.realCurrentProgressState = current.Clone();
  ClampAtTierBoundaries(previous, current, !snapshot.has_value(), record->battlePassData, d.introduceNewTier);
  d.currentProgressState = current;
  d.previousProgressState = previous;
  d.tab = tabToOpen_;
  needToShowGoldenTicketAnimation_ = false;
  record->previousMissionsData.reset();
  Save();
  return d;
}

// --- the dialogs' routing ---

void AdventureBoxManager::RememberDialog(std::shared_ptr<IBaseDialogMediator> mediator) {
  // Mediators whose views are gone are let go.
  dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(),
                                [](const std::shared_ptr<IBaseDialogMediator>& d) { return !d || !d->GetDialog(); }),
                 dialogs_.end());
  // Added after the sweep, because a new mediator may have no view yet: the golden ticket's offer
  // is remembered before it is shown. One that still has no view at the next call is let go then.
  dialogs_.push_back(std::move(mediator));
}

void AdventureBoxManager::QueueDialog(std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> onDisappear) {
  // With nothing to show, the callback runs at once, so a chain of flows waiting for the dialog to
  // close goes on.
  if (!mediator) {
    if (onDisappear) onDisappear();
    return;
  }
  ActionManager* queue = Actions();
  if (!queue) {
    mediator->ShowDialog();
    RememberDialog(mediator);
    if (!mediator->GetDialog() && onDisappear) onDisappear();
    return;
  }
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.onDisappearCallback = std::move(onDisappear);
  show.debugFrom = "AdventureBoxManager";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

std::shared_ptr<IBaseDialogMediator> AdventureBoxManager::GetMediator(TabType tab) const {
  return services_.views.mainDialog ? services_.views.mainDialog(tab) : nullptr;
}

void AdventureBoxManager::ShowMainDialog(bool byButton, std::function<void()> onDisappear) {
  if (byButton && !Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED) && onDisappear) {
    // When the player taps the badge before the introduction is passed, the waiting flow is
    // released now instead of at the dialog's end. The callback is then emptied, so it can't run a
    // second time when the dialog closes.
    onDisappear();
    onDisappear = nullptr;
  }
  HardcodeMissionRefresher();
  if (auto mediator = GetMediator(tabToOpen_)) {
    QueueDialog(std::move(mediator), std::move(onDisappear));
    return;
  }
  PayProgressWithoutMainDialog(std::move(onDisappear));
}

void AdventureBoxManager::PayProgressWithoutMainDialog(std::function<void()> onDisappear) {
  // The main dialog's record claims the completed missions and moves the tiers the player saw.
  GenerateDataForDialog();
  // Asked after the record was generated, since the missions claimed there may have opened new
  // packs.
  const bool stages = rewardsController_->IsAnyClaimableReward();
  const bool tiers = !rewardsController_->GetUnclaimedTierRewards().empty();
  // The callback goes with the last dialog queued: with both kinds of rewards the stage dialog
  // gets none and the tier chest carries it, so it runs once, after both.
  if (stages) ShowManyRewardsDialog(AdventureBoxRewardType::AllUnclaimed, RewardsSet{}, tiers ? nullptr : onDisappear);
  if (tiers) QueueDialog(MakeTierChest(), onDisappear);
  if (!stages && !tiers && onDisappear) onDisappear();
}

std::shared_ptr<AdventureBoxRewardManager> AdventureBoxManager::MakeGranter(AdventureBoxRewardType type) {
  // Each dialog gets a granter of its own, so the reward set of one waiting dialog is not changed
  // by the next.
  auto granter = std::make_shared<AdventureBoxRewardManager>(Rewards(), *this);
  granter->Init(type);
  return granter;
}

std::shared_ptr<IBaseDialogMediator> AdventureBoxManager::MakeTierChest() {
  return std::make_shared<ChestRewardDialogMediator>(
      MakeGranter(AdventureBoxRewardType::LastPremium), std::string(ChestRewardDialog::kClassName),
      std::optional<std::string>(ClaimSource()), REWARD_CHEST_TYPE, false,
      std::optional<std::string>(Corvanta::Core::Utils::CStringUtils::Localize("adven_box_reward_dialog_1")),
      std::optional<std::string>(Corvanta::Core::Utils::CStringUtils::Localize("adven_box_reward_dialog_2")));
}

std::shared_ptr<IBaseDialogMediator> AdventureBoxManager::MakeRewardDialog(std::shared_ptr<AdventureBoxRewardManager> granter) {
  return std::make_shared<AdventureBoxRewardDialogMediator>(std::move(granter), ClaimSource());
}

std::string AdventureBoxManager::ClaimSource() const {
  return std::string(AdventureBoxRewardManager::kSource) + (HasPremium() ? "Premium" : "");
}

void AdventureBoxManager::ShowMainDialogAuto(TabType tab, std::function<void()> onDisappear) {
  tabToOpen_ = tab;
  ShowMainDialog(false, std::move(onDisappear));
}

void AdventureBoxManager::ShowMainDialogInstant(TabType tab) {
  // GenerateDataForDialog reads the tab from this member, so it is set before the mediator shows.
  // This path passes by the queue and opens over whatever is on screen.
  tabToOpen_ = tab;
  if (auto mediator = GetMediator(tab)) {
    mediator->ShowDialog();
    RememberDialog(std::move(mediator));
    return;
  }
  PayProgressWithoutMainDialog(nullptr);
}

void AdventureBoxManager::CloseMainDialog() {
  // The view hooks are optional. Without them closing and updating do nothing, and
  // IsMainDialogActive answers false, so the rules of the run work without any screen.
  if (services_.views.closeMainDialog) services_.views.closeMainDialog();
}

void AdventureBoxManager::UpdateMainDialog() {
  if (services_.views.updateMainDialog) services_.views.updateMainDialog();
}

bool AdventureBoxManager::IsMainDialogActive() const {
  return services_.views.isMainDialogActive && services_.views.isMainDialogActive();
}

void AdventureBoxManager::HardcodeMissionRefresher() {
  const AdventureBoxUserData* record = Record();
  if (!record || !Model().isActive) return;
  const auto& snapshot = record->previousMissionsData;
  // Looks at the list the dialog will start from: the snapshot if it has a mission, else the
  // present missions. Fewer entries than kSlots, or one empty entry, makes the missions be filled
  // before the dialog opens.
  const std::vector<MissionData>& list =
      snapshot && snapshot->HasAnyMission() ? snapshot->missionDatas : record->missionsData.missionDatas;
  const bool absent = list.size() < static_cast<size_t>(MissionsData::kSlots) ||
                      std::any_of(list.begin(), list.end(), [](const MissionData& m) { return m.IsEmpty(); });
  if (absent) missionsController_->RefreshMissions();
}

void AdventureBoxManager::ShowRewardForTierDialog(bool reopenMainDialog) {
  // The main dialog is closed first, so that the reopened one is built from a new record, which
  // includes the tier reward just paid.
  CloseMainDialog();
  std::function<void()> reopen;
  if (reopenMainDialog) reopen = [this] { ShowMainDialogAuto(TabType::Goals, nullptr); };
  QueueDialog(MakeTierChest(), std::move(reopen));
}

void AdventureBoxManager::ShowGoToNextTierDialog() {
  CloseMainDialog();
  // The dialog is optional: without it the main dialog opens directly on the goals, the same place
  // its closing would lead to.
  auto mediator = services_.views.nextTierDialog ? services_.views.nextTierDialog() : nullptr;
  if (!mediator) {
    Platform::Log::Warning(kAdventureBoxManagerArea, "the next tier's dialog is not built; the main dialog opens on the goals");
    ShowMainDialogAuto(TabType::Goals, nullptr);
    return;
  }
  QueueDialog(std::move(mediator), [this] { ShowMainDialogAuto(TabType::Goals, nullptr); });
}

void AdventureBoxManager::ShowManyRewardsDialog(AdventureBoxRewardType type, const RewardsSet& rewards,
                                                std::function<void()> onDisappear) {
  CloseMainDialog();
  if (type == AdventureBoxRewardType::LastPremium) {
    QueueDialog(MakeTierChest(), std::move(onDisappear));
    return;
  }
  auto granter = MakeGranter(type);
  // An empty set leaves the granter with what Init chose for the type; a given set replaces that.
  if (!rewards.IsEmpty()) granter->SetReward(rewards, rewardsController_->GetRewardDatasByRewardsSet(rewards), type);
  // Read before the granter is moved into the dialog below. The set is left out of the test for
  // other rewards in the tier, so the claim in progress does not itself bring the main dialog
  // back.
  const RewardsSet claiming = granter->PendingRewardsSet();
  std::function<void()> after = std::move(onDisappear);
  // Something left in the tier besides this claim: back to the missions (with the main dialog).
  if (services_.views.mainDialog && rewardsController_->IsTierHasClaimableReward(rewardsController_->GetCurrentTier(), claiming))
    after = [this, after] {
      // This is the caller's own callback, captured as a copy before the variable was given the
      // new function, so the call does not loop back into itself. It runs before the main dialog
      // is queued again.
      if (after) after();
      ShowMainDialogAuto(TabType::Missions, nullptr);
    };
  QueueDialog(MakeRewardDialog(std::move(granter)), std::move(after));
}

void AdventureBoxManager::ShowEndEventDialog(std::function<void()> closed) {
  QueueDialog(MakeRewardDialog(MakeGranter(AdventureBoxRewardType::AllUnclaimed)), std::move(closed));
}

void AdventureBoxManager::ShowInfoDialog() {
  auto mediator = services_.views.infoDialog ? services_.views.infoDialog() : nullptr;
  if (!mediator) {
    Platform::Log::Warning(kAdventureBoxManagerArea, "the battle pass's info dialog is not built");
    return;
  }
  mediator->ShowForcedDialog();
  RememberDialog(std::move(mediator));
}

bool AdventureBoxManager::CheckAllPossibleRewardsWereClaimed() {
  // Returns true when the pass has nothing more to give, and the main dialog is then closed
  // already, so the caller should not go on using it.
  if (rewardsController_->IsAnyPossibleUnclaimedReward()) return false;
  CloseMainDialog();
  return true;
}

// --- the map ---

void AdventureBoxManager::RefreshWidgetView() {
  const auto records = missionsController_->Model().GetMissionProgressDatas();
  if (!fistWidgetShow_ && !records.empty()) {
    if (services_.views.animateWidget)
      services_.views.animateWidget(records);
    else
      widgetAnimator_.ShowProgress(records);
  }
  fistWidgetShow_ = false;
  // Marked as shown even when the flag above skipped the animation or there was nothing to play,
  // so old progress is not replayed on the next visit to the map. It comes after the animation
  // because it clears what that was fed from.
  missionsController_->Model().OnMissionsProgressShowed();
}

const char* AdventureBoxManager::BadgeHintTemplate() const {
  return IsIntroducingWasPassed() ? TipTemplates::kAdventureBoxBadgeNewSeasonHint : TipTemplates::kAdventureBoxBadgeHint;
}

void AdventureBoxManager::ShowWelcomeDialog(std::function<void()> ended) {
  // Without a queue no hint can be shown, and the end is reported at once so that the flow does
  // not wait for it.
  ActionManager* queue = Actions();
  if (!queue) {
    if (ended) ended();
    return;
  }
  // The order in the queue matters: first wait for the interface, then a pause of 0.2, then the
  // tip. All three have the same priority.
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  queue->AddAction(std::make_shared<LearningActions>(std::any(0.2f), Knowledge::NONE, FXAction::TIME_INTERVAL, Priority::MAJOR));
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET;
  // The tip finds the badge when its turn comes; a badge not on screen (or a dialog opened
  // meanwhile, which keeps the taps) shows no tip.
  tip.GetHintData = [this](const std::string&) {
    AdventureBoxBadge* badge = widgetAnimator_.Badge();
    if (!badge || !badge->gameObject().activeInHierarchy()) return HintData{};
    if (DialogsManager* dialogs = UiServices::dialogsManager.get(); dialogs && dialogs->GetCurrentDialog()) return HintData{};
    return HintData{BadgeHintTemplate(), badge->gameObject().handle(),
                    IsIntroducingWasPassed() ? "adven_box_badge_new_season_hint" : "adven_box_badge_hint"};
  };
  // Touching the hint away records its lesson, after which NeedToShowBadgeHint is false for the
  // rest of this run.
  tip.callback = [this](Knowledge k) { AdventureBoxIntroduced(k); };
  tip.EndedCallback = std::move(ended);
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET,
                                                     LearningActionTypes::SHOW_ADVENTURE_BOX_BADGE_HINT, Priority::MAJOR));
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AdventureBoxManager)
