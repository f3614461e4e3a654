/*
 * Runs the gem hunt tournament: its record in the profile, the win streak, the stage,
 * participation and place rewards, and the data for a level's round. Gems won in a level first go
 * to pendingCollectedPoints, and ApplyPendingPoints() later moves them to currentCollectedPoints
 * through AddPoints(). Rewards are judged from these two numbers and the record's marks, and a
 * mark is set together with its reward so that nothing is paid twice. InitParts() has to run
 * before InitEvent(), which reads config_ without a check. CreateGameManager() hands the round
 * callbacks into this manager, so the round sees the current record and multipliers.
 */
#include "events/gemhunt/GemHuntManager.h"

#include "events/gemhunt/GemHuntDialogs.h"
#include "events/gemhunt/GemHuntLevelDialogs.h"
#include "events/gemhunt/GemHuntViews.h"
#include "round/hud/LevelEndDialogs.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kGemHuntManagerArea = "GemHunt";
constexpr const char* kGemHuntManagerType = "GemHunt";
}  // namespace

// The action queue comes as a callback and is asked for at each use, so it may appear after the
// manager is built.
GemHuntManager::GemHuntManager(TournamentServices services, GemHuntConfigs configs, std::function<ActionManager*()> actions)
    : TournamentEventManager(std::move(services)), configs_(std::move(configs)), actions_(std::move(actions)) {}

std::vector<std::string> GemHuntManager::EssentialBundles() const { return {}; }

BaseTournamentDataItem* GemHuntManager::TournamentRecord() const { return Record(); }

// The pointer belongs to the profile and is looked up anew on each call. It is null without a
// profile or before InitParts() has made the record, which is why callers check it.
GemHuntUserData* GemHuntManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->GemHuntUserData.get() : nullptr;
}

bool GemHuntManager::CheckLeagueUpgradeConditions() const {
  const GemHuntUserData* record = Record();
  const int32_t threshold = config_ ? config_->PointsNeedToStart : 0;
  return record && record->leaderboardPlace >= 1 && record->leaderboardPlace <= kLastPrizePlace &&
         record->currentCollectedPoints > threshold;
}

// The configuration and the record are set up before the base InitParts(), so TournamentRecord()
// already has something to return. The skin, the badge, the duel item and the buff listener follow
// it.
void GemHuntManager::InitParts() {
  config_ = configs_.config ? configs_.config() : nullptr;
  board_ = configs_.leaderboard ? configs_.leaderboard() : nullptr;
  timer_ = configs_.timer ? configs_.timer() : nullptr;
  view_ = configs_.view ? configs_.view() : nullptr;
  if (!config_) {
    Platform::Log::Error(kGemHuntManagerArea, "no gem hunt configuration: the defaults are used, with no gems on cards");
    // An empty configuration keeps config_ non-null for the code that reads it directly, such as
    // InitEvent().
    config_ = std::make_shared<GemHuntConfig>();
  }
  const auto profile = ProfileRecord();
  if (profile && !profile->GemHuntUserData) {
    profile->GemHuntUserData = std::make_shared<GemHuntUserData>();
    profile->GemHuntUserData->Notify();
  }
  TournamentEventManager::InitParts();
  SetGameplayBySkin();
  // The sum is worked out when the badge asks for it, so it includes the double-gems factor of
  // that moment.
  RegisterGemHuntLevelEndBadge([this](int32_t level) { return GetProxyMultipliers().GetSum(level); });
  GemHuntTemplates::RegisterPvpValueItem(PvpValueItem());
  if (configs_.listenDoubleGems) doubleGems_ = configs_.listenDoubleGems([this](bool active) { OnBuffStateChanged(active); });
}

std::string GemHuntManager::PvpValueItem() const { return TournamentPvpValueItem(GemHuntTemplates::kPvpValueItem); }

int32_t GemHuntManager::PvpBalance() const {
  const GemHuntUserData* record = Record();
  return record ? record->currentCollectedPoints : 0;
}

std::optional<int32_t> GemHuntManager::PvpRewardCapacity() const {
  // A duel is worth a bag of the level the player's wins have brought him to.
  const GemHuntUserData* record = Record();
  // With no record the bag of level 1 is used. The sum comes from the proxy table, so a running
  // double-gems buff raises it.
  return GetProxyMultipliers().GetSum(record ? record->currentMultiplier : 1);
}

