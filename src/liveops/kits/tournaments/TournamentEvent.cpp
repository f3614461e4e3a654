/*
 * Carries one tournament run from its start to its payouts, with the profile's tournament record
 * as the state that outlives a restart. InitParts must come first: it makes the competitors'
 * profiles and both engines, which InitEvent, ApplyGamePoints and StopEvent use without a null
 * check. Points wait in pendingCollectedPoints until ApplyGamePoints hands them to the record and
 * the board, reads the new place and may pay the participation reward. Stopping sets wasStopped,
 * which is what lets TryApplyPlaceReward pay, either at once or from InitParts after a restart.
 * The flags in the record, not the granter objects, decide what is still owed.
 */
#include "liveops/kits/tournaments/TournamentEvent.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "liveops/kits/tournaments/TournamentItemCounters.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"
#include "tutorial/TutorialEvents.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kTournamentEventArea = "Tournament";

}  // namespace

// With three entries, level 1 reads entry 0, level 3 reads entry 2, and levels 0 and 4 give 0. The
// range check must stay ahead of the cast to size_t, which would turn a negative index into a huge
// one.
int32_t TournamentMultipliers::GetSum(int32_t m) const {
  if (m < 1 || m > static_cast<int32_t>(multipliers.size())) return 0;
  return multipliers[static_cast<size_t>(m - 1)].sum;
}

std::vector<int32_t> TournamentMultipliers::GetValuesForMultiplier(int32_t m) const {
  if (m < 1 || m > static_cast<int32_t>(multipliers.size())) return {};
  return multipliers[static_cast<size_t>(m - 1)].steps;
}

// Counts the level's steps and does not look at its sum: steps {1, 2, 2} give 3 whatever the sum
// says.
int32_t TournamentMultipliers::GetNumberCardsPerLevel(int32_t m) const {
  if (m < 1 || m > static_cast<int32_t>(multipliers.size())) return 0;
  return static_cast<int32_t>(multipliers[static_cast<size_t>(m - 1)].steps.size());
}

// --- the granter ---

TournamentEventRewardManager::TournamentEventRewardManager(TournamentEventManager& manager, RewardServices services,
                                                           GameEventType currencyEvent, std::string rewardDialogName)
    : BaseEventRewardManager(manager, std::move(services)),
      manager_(manager),
      currencyEvent_(currencyEvent),
      rewardDialogName_(std::move(rewardDialogName)) {}

// TryApplyPlaceReward grants through this class too, so this hook may also run for a place reward.
// ApplyGamePoints returns at once when no points are pending, which keeps that case harmless.
void TournamentEventRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  manager_.ApplyGamePoints();
}

TournamentParticipationRewardManager::TournamentParticipationRewardManager(TournamentEventManager& manager,
                                                                           RewardServices services,
                                                                           std::vector<RewardData> rewards)
    : BaseEventRewardManager(manager, std::move(services)), manager_(manager), rewards_(std::move(rewards)) {}

// Clears the pending flag while ApplyRewards is still running. TryApplyParticipationReward reads
// that flag afterwards to learn whether this hook has run.
void TournamentParticipationRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  manager_.OnParticipationRewardComplete();
}

// --- the manager ---

TournamentEventManager::TournamentEventManager(TournamentServices services) : services_(std::move(services)) {}
TournamentEventManager::~TournamentEventManager() = default;

std::string TournamentEventManager::TypeName() const { return LiveOpsEventTypeName(EventType()); }

// An injected getter decides alone: if it returns null there is no fall back to Profile(), so
// callers must check the result.
std::shared_ptr<UserProfileData> TournamentEventManager::ProfileRecord() const {
  if (services_.profile) return services_.profile();
  return Profile();
}

// The three functions capture this manager, so the rules must not be called after it is destroyed.
// They look the profile up on each call instead of keeping a pointer to it.
void TournamentEventManager::FillCounterTips(ItemCounterRules& rules) const {
  rules.hasKnowledge = [this](Knowledge knowledge) {
    const auto profile = ProfileRecord();
    const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
    // Without a record of what was taught nothing is taught again and again.
    return !learning || learning->Has(knowledge);
  };
  rules.gotKnowledge = [this](Knowledge knowledge) {
    const auto profile = ProfileRecord();
    const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
    if (!learning) return;
    learning->KnowledgeWasGot(knowledge);
    profile->Notify();
  };
  rules.fireworksToFly = [this] {
    LiveOpsManager* module = liveOps();
    if (!module) return false;
    // One manager with fireworks left is enough to hold the tips back; without a live ops module
    // there is nothing to wait for.
    for (const auto& part : module->GetGameManagersOfType<IHasFireworksLeft>(true))
      if (part->FireworksLeft() > 0) return true;
    return false;
  };
}