void GemHuntManager::SetGameplayBySkin() {
  // The run's skin names its variant; a skin that names none plays the gems that stay.
  const std::string skin = GetSkin();
  gameplayType_ = skin == "TimerBased"  ? GemHuntGameplayType::TimerBased
                  : skin == "TurnBased" ? GemHuntGameplayType::TurnBased
                                        : GemHuntGameplayType::Regular;
}

// Only ever lengthens the list, so marks already set survive a configuration with fewer stages.
// With kMaxStages as the least length, code that has called this can index every configured stage.
void GemHuntManager::ResizeStages() {
  GemHuntUserData* record = Record();
  if (!record) return;
  const size_t stages = std::max<size_t>(config_ ? config_->ProgressStages.size() : 0, GemHuntConfig::kMaxStages);
  if (record->stagesCompleted.size() < stages) record->stagesCompleted.resize(stages, false);
}

void GemHuntManager::ActivateEvent(const std::string& eventId) {
  // InitEvent() clears the stage marks, the participation flag and the pending gems, which are
  // what HasPendingRewards() judges by. Activation therefore waits until the last run's rewards
  // are settled.
  if (HasPendingRewards()) return;
  TournamentEventManager::ActivateEvent(eventId);
}

void GemHuntManager::InitEvent(const std::string& eventId) {
  TournamentEventManager::InitEvent(eventId);
  GemHuntUserData* record = Record();
  if (!record) return;
  // The participation reward is earned at the entry threshold, not owed from the start.
  record->pendingParticipationReward = false;
  record->participationRewardApplied = false;
  // assign() overwrites old marks, where the resize in ResizeStages() would carry them into the
  // new run.
  record->stagesCompleted.assign(std::max<size_t>(config_->ProgressStages.size(), GemHuntConfig::kMaxStages), false);
  record->lastShownLBPlace = 1;
  record->lastShownLBPoints = 0;
  record->pendingCollectedPoints = 0;
  record->gameManagerAvailable = false;
  SetGameplayBySkin();
  record->Notify();
}

void GemHuntManager::RefreshEvent() {
  // The first look of this application session: a level started and neither won, lost nor left
  // means the game was closed in it, which counts as a loss.
  if (!refreshedThisSession_) {
    // Set before the check, so a later refresh in the same session can't take a level in play for
    // an abandoned one.
    refreshedThisSession_ = true;
    const auto profile = ProfileRecord();
    if (profile && profile->LastStartedLevel() > 0 && !game_) DropMultiplier();
  }
  ResizeStages();
  TournamentEventManager::RefreshEvent();
  SetGameplayBySkin();
}

// Called for a level that didn't end in a win. Clearing the last started level also keeps
// RefreshEvent() from counting the same loss again in the next session.
void GemHuntManager::DropMultiplier() {
  GemHuntUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record) return;
  if (profile) profile->SetLastStartedLevel(0);
  // Only the win streak is lost: the gems won in earlier levels stay pending for the board.
  record->prevMultiplier = std::max(1, record->currentMultiplier);
  record->currentMultiplier = 1;
  record->Notify();
  OnDropValues.Invoke();
}

void GemHuntManager::StopEvent() {
  GemHuntUserData* record = Record();
  // A run that never started or is already stopped skips the settling, so a repeated stop doesn't
  // pay or skip rewards again.
  const bool running = record && Model().isActive && record->wasStarted && !record->wasStopped;
  if (running) {
    // The last level's gems count for the final standing, and the stage rewards earned by them are
    // paid before the run closes.
    ApplyGamePoints();
    TryApplyStageRewards();
    TrySkipParticipationReward();
  }
  TournamentEventManager::StopEvent();
}

// Closes the rewards of a player below the threshold by marking them applied without paying. With
// tournamentRewardApplied set, IsPendingLbReward() stays false and no place prize waits after the
// run. With a threshold of 100, 70 collected and 20 pending are skipped, while 70 and 30 are not.
void GemHuntManager::TrySkipParticipationReward() {
  GemHuntUserData* record = Record();
  if (!record || !config_) return;
  // Below the threshold, counting what is still pending: such a player took no part.
  if (record->currentCollectedPoints + record->pendingCollectedPoints >= config_->PointsNeedToStart) return;
  record->participationRewardApplied = true;
  record->tournamentRewardApplied = true;
  record->pendingParticipationReward = false;
  record->Notify();
}

void GemHuntManager::OnSceneChanged() {
  // The pending gems wait for the leaderboard dialog, which plays them onto the stages and the board.
  TournamentEventManager::OnSceneChanged();
}

// The start flow is due from the start of the run until introShowed is set, and only while the
// resources are there.
bool GemHuntManager::NeedToShowStartingFlow() const {
  const GemHuntUserData* record = Record();
  return record && IsCurrentMetaGameEventActive() && AreResourcesAvailable() && record->wasStarted && !record->wasStopped &&
         !record->introShowed;
}

bool GemHuntManager::NeedToShowProgressFlow() const {
  if (TournamentEventManager::NeedToShowProgressFlow()) return true;
  // The starting flow goes first: stage and participation rewards don't call for the progress flow
  // until the intro has been shown.
  return CanShowForceProgressFlow() && !NeedToShowStartingFlow() && (IsPendingStageReward() || IsPendingParticipationReward());
}

bool GemHuntManager::NeedToShowEndingFlow() const {
  const GemHuntUserData* record = Record();
  // wasStopped is needed because stage and participation rewards can also be pending during the
  // run, where the progress flow handles them.
  return record && record->wasStopped && HasPendingRewards() && TournamentEventManager::NeedToShowEndingFlow();
}

// --- the in-level part ---

GemHuntRoundWorld GemHuntManager::RoundWorld() {
  GemHuntRoundWorld w;
  w.record = [this] { return Record(); };
  w.config = config_;
  w.multipliers = [this] { return GetProxyMultipliers(); };
  w.buffFactor = configs_.doubleGemsFactor;
  w.send = [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); };
  w.type = gameplayType_;
  // Without a timer configuration the limits and tips keep the defaults of GemHuntRoundWorld.
  if (timer_) {
    w.timerLimit = timer_->timerMaxLimit;
    w.turnLimit = timer_->turnMaxLimit;
    w.timerFtueLimit = timer_->timerFtueLimit;
    w.turnFtueLimit = timer_->turnFtueLimit;
    w.introduceTipTurn = timer_->ftueIntroduceHintTemplateTurn;
    w.introduceTipTimer = timer_->ftueIntroduceHintTemplateTimer;
    w.wildCardTip = timer_->ftueIntroduceHintTemplateWildCard;
  }
  // The knowledge and fireworks callbacks are filled by the shared counter-tip code and then moved
  // over, so the gem hunt's tips use the same hooks.
  ItemCounterRules tips;
  FillCounterTips(tips);
  w.hasKnowledge = std::move(tips.hasKnowledge);
  w.gotKnowledge = std::move(tips.gotKnowledge);
  w.fireworksToFly = std::move(tips.fireworksToFly);
  return w;
}

// Returns null when no run is active, and the level is then played without the gem hunt.
std::shared_ptr<LiveOpsGameManager> GemHuntManager::CreateGameManager() {
  const GemHuntUserData* record = Record();
  // Dropped before the checks, so the previous level's round doesn't linger when this level gets
  // none; IsGameManagerAvailable() and RefreshEvent() both look at game_.
  game_.reset();
  if (!record || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped) return nullptr;
  game_ = std::make_shared<GemHuntGameManager>(RoundWorld());
  game_->SetAvailability([this] { return IsGameManagerAvailable(); });
  return game_;
}

// True also when the profile or the learning data is missing, which makes NeedToReplaceLevel()
// false in that case.
bool GemHuntManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  // Without a record of what was taught nothing is taught again and again.
  return !learning || learning->Has(knowledge);
}

// Without a timer configuration this is 0, which NeedToReplaceLevel() takes as no tutorial level.
int32_t GemHuntManager::FtueLevelNumber() const { return timer_ ? timer_->ftueLevelId : 0; }

bool GemHuntManager::NeedToReplaceLevel() const {
  const GemHuntUserData* record = Record();
  // Only a level the gem hunt takes part in, of a variant with counters, until the counter's tip
  // has been shown.
  return FtueLevelNumber() > 0 && record && record->gameManagerAvailable && IsCurrentMetaGameEventActive() &&
         (gameplayType_ == GemHuntGameplayType::TurnBased || gameplayType_ == GemHuntGameplayType::TimerBased) &&
         !HasKnowledge(Knowledge::GEM_HUNT_TIMER_INTRODUCE);
}