// The times and the record are passed as functions, so an engine reads their present values at
// each call. The bots' profiles and the type name are taken as they are now, which is why
// botsProfile_ has to exist before an engine is built.
TournamentWorld TournamentEventManager::World() const {
  TournamentWorld w;
  w.record = [this] { return TournamentRecord(); };
  w.nowMs = [this] { return Now(); };
  w.runStartMs = [this] { return StartTimestamp(); };
  w.runEndMs = [this] { return EndTimestamp(); };
  w.payingPlayer = [this] {
    const auto profile = ProfileRecord();
    return profile && profile->PaymentHistory && profile->PaymentHistory->HasPayments();
  };
  w.TakePlayer(services_);
  w.bots = botsProfile_;
  w.send = [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); };
  w.typeName = TypeName();
  return w;
}

void TournamentEventManager::InitParts() {
  // Must precede BuildLeaderboards, because World copies this pointer into the engines. The bots'
  // configuration is fetched once, here, while the saved item is looked up through the profile
  // when it is asked for.
  botsProfile_ = std::make_shared<BotsProfileManager>(services_.bots ? services_.bots() : nullptr, [this] {
    const auto profile = ProfileRecord();
    return profile ? profile->BotsProfileManagerDataItem : nullptr;
  });
  leagues_ = std::make_unique<LeaguesManager>(
      [this] {
        const auto profile = ProfileRecord();
        return profile ? profile->LeagueData : nullptr;
      },
      [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); });
  if (!Config()) Platform::Log::Error(kTournamentEventArea, TypeName() + ": no tournament configuration; its places pay nothing");
  if (!BoardConfig())
    Platform::Log::Error(kTournamentEventArea, TypeName() + ": no leaderboard configuration; the defaults are used");
  BuildLeaderboards();
  browserConditions_ = MakeBrowserConditions();
  BaseTournamentDataItem* record = TournamentRecord();
  // After a restart in the middle of a run the saved competitors are kept; new ones are drawn just
  // when the list is empty. When the tick engine is in use this call reaches the do-nothing
  // manager.
  if (record && Model().isActive && record->botsList.empty()) time_->CreateNewBotsAndTimePointsMap();
  // A run stopped before its place reward was granted (the application closed in between).
  TryApplyPlaceReward();
}

// Either cohort is enough: values 1 and 2 choose the time engine, 1 and 1 the tick engine. The
// cohorts are asked again on every call, while the engines change only in BuildLeaderboards, so
// the answer must stay the same between builds for PlayerPlace and GetLeaderboardData to ask the
// engine that was really built.
bool TournamentEventManager::UsesTimeEngine() const {
  if (!services_.cohort) return false;
  return services_.cohort(kFormulaCohort) > 1 || services_.cohort(kFormulaCohort2) > 1;
}

// Replaces and destroys the previous engines, so a pointer taken earlier from TickManager or
// TimeManagerOfBoard must not be used after this. The competitors are not drawn here; callers do
// that when the run needs it.
void TournamentEventManager::BuildLeaderboards() {
  const auto board = BoardConfig();
  const LeaderboardConfig defaults;
  const LeaderboardConfig& c = board ? *board : defaults;
  if (UsesTimeEngine()) {
    // The run's start and end are fixed in the engine at this moment. IsValidLeaderboardTime later
    // compares this start with the calendar's.
    time_ = std::make_unique<LeaderboardManager>(c.Params, LeaderboardTime{StartTimestamp(), EndTimestamp()}, World());
    tick_ = std::make_unique<DummyTournamentLeaderboardManager>();
  } else {
    // A virtual call, so a tournament can supply its own engine. This works because the engines
    // are built from InitParts onward and not in the constructor, where an override would not be
    // reached.
    tick_ = MakeTickEngine(World(), c.TournamentParams, DefaultBotStep());
    tick_->Init();
    time_ = std::make_unique<DummyLeaderboardManager>();
  }
}