// Takes both a live round and the record's flag. The flag lives in the profile and can be set when
// no round exists in this session.
bool GemHuntManager::IsGameManagerAvailable() const {
  const GemHuntUserData* record = Record();
  return game_ && record && record->gameManagerAvailable;
}

void GemHuntManager::OnBuffStateChanged(bool doubleGemsActive) {
  // Only the start of the buff is passed on, and only to a round that takes part; when it ends,
  // GetProxyMultipliers() picks up the new factor on its next call.
  if (doubleGemsActive && game_ && IsGameManagerAvailable()) game_->OnBuffStarted();
}

// --- the haul ---

void GemHuntManager::ApplyCollectedCurrency(int32_t amount) {
  GemHuntUserData* record = Record();
  if (!record || amount < 1 || !record->wasStarted || record->wasStopped) return;
  const int32_t threshold = config_ ? config_->PointsNeedToStart : 0;
  const int32_t before = record->currentCollectedPoints + record->pendingCollectedPoints;
  record->pendingCollectedPoints += amount;
  // Compares the total with pending gems included. With a threshold of 100, 80 collected and none
  // pending, a haul of 25 gives 105 and makes the participation reward due, although
  // currentCollectedPoints is still 80.
  if (record->currentCollectedPoints < threshold && !record->participationRewardApplied && before + amount >= threshold) {
    record->pendingParticipationReward = true;
    record->participationRewardApplied = false;
  }
  // Saved now: a game closed on the win dialog keeps the level's gems.
  record->Notify();
  // The event goes out only if there is a queue; the gems are already booked by then.
  if (ActionManager* queue = actions_ ? actions_() : nullptr)
    queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectEventCurrencyGemHunt,
                                                       GameEventActionPayload{.filter = {}, .amount = amount}));
}

// Moves gems from pending to the board. Asked for 100 with 60 pending, it moves 60; a negative
// amount moves nothing.
void GemHuntManager::ApplyPendingPoints(int32_t amount) {
  GemHuntUserData* record = Record();
  if (!record) return;
  // Never more than is pending: the sum of the two stays what the player won.
  const int32_t moved = std::clamp(amount, 0, record->pendingCollectedPoints);
  if (moved < 1) return;
  record->pendingCollectedPoints -= moved;
  AddPoints(moved);
}

void GemHuntManager::OnLevelStart() {
  GemHuntUserData* record = Record();
  // The flag keeps further level starts from raising tournamentSessionCount again.
  if (!record || newSessionIsCounted_) return;
  newSessionIsCounted_ = true;
  record->tournamentSessionCount += 1;
  record->Notify();
}

// --- stages and prizes ---

std::vector<float> GemHuntManager::StagesProgress() const {
  const GemHuntUserData* record = Record();
  return config_ ? config_->GetStagesProgress(record ? record->currentCollectedPoints : 0) : std::vector<float>{};
}

bool GemHuntManager::IsThresholdPassed() const {
  const GemHuntUserData* record = Record();
  return record && config_ && record->currentCollectedPoints >= config_->PointsNeedToStart;
}

// Looks at the total with pending gems, while TryApplyStageRewards() looks only at those already
// collected. A stage at 50 with 30 collected and 25 pending is reported here, but isn't paid there
// until the pending gems are moved.
bool GemHuntManager::IsPendingStageReward() const {
  const GemHuntUserData* record = Record();
  if (!record || !config_ || config_->ProgressStages.empty()) return false;
  for (size_t i = 0; i < config_->ProgressStages.size(); ++i) {
    // An index beyond the stored marks counts as not done, since this const check can't lengthen
    // the list as ResizeStages() does.
    const bool done = i < record->stagesCompleted.size() && record->stagesCompleted[i];
    if (!done && record->currentCollectedPoints + record->pendingCollectedPoints >= config_->ProgressStages[i].Coast) return true;
  }
  return false;
}

bool GemHuntManager::IsPendingParticipationReward() const {
  const GemHuntUserData* record = Record();
  return record && record->pendingParticipationReward;
}

// Pays each stage that is reached and not marked, without a dialog's granter, and returns how many
// it paid. The check reads mark i while OnProgressRewardComplete() sets mark Id - 1, so the stage
// ids must count from 1 in list order.
int32_t GemHuntManager::TryApplyStageRewards() {
  GemHuntUserData* record = Record();
  if (!record || !config_) return 0;
  ResizeStages();
  int32_t paid = 0;
  for (size_t i = 0; i < config_->ProgressStages.size(); ++i) {
    const RewardPack& stage = config_->ProgressStages[i];
    if (record->stagesCompleted[i] || record->currentCollectedPoints < stage.Coast) continue;
    stageRewards_ = std::make_unique<TournamentEventRewardManager>(
        *this, services_.rewards ? *services_.rewards : RewardServices::Default(), CurrencyEventType(), RewardDialogName());
    // The stage's mark and its booked rewards reach the profile in one write.
    const auto profile = ProfileRecord();
    if (profile) profile->HoldNotify();
    stageRewards_->SetRewards(stage.Rewards);
    stageRewards_->ApplyRewards(nullptr, TypeName() + "StageReward");
    OnProgressRewardComplete(stage.Id);
    if (profile) profile->ReleaseNotify();
    ++paid;
  }
  return paid;
}

// Marks a stage as paid and reports it. Stages count from 1, so stage 3 sets index 2; numbers
// below 1 are ignored, and a stage beyond the list lengthens it.
void GemHuntManager::OnProgressRewardComplete(int32_t stage) {
  GemHuntUserData* record = Record();
  if (!record || stage < 1) return;
  ResizeStages();
  if (static_cast<size_t>(stage) > record->stagesCompleted.size())
    record->stagesCompleted.resize(static_cast<size_t>(stage), false);
  record->stagesCompleted[static_cast<size_t>(stage - 1)] = true;
  record->pendingStageCompleted = 0;
  record->Notify();
  SendAnalytics(TournamentAnalytics::GetReward(stage, TournamentAnalytics::kFromStageReward, kGemHuntManagerType));
}

// Something is owed if the participation reward is flagged, a stage is reached but unmarked, or a
// stopped run's place prize isn't settled. ActivateEvent() holds back a new run while this is
// true.
bool GemHuntManager::HasPendingRewards() const {
  const GemHuntUserData* record = Record();
  if (!record) return false;
  const bool placePending = record->wasStopped && !record->tournamentRewardApplied;
  return IsPendingParticipationReward() || IsPendingStageReward() || placePending;
}

bool GemHuntManager::IsPendingLbReward() const {
  const GemHuntUserData* record = Record();
  return record && record->wasStarted && record->wasStopped && !record->tournamentRewardApplied;
}

// The place is read after the board has been refreshed with the player's points, so the stored
// position matches the data returned.
TournamentLeaderboardManager::Data GemHuntManager::RefreshBoard() {
  GemHuntUserData* record = Record();
  if (!record) return {};
  tick_->Refresh(record->currentCollectedPoints, true);
  if (UsesTimeEngine()) time_->Refresh();
  record->ChangeLeaderboardPosition(PlayerPlace());
  record->Notify();
  return GetLeaderboardData();
}

// Holds the profile's notifications while change runs, so several marks go out together. Without a
// profile the change still runs.
void GemHuntManager::InOneWrite(const std::function<void()>& change) {
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  change();
  if (profile) profile->ReleaseNotify();
}

RewardServices GemHuntManager::RewardServicesNow() const {
  return services_.rewards ? *services_.rewards : RewardServices::Default();
}

// Prepares one stage's reward for a dialog to hand over, together with the gems that go onto the
// board with it. Null means there is nothing to hand over; for a stage already taken or without
// rewards the gems are still moved here. The callbacks look the record up again on each call
// instead of keeping its pointer.
std::shared_ptr<GemHuntPrizeGranter> GemHuntManager::MakeStageGranter(int32_t stage, int32_t points) {
  GemHuntUserData* record = Record();
  if (!record || !config_ || stage < 1) return nullptr;
  auto taken = [this, stage] {
    const GemHuntUserData* r = Record();
    // A missing record counts as taken, so nothing is granted that couldn't be marked.
    return !r || (static_cast<size_t>(stage) <= r->stagesCompleted.size() && r->stagesCompleted[static_cast<size_t>(stage - 1)]);
  };
  auto mark = [this, stage, points] {
    OnProgressRewardComplete(stage);
    ApplyPendingPoints(points);
  };
  const std::vector<RewardData> rewards = config_->GetStageRewards(stage);
  // The reward was given earlier, so only the gems are left to move; otherwise they would stay
  // pending.
  if (taken()) {
    ApplyPendingPoints(points);
    return nullptr;
  }
  // A stage without rewards is still marked, or IsPendingStageReward() would go on reporting it.
  if (rewards.empty()) {
    InOneWrite(mark);
    return nullptr;
  }
  return std::make_shared<GemHuntPrizeGranter>(
      RewardServicesNow(), rewards, TypeName() + "_TournamentStageReward", [taken] { return !taken(); }, mark,
      [this](const std::function<void()>& change) { InOneWrite(change); });
}