std::unique_ptr<TournamentLeaderboardManager> TournamentEventManager::MakeTickEngine(TournamentWorld world,
                                                                                     const TournamentLeaderboardConfig& params,
                                                                                     int32_t defaultBotStep) const {
  return std::make_unique<TournamentLeaderboardManager>(std::move(world), params, defaultBotStep);
}

// False means the time engine belongs to another run: built for a start of 1000 while the calendar
// now gives 5000, it has to be rebuilt. The do-nothing manager has no run of its own and so counts
// as valid.
bool TournamentEventManager::IsValidLeaderboardTime() const {
  if (!time_ || time_->IsDummy()) return true;
  return time_->LBTime().StartTime == StartTimestamp();
}

// Without a record the method stops after the base call and leaves the engines as they were.
// Otherwise the old run is wiped first, then the engines are rebuilt and the competitors drawn, so
// that nothing of the previous run gets into the new board.
void TournamentEventManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  record->ResetData();
  // The flags are set after ResetData so that the reset cannot undo them.
  record->wasStarted = true;
  // Pending just when the configuration lists participation rewards, so a tournament without any
  // never looks as if it owed one.
  record->pendingParticipationReward = !participationRewards().empty();
  record->participationRewardApplied = false;
  record->botsList.clear();
  record->tournamentPlayerData.reset();
  BuildLeaderboards();
  time_->CreateNewBotsAndTimePointsMap();
  tick_->OnTournamentStart();
  tick_->Recalculate();
  time_->Refresh();
  record->Notify();
}

// The run check comes first, so that the steps after it work on engines built for the present run.
void TournamentEventManager::RefreshEvent() {
  if (!IsValidLeaderboardTime()) BuildLeaderboards();
  tick_->TryRefreshBotsOnNewSession();
  tick_->Recalculate();
  time_->Refresh();
  BaseCalendarEventManager::RefreshEvent();
}

void TournamentEventManager::OnSceneChanged() {
  if (!IsCurrentMetaGameEventActive()) return;
  tick_->Recalculate();
  tick_->TryRefreshBotsOnNewSession();
}

void TournamentEventManager::StopEvent() {
  BaseTournamentDataItem* record = TournamentRecord();
  // Worked out before wasStopped is set, because the part after the base stop still needs the
  // answer. A second StopEvent finds wasStopped set, so it makes the base call alone and neither
  // closes the run nor pays again.
  const bool running = Model().isActive && record && record->wasStarted && !record->wasStopped;
  if (running) {
    record->wasStopped = true;
    // A run that ends before the player's first points pays no participation.
    if (!ParticipationRewardHasItsDialog()) record->pendingParticipationReward = false;
    // The stop is announced before the board is closed and the prize granted. If the game ends in
    // between, a saved wasStopped without tournamentRewardApplied makes InitParts pay at the next
    // start.
    record->Notify();
    // The competitors' last step has to come before the league is told of the result, since
    // UserPlace is read from this engine.
    tick_->OnTournamentStop();
    // The time engine's final standing: the board at the run's end.
    time_->Refresh();
    if (leagues_) leagues_->OnTournamentComplete(CheckLeagueUpgradeConditions(), tick_->UserPlace());
  }
  BaseCalendarEventManager::StopEvent();
  // The place reward waits until the base stop is done, and it relies on wasStopped having been
  // set above.
  if (running) {
    ShowTournamentCompleteAnimations(record->leaderboardPlace);
    TryApplyPlaceReward();
  }
}

void TournamentEventManager::LogEventStop() {
  const std::string type = TypeName();
  tick_->TrySaveDataToPreviousLb();
  tick_->SendTournamentResultEvent(0, type);
  time_->TrySaveDataToPreviousLb();
  time_->SendTournamentResultEvent(0, type);
}

// The base's skin wins; the event model's is used when that one is empty.
std::string TournamentEventManager::GetSkin() const {
  std::string skin = BaseCalendarEventManager::GetSkin();
  return skin.empty() ? Model().skinId : skin;
}

// The tick engine gets nothing here; ApplyGamePoints passes it the record's total through Refresh.
// There is no Notify of its own either, so a caller has to follow with one.
void TournamentEventManager::AddPoints(int32_t points) {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  record->AddPoints(points);
  time_->AddPlayerPoints(points);
}

// Sets an absolute amount, where AddPoints adds to what is there.
void TournamentEventManager::SetPointsToLeaderboardManager(int32_t amount) {
  time_->SetPlayerPoints(amount);
  if (BaseTournamentDataItem* record = TournamentRecord()) record->Notify();
}