// Works like the stage granter, but for the reward of passing the entry threshold. With a
// threshold of 100 and 130 gems pending, completing it moves 100 onto the board and leaves 30 for
// the stages that follow.
std::shared_ptr<GemHuntPrizeGranter> GemHuntManager::MakeParticipationGranter() {
  auto due = [this] {
    const GemHuntUserData* r = Record();
    return r && r->pendingParticipationReward && !r->participationRewardApplied;
  };
  if (!due() || !config_) return nullptr;
  auto mark = [this] {
    OnParticipationRewardComplete();
    // The threshold's gems are the ones the reward was for: they go onto the board with it.
    ApplyPendingPoints(config_ ? config_->PointsNeedToStart : 0);
  };
  const std::vector<RewardData> rewards = participationRewards();
  // With nothing to pay the reward is completed at once, so the flow doesn't wait for a dialog.
  if (rewards.empty()) {
    InOneWrite(mark);
    return nullptr;
  }
  return std::make_shared<GemHuntPrizeGranter>(RewardServicesNow(), rewards, TypeName() + "_TournamentStageReward", due, mark,
                                               [this](const std::function<void()>& change) { InOneWrite(change); });
}

int32_t GemHuntManager::PlacePrizeChest() const {
  const GemHuntUserData* record = Record();
  return record ? GetChestTypeByPlace(record->leaderboardPlace) : 0;
}

// Prepares the prize for the final place once the run has stopped. The due check is passed along
// as well, so a prize settled in the meantime can be recognised.
std::shared_ptr<GemHuntPrizeGranter> GemHuntManager::MakePlacePrizeGranter() {
  GemHuntUserData* record = Record();
  if (!record || !IsPendingLbReward()) return nullptr;
  auto due = [this] { return IsPendingLbReward(); };
  auto mark = [this] {
    if (GemHuntUserData* r = Record()) {
      r->tournamentRewardApplied = true;
      r->Notify();
    }
  };
  const int32_t place = record->leaderboardPlace;
  // A place without a chest, below 1 or past kLastPrizePlace, gets an empty list and is settled
  // right below.
  const std::vector<RewardData> prizes =
      config_ && PlacePrizeChest() > 0 ? config_->GetRewardsByPlace(place) : std::vector<RewardData>{};
  if (prizes.empty()) {
    // Nothing to pay at this place, and nothing waits any more.
    mark();
    return nullptr;
  }
  Platform::Log::Info(kGemHuntManagerArea, "the run ends at place " + std::to_string(place) + ", whose prize waits in its chest");
  return std::make_shared<GemHuntPrizeGranter>(RewardServicesNow(), prizes, TypeName() + "_TournamentLeaderboardReward", due,
                                               mark, [this](const std::function<void()>& change) { InOneWrite(change); });
}

void GemHuntManager::MarkIntroShown() {
  MarkLeaderboardIntroduced();
  SetLastSeenTimestamp();
}

bool GemHuntManager::TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const {
  if (!IsCurrentMetaGameEventActive()) return false;
  // Cleared first, so nothing left in the caller's data from another badge shows through.
  data = {};
  data.templateName = kBadgeLevelStartName;
  data.newValue = GetCurrentMultiplier();
  return true;
}

void GemHuntManager::AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) {
  const GemHuntUserData* record = Record();
  // Only a level the gem hunt took part in: its win has already moved the streak on.
  if (!record || !IsGameManagerAvailable()) return;
  EventBadgeInDialogData badge;
  badge.templateName = kLevelEndBadgeName;
  badge.prevMultiplier = record->prevMultiplier;
  badge.newMultiplier = record->currentMultiplier;
  badge.badgeContainerType = BadgeContainerType::BottomLeft;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

std::shared_ptr<IBaseDialogMediator> GemHuntManager::BadgeStartLevelInfoDialogMediator() {
  // While the double-gems offer is available, the level-start badge leads to it; otherwise the
  // badge explains the bags.
  if (configs_.doubleGemsOffered && configs_.doubleGemsOffered()) return DoubleGemsOfferFromLevelStart();
  return GemHuntBagsInfoDialog(GetCurrentMultiplier(), GetProxyMultipliers());
}

std::string GemHuntManager::DoubleGemsDialogLink() { return DoubleGemsDialogMediator::kTemplateName; }

std::shared_ptr<IBaseDialogMediator> GemHuntManager::GameLevelEndInfoDialogMediator() {
  return GemHuntBagsInfoDialog(GetCurrentMultiplier(), GetProxyMultipliers());
}

std::shared_ptr<IBaseDialogMediator> GemHuntManager::DoubleGemsOfferFromLevelStart() {
  return std::make_shared<DoubleGemsDialogLevelStartMediator>(DoubleGemsDialogLink(), configs_.openLevelStartMarket);
}

// Places 1 to 3 have a chest each, 4 to 10 share chest 4, and 11 to kLastPrizePlace share chest 5.
// Place 7 gives 4; 0 means no prize.
int32_t GemHuntManager::GetChestTypeByPlace(int32_t place) {
  if (place < 1) return 0;
  if (place < 4) return place;
  if (place <= 10) return 4;
  if (place <= kLastPrizePlace) return 5;
  return 0;
}

// Adds 1 for the participation mark to the number of completed stages: the mark and two stages
// give 3.
int32_t GemHuntManager::GetCountPrizes() const {
  const GemHuntUserData* record = Record();
  if (!record) return 0;
  return (record->participationRewardApplied ? 1 : 0) +
         static_cast<int32_t>(std::count(record->stagesCompleted.begin(), record->stagesCompleted.end(), true));
}

// --- the multiplier ---

int32_t GemHuntManager::GetCurrentMultiplier() const {
  const GemHuntUserData* record = Record();
  return record ? record->currentMultiplier : 1;
}

// Returns a copy of the table with the double-gems factor worked in, so config_ keeps its plain
// values and the buff isn't applied twice. Factors of 1 or less change nothing.
TournamentMultipliers GemHuntManager::GetProxyMultipliers() const {
  TournamentMultipliers table = config_ ? config_->multipliers : TournamentMultipliers{};
  const float factor = configs_.doubleGemsFactor ? configs_.doubleGemsFactor() : 1.0f;
  if (factor > 1.0f)
    for (auto& level : table.multipliers) {
      // Fractions are cut off: a factor of 1.5 turns 5 into 7, and a factor of 2 turns it into 10.
      for (auto& step : level.steps) step = static_cast<int32_t>(std::trunc(static_cast<double>(factor) * step));
      level.sum = static_cast<int32_t>(std::trunc(static_cast<double>(factor) * level.sum));
    }
  return table;
}

std::vector<Corvanta::Notifications::PushNotificationData> GemHuntManager::GetPushesForTimeInterval(int64_t start, int64_t end) {
  if (!IsRequirementsPassed()) return {};
  // The first two pushes are counted from the start and the last one back from the end, so the
  // last moves with the length of the run.
  return {{kStartPush, start}, {kMiddlePush, start + kMiddlePushAfterMs}, {kEndPush, end - kEndPushBeforeMs}};
}

namespace {
// Registers the factory that builds the manager from the context's services under the name
// "GemHunt".
const LiveOpsEventRegistration kGemHunt("GemHunt",
                                        [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                          TournamentServices s = context.Services<TournamentServices>();
                                          // A profile given with the tournament services wins over
                                          // the context's own.
                                          if (!s.profile) s.profile = context.profile;
                                          GemHuntConfigs configs = context.Services<GemHuntConfigs>();
                                          // Copied out first, because configs is moved into the
                                          // manager on the next step and its callback couldn't be
                                          // relied on afterwards.
                                          auto ready = configs.ready;
                                          auto hunt =
                                              std::make_shared<GemHuntManager>(std::move(s), std::move(configs), context.actions);
                                          if (ready) ready(hunt);
                                          return hunt;
                                        });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(GemHuntManager)