int32_t TournamentEventManager::PlayerPlace() { return UsesTimeEngine() ? time_->GetPlayerPlace() : tick_->UserPlace(); }

void TournamentEventManager::ApplyGamePoints() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  // Kept in a local because the field is zeroed before the analytics need the number. With 5
  // pending, 5 are added and the field becomes 0, so a second call stops at the check below and
  // the points are not counted twice.
  const int32_t pointsAdd = record->pendingCollectedPoints;
  if (pointsAdd < 1) return;
  AddPoints(pointsAdd);
  record->pendingCollectedPoints = 0;
  record->Notify();
  tick_->Refresh(record->currentCollectedPoints, true);
  // The place of the chosen engine's board (the do-nothing one has none).
  if (UsesTimeEngine()) time_->Refresh();
  // The place is read after both refreshes; read earlier, it would be the one held before these
  // points.
  record->ChangeLeaderboardPosition(PlayerPlace());
  const bool triedGiveUp = record->currentSessionStats && record->currentSessionStats->triedGiveUpInLastGame;
  SendAnalytics(TournamentAnalytics::GetPoints(pointsAdd, PlayerPlace(), triedGiveUp, TypeName()));
  // Comes last because TryApplyParticipationReward refuses to pay while the record's collected
  // points are below 1.
  if (!ParticipationRewardHasItsDialog()) TryApplyParticipationReward();
}

// The two flags make this safe to call after every round: once the reward is given, or the run is
// stopped, it returns false before a granter is made.
bool TournamentEventManager::TryApplyParticipationReward() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !record->wasStarted || record->wasStopped || !record->pendingParticipationReward ||
      record->participationRewardApplied || record->currentCollectedPoints < 1)
    return false;
  participation_ = std::make_unique<TournamentParticipationRewardManager>(
      *this, services_.rewards ? *services_.rewards : RewardServices::Default(), participationRewards());
  // The flags and the booked rewards reach the profile in one write.
  const auto profile = ProfileRecord();
  // There must be no return between this and ReleaseNotify, or the profile's notifications would
  // stay held.
  if (profile) profile->HoldNotify();
  participation_->ApplyRewards(nullptr, TypeName() + "ParticipationReward");
  // A list with nothing to book still ends the pending reward.
  if (record->pendingParticipationReward) OnParticipationRewardComplete();
  if (profile) profile->ReleaseNotify();
  return true;
}

// Does not check the flags itself and sends its analytics on each call, so it must be reached once
// per run.
void TournamentEventManager::OnParticipationRewardComplete() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  record->pendingParticipationReward = false;
  record->participationRewardApplied = true;
  record->Notify();
  if (IsFirstTimeHappening()) SendAnalytics(TournamentAnalytics::Learning(TournamentAnalytics::FIRST_PRIZE, TypeName()));
  SendAnalytics(TournamentAnalytics::GetReward(1, TournamentAnalytics::kFromStageReward, TypeName()));
}

// An empty name also switches the dialog off: NeedToShowStartingFlow is then false for the whole
// run.
std::string TournamentEventManager::TournamentWelcomeDialog() const {
  const auto view = ViewConfig();
  return view ? view->ResourceConfig.WelcomeDialogLink : std::string();
}

std::string TournamentEventManager::GetLinkToMainBadgeTip() const {
  const auto view = ViewConfig();
  return view ? view->ResourceConfig.TournamentBadgeHint : std::string();
}

// Without a profile or a lessons record the answer is false, the opposite of hasKnowledge in
// FillCounterTips, which then takes the lesson as known.
bool TournamentEventManager::IsLearned(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

// The check for a lesson already learned is what keeps it from being reported again. The lesson is
// recorded before the event is sent.
void TournamentEventManager::TrackLearningProgress(Knowledge knowledge) {
  const auto profile = ProfileRecord();
  if (!profile || !profile->learningProgressData || profile->learningProgressData->Has(knowledge)) return;
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  profile->Notify();
  SendAnalytics(LearningEvent(knowledge, profile->completeLevelsAmount));
}

std::string TournamentEventManager::TournamentIntroducingLeaderboardDialog() const {
  const auto view = ViewConfig();
  return view ? view->ResourceConfig.IntroducingLeaderboardDialogLink : std::string();
}

std::string TournamentEventManager::GameHUDFlyingTournamentPoints() const {
  const auto view = ViewConfig();
  return view ? view->ResourceConfig.GameHUDFlyingTournamentPoints : std::string();
}

// The fallback must not be null, because a string is built from it whenever the configuration
// names no item.
std::string TournamentEventManager::TournamentPvpValueItem(const char* fallback) const {
  const auto view = ViewConfig();
  return view && !view->ResourceConfig.PvpValueItem.empty() ? view->ResourceConfig.PvpValueItem : std::string(fallback);
}

std::vector<RewardData> TournamentEventManager::participationRewards() const {
  const auto config = Config();
  return config ? config->participationRewards : std::vector<RewardData>{};
}

// Comparing times makes a new run due without clearing anything: for a run that starts at 5000, a
// dialog last seen at 4000 is due, and one seen at 5000 or later is not.
bool TournamentEventManager::NeedToShowStartingFlow() const {
  const BaseTournamentDataItem* record = TournamentRecord();
  return record && IsCurrentMetaGameEventActive() && record->wasStarted && !record->wasStopped &&
         record->lastSeenDialogTimestamp < StartTimestamp() && !TournamentWelcomeDialog().empty();
}

bool TournamentEventManager::NeedToIntroduceLeaderboard() const {
  const BaseTournamentDataItem* record = TournamentRecord();
  return record && IsCurrentMetaGameEventActive() && record->wasStarted && !record->wasStopped && !record->introShowed &&
         record->currentCollectedPoints > 0 && !TournamentIntroducingLeaderboardDialog().empty();
}

// A repeated call changes nothing and causes no further write.
void TournamentEventManager::MarkLeaderboardIntroduced() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || record->introShowed) return;
  record->introShowed = true;
  record->Notify();
}

// The welcome goes first: while it is due, neither the introduction nor the invitation is offered.
bool TournamentEventManager::NeedToShowProgressFlow() const {
  if (!CanShowForceProgressFlow() || NeedToShowStartingFlow()) return false;
  return NeedToIntroduceLeaderboard() || (browserConditions_ && browserConditions_->NeedToShow());
}

// Both branches give the tick engine's data type, so a view can draw the rows without knowing
// which engine made them.
TournamentLeaderboardManager::Data TournamentEventManager::GetLeaderboardData() {
  return UsesTimeEngine() ? time_->LeaderboardDataOld() : tick_->GetLeaderboardData();
}

void TournamentEventManager::SetLastPlayedDay(int64_t ticks) {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  record->lastTournamentPlayedDay = ticks;
  record->Notify();
}

// Callable at any time: a run still going, or one already paid, returns false. True means that the
// run is settled, even if its place had no prize.
bool TournamentEventManager::TryApplyPlaceReward() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !record->wasStarted || !record->wasStopped || record->tournamentRewardApplied) return false;
  // The game's granters as they are now (the composition root completes them during the start).
  rewards_ = std::make_unique<TournamentEventRewardManager>(
      *this, services_.rewards ? *services_.rewards : RewardServices::Default(), CurrencyEventType(), RewardDialogName());
  // Taken from the record and not from an engine, so the place is still known when InitParts pays
  // after a restart.
  const int32_t place = record->leaderboardPlace;
  const auto config = Config();
  std::vector<RewardData> prizes = config ? config->GetRewardsByPlace(place) : std::vector<RewardData>{};
  // The flag and the booked rewards reach the profile in one write.
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  // Set before the granting, so that a call coming back in during ApplyRewards returns false. It
  // is set for an empty prize list too, so a place that pays nothing is not tried again at every
  // start.
  record->tournamentRewardApplied = true;
  record->Notify();
  rewards_->SetRewards(prizes);
  rewards_->ApplyRewards(nullptr, TypeName() + "PlaceReward");
  if (profile) profile->ReleaseNotify();
  // SetRewards received a copy, so the list is still whole here. One event is sent per reward with
  // its count: prizes of 100 and 3 give two events.
  for (const auto& r : prizes)
    SendAnalytics(TournamentAnalytics::GetReward(r.Count, TournamentAnalytics::kFromPlaceReward, TypeName()));
  Platform::Log::Info(kTournamentEventArea, TypeName() + " run ends at place " + std::to_string(place) + ": " +
                                                std::to_string(prizes.size()) + " rewards granted");
  return true;
}

}  // namespace Tillbrook::Game
