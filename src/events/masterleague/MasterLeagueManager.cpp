/*
 * Runs the star contest over one calendar run, with its state kept in the profile's record.
 * InitParts reads the configurations and makes the reward managers and both leaderboard engines,
 * one of them a dummy, so a stop can address both alike. The player's score is not stored as a sum
 * but derived as the profile's stars less those held when InitEvent began the run. Stars enter
 * through AddPendingStars and are settled by GotPendingStars. StopEvent leaves the run open, and
 * EndEventShown or GotParticipationReward closes it, which lets the next one start.
 */
#include "events/masterleague/MasterLeagueManager.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsCalendar.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/StarContest.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kMasterLeagueManagerArea = "MasterLeague";
using Corvanta::Core::Utils::TimeTools;

}  // namespace

MasterLeagueManager::MasterLeagueManager(MasterLeagueServices services) : league_(std::move(services)) {}
MasterLeagueManager::~MasterLeagueManager() = default;

// A provider in the services wins even when it answers null; the global profile is asked only when
// no provider was set.
std::shared_ptr<UserProfileData> MasterLeagueManager::ProfileRecord() const {
  if (league_.profile) return league_.profile();
  return Profile();
}

// The callbacks ask the manager anew at each call, so the engines see the current record, clock
// and run times. The competitors' profiles are taken as they stand now, so botsProfile_ must exist
// before BuildLeaderboards calls this.
TournamentWorld MasterLeagueManager::World() const {
  TournamentWorld w;
  w.record = [this]() -> BaseTournamentDataItem* { return Record(); };
  w.nowMs = [this] { return Now(); };
  w.runStartMs = [this] { return StartTimestamp(); };
  w.runEndMs = [this] { return EndTimestamp(); };
  w.payingPlayer = [this] {
    const auto profile = ProfileRecord();
    return profile && profile->PaymentHistory && profile->PaymentHistory->HasPayments();
  };
  w.TakePlayer(league_);
  w.bots = botsProfile_;
  w.send = [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); };
  w.typeName = TypeName();
  return w;
}

// A group above 1 in either test picks the time engine: 1 and 2 give the time engine, 1 and 1 the
// tick engine, as does having no cohort source. The answer is worked out at each call, so the
// engines must be rebuilt if it changes, or GetLeaderboardData would read the dummy.
bool MasterLeagueManager::UsesTimeEngine() const {
  if (!league_.cohort) return false;
  return league_.cohort(kFormulaCohort) > 1 || league_.cohort(kFormulaCohort2) > 1;
}

// Replaces both engines and leaves neither pointer null, which the calls elsewhere rely on.
// Without a leaderboard asset the defaults of its class serve. The time engine is given the run's
// start and end as they are now, so a new run needs a new build.
void MasterLeagueManager::BuildLeaderboards() {
  const MasterLeagueLeaderboardConfig defaults;
  const LeaderboardConfig& c = leaderboard_ ? *leaderboard_ : defaults;
  if (UsesTimeEngine()) {
    time_ = std::make_unique<LeaderboardManager>(c.Params, LeaderboardTime{StartTimestamp(), EndTimestamp()}, World());
    tick_ = std::make_unique<DummyTournamentLeaderboardManager>();
  } else {
    tick_ = std::make_unique<EndlessLevelsLeaderboardManager>(World(), c.TournamentParams);
    tick_->Init();
    time_ = std::make_unique<DummyLeaderboardManager>();
  }
}

// Only a real time engine can be out of date: it is when the start it was built with is not the
// current run's. A dummy or no engine counts as valid, so RefreshEvent does not rebuild for the
// tick engine.
bool MasterLeagueManager::IsValidLeaderboardTime() const {
  if (!time_ || time_->IsDummy()) return true;
  return time_->LBTime().StartTime == StartTimestamp();
}

TournamentLeaderboardManager::Data MasterLeagueManager::GetLeaderboardData() const {
  return UsesTimeEngine() ? time_->LeaderboardDataOld() : tick_->GetLeaderboardData();
}

// The calendar's skin comes first; the model's own is used only when that one is empty.
std::string MasterLeagueManager::GetSkin() const {
  std::string skin = BaseCalendarEventManager::GetSkin();
  return skin.empty() ? Model().skinId : skin;
}

void MasterLeagueManager::OnSceneChanged() {
  if (!IsCurrentMetaGameEventActive()) return;
  tick_->Recalculate();
  tick_->TryRefreshBotsOnNewSession();
}

// Both engines are told, as the one not chosen does nothing. Each saves its board before it sends
// the result.
void MasterLeagueManager::LogEventStop() {
  const std::string type = TypeName();
  tick_->TrySaveDataToPreviousLb();
  tick_->SendTournamentResultEvent(0, type);
  time_->TrySaveDataToPreviousLb();
  time_->SendTournamentResultEvent(0, type);
}

// The profile owns the record, so the pointer is good only while the profile keeps it. Methods
// here fetch it again at each call, and null means no profile or no record yet.
MasterLeagueUserData* MasterLeagueManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->MasterLeagueData.get() : nullptr;
}

BaseEventDataItem* MasterLeagueManager::EventRecord() const { return Record(); }

RewardServices MasterLeagueManager::Rewards() const { return league_.rewards ? *league_.rewards : RewardServices::Default(); }

// The order matters: the configurations come first, then botsProfile_, which World copies for the
// engines, and the leaderboards after it. A missing balance or tournament configuration is
// reported but does not stop the set-up: the first closes the league, the second leaves the prize
// lists empty.
void MasterLeagueManager::InitParts() {
  config_ = league_.config ? league_.config() : nullptr;
  balance_ = league_.balance ? league_.balance() : nullptr;
  leaderboard_ = league_.leaderboard ? league_.leaderboard() : nullptr;
  if (!balance_ || !balance_->IsUsable())
    Platform::Log::Error(kMasterLeagueManagerArea,
                         "no usable balance configuration (a chain of chests): the master league stays closed");
  if (!config_) Platform::Log::Error(kMasterLeagueManagerArea, "no tournament configuration: the places pay nothing");
  const auto profile = ProfileRecord();
  // A profile that has no league record gets an empty one, since nearly every method below gives
  // up without it.
  if (profile && !profile->MasterLeagueData) {
    profile->MasterLeagueData = std::make_shared<MasterLeagueUserData>();
    profile->NotifyAboutUpdating();
  }
  // The competitors and the leagues as every tournament has them; the place reward is the
  // dialog's to pay, never the stop's.
  botsProfile_ = std::make_shared<BotsProfileManager>(league_.bots ? league_.bots() : nullptr, [this] {
    const auto p = ProfileRecord();
    return p ? p->BotsProfileManagerDataItem : nullptr;
  });
  leagues_ = std::make_unique<LeaguesManager>(
      [this] {
        const auto p = ProfileRecord();
        return p ? p->LeagueData : nullptr;
      },
      [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); });
  const std::string from = TypeName();
  // The reward managers hold callbacks, not the record or the balance themselves, so they follow a
  // record that is replaced. GotPendingStars is handed over as the callback of the chests and
  // GotParticipationReward as that of the place reward.
  progressRewards_ = std::make_unique<EndlessLevelsProgressRewardManager>(
      Rewards(), [this]() -> std::shared_ptr<const EndlessLevelsBalanceConfig> { return balance_; },
      [this]() -> EndlessLevelsUserData* { return Record(); }, [this] { GotPendingStars(); }, from);
  participationRewards_ = std::make_unique<EndlessLevelsParticipationRewardManager>(
      Rewards(), [this]() -> BaseTournamentDataItem* { return Record(); }, [this] { return UsersRewardsByPlace(); },
      [this] { GotParticipationReward(); }, from);
  BuildLeaderboards();
  MasterLeagueUserData* record = Record();
  // A run already active here without competitors gets them now; for a run that begins later
  // InitEvent makes them.
  if (record && Model().isActive && record->botsList.empty()) time_->CreateNewBotsAndTimePointsMap();
}

// The base may have written eventId before one of the later tests refuses, so the id counts only
// when the answer is true.
bool MasterLeagueManager::CheckSuitableEvent(std::string& eventId) const {
  if (!balance_ || !balance_->IsUsable()) return false;
  if (!LiveopsEventManager::CheckSuitableEvent(eventId)) return false;
  // The endless levels take over on their glade; and a run's end is shown before the next starts.
  if (IsReachedElGlade()) return false;
  // An active run stays suitable. With none active, a run that was started and whose end is not
  // yet shown blocks the next: wasStarted true and wasStopped false give false here until the end
  // is marked.
  return Model().isActive || !BadgeStateIsActive();
}

void MasterLeagueManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  MasterLeagueUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile) return;
  record->ResetData();
  record->allBots.clear();
  record->botsList.clear();
  record->tournamentPlayerData.reset();
  // These are the baselines the run's figures are subtracted from. A player who starts with 340
  // stars and later has 365 has 25 in the contest; levelsPlayed serves the level count of
  // LogTournamentResults the same way.
  record->starsAtStart = profile->stars;
  record->levelsPlayed = profile->playedLevelsAmount;
  record->progressionIndex = 0;
  record->lastShownActualPlace = 1;
  record->badgeStars = 0;
  record->pendingBadgeStars = 0;
  record->pendingCollectedCurrency = 0;
  record->participationRewardApplied = false;
  // The league's end is its calendar run's.
  record->endTimestamp = EndTimestamp();
  // From here BadgeStateIsActive is true, and it stays so past the calendar's end until the end is
  // shown or the place reward is paid.
  record->wasStarted = true;
  record->wasStopped = false;
  record->lastShownTopPlaces.reset();
  record->lastShownLBPlace = 0;
  record->leaderboardPlace = 0;
  record->currentMaxGlade = league_.gladeCount ? league_.gladeCount() : 0;
  // The start hint shows again for every run.
  if (profile->learningProgressData) profile->learningProgressData->Drop(Knowledge::MASTER_LEAGUE_BADGE);
  // The engines are built anew after the record is cleared, so that they carry this run's times
  // and start from an empty board. The competitors are made next, and the record's own Notify
  // waits until all its fields are set.
  BuildLeaderboards();
  time_->CreateNewBotsAndTimePointsMap();
  tick_->OnTournamentStart();
  tick_->Recalculate();
  time_->Refresh();
  record->Notify();
}

// Past the league's last glade the activation is dropped without a report. With MaxGladeAvailable
// at 57 a player on glade 56 gets the run and one on 57 does not; a run already going is not ended
// by this.
void MasterLeagueManager::ActivateEvent(const std::string& eventId) {
  if (MaxGladePassed()) return;
  BaseCalendarEventManager::ActivateEvent(eventId);
}

void MasterLeagueManager::RefreshEvent() {
  // The rebuild comes before the base's refresh, so nothing after it works on a board of an
  // earlier run.
  if (!IsValidLeaderboardTime()) BuildLeaderboards();
  BaseCalendarEventManager::RefreshEvent();
  tick_->Refresh(CurrentStarsAmount(), false);
}

void MasterLeagueManager::StopEvent() {
  // The tournaments' stop without its place reward: the competitors' last step and the league one
  // step down; the run stays started until its end has been shown.
  MasterLeagueUserData* record = Record();
  // Read before the base's stop, while the model still tells whether the run was active. A second
  // stop, or one after the end was shown, skips the engines and the league step and goes straight
  // to the base.
  if (Model().isActive && record && record->wasStarted && !record->wasStopped) {
    tick_->OnTournamentStop();
    time_->Refresh();
    if (leagues_) leagues_->OnTournamentComplete(CheckLeagueUpgradeConditions(), tick_->UserPlace());
  }
  BaseCalendarEventManager::StopEvent();
}

// Clears only the star counters. The started and stopped flags stay, so an end that is still to be
// shown remains due.
void MasterLeagueManager::ForceStopEvent() {
  MasterLeagueUserData* record = Record();
  if (!record) return;
  record->pendingBadgeStars = 0;
  record->pendingCollectedCurrency = 0;
  record->badgeStars = 0;
  record->Notify();
}

bool MasterLeagueManager::NeedToShowStartingFlow() const { return AreResourcesAvailable() && NeedToShowFtueSpotlight(); }

bool MasterLeagueManager::NeedToShowProgressFlow() const {
  // The end has priority: while it is due, neither a changed place nor a waiting chest opens the
  // progress dialog.
  if (!IsCurrentMetaGameEventActive() || !AreResourcesAvailable() || NeedToShowEndFlow()) return false;
  return PlaceChangedSignificantly() || IsProgressGiftAvailable();
}

bool MasterLeagueManager::NeedToShowEndingFlow() const { return AreResourcesAvailable() && NeedToShowEndFlow(); }

// --- derived values ---

int32_t MasterLeagueManager::CurrentStarsAmount() const {
  const auto profile = ProfileRecord();
  const MasterLeagueUserData* record = Record();
  // Pending stars are not added: they count once the profile holds them. Without a profile or
  // record the score is 0.
  return profile && record ? profile->stars - record->starsAtStart : 0;
}

int32_t MasterLeagueManager::CurrentPendingStarsAmount() const {
  const MasterLeagueUserData* record = Record();
  return record ? record->pendingCollectedCurrency : 0;
}

bool MasterLeagueManager::BadgeStateIsActive() const {
  const MasterLeagueUserData* record = Record();
  return record && record->wasStarted && !record->wasStopped;
}

// Without a profile or a balance the answer is false, so missing data does not count as having
// passed the glade.
bool MasterLeagueManager::MaxGladePassed() const {
  const auto profile = ProfileRecord();
  return profile && balance_ && profile->CurrentGladeId() >= balance_->MaxGladeAvailable;
}

bool MasterLeagueManager::IsReachedElGlade() const {
  const auto profile = ProfileRecord();
  if (!profile) return false;
  int32_t glade = 0;
  // A provider in the services decides even when it answers 0, which names no glade; the balance
  // is asked only when there is no provider.
  if (league_.endlessGlade) {
    glade = league_.endlessGlade();
  } else if (balance_) {
    // The endless levels' glade as the league's balance names it, like theirs.
    glade = balance_->currentEndlessLevelsGladeIndex;
  }
  return glade > 0 && profile->CurrentGladeId() == glade;
}

bool MasterLeagueManager::HaveMinStarsToEnter() const {
  // The limit itself is enough: with a minimum of 20, 20 stars enter and 19 do not. A configured 0
  // lets in a player without stars, while a missing balance asks for 1.
  return CurrentStarsAmount() >= (balance_ ? balance_->MinStarsToEnterTournament : 1);
}

// Can be true in the middle of a run, as soon as the stars suffice; whether the run is over is for
// NeedToShowEndFlow to tell.
bool MasterLeagueManager::PlaceRewardDue() const {
  const MasterLeagueUserData* record = Record();
  return record && !record->tournamentRewardApplied && HaveMinStarsToEnter();
}

// The index in the record picks the chest now being filled; 0 means there is no balance or no
// record.
int32_t MasterLeagueManager::ProgressMax() const {
  const MasterLeagueUserData* record = Record();
  return balance_ && record ? StarContest::ChestTarget(balance_->ProgressRewards, record->progressionIndex) : 0;
}

bool MasterLeagueManager::IsProgressGiftAvailable() const {
  // A chain paid to its end has no chest left to be due.
  if (IsAllRewardsGot()) return false;
  return StarContest::ChestDue(CurrentStarsAmount(), CurrentPendingStarsAmount(), ProgressMax());
}

int32_t MasterLeagueManager::CurrentPlayerPlace() const {
  // 0 stands for no place. A player without stars gets it whatever row the board holds, while
  // UsersRewardsByPlace reads the board's place directly.
  if (CurrentStarsAmount() <= 0) return 0;
  const auto data = GetLeaderboardData();
  return data.userPlayer.place > 0 ? data.userPlayer.place : 0;
}

int64_t MasterLeagueManager::TimeBeforeNextEvent() const {
  if (!liveOps()) return 0;
  std::string run;
  const LiveOpsCalendar& calendar = liveOps()->Calendar();
  if (calendar.CheckSuitableEvent(EventType(), run)) {
    // A run on now starts for the player at the next check, unless it is too near its end to be
    // joined: then the wait is for the run after it, not a zero that reads "starts soon" all along.
    const LiveOpsEventRequirements* requirements = Requirements();
    // The wait moves on to the next run only when the current one is known to be too short. An
    // active run, or missing requirements or calendar entry, gives 0.
    const auto entry = calendar.GetEventEntry(run);
    if (Model().isActive || !requirements || !entry ||
        requirements->LeavesEnoughTime(TimeTools::ToRealTime(entry->EndTimestamp, calendar.Shift()), Now()))
      return 0;
  }
  const int64_t next = calendar.GetEventNextStartTimestamp(EventType());
  if (next <= 0) return 0;
  // Calendar times are without the shift and in milliseconds, so the shift is added before the
  // clock is taken off. 90'500 ms left gives 90 seconds, and a start already past gives 0. The
  // same 0 is returned above when the calendar knows no next run.
  return std::max<int64_t>(0, (next + calendar.Shift() - Now()) / 1000);
}

bool MasterLeagueManager::NeedToShowEndFlow() const {
  // The timer alone would stay at 0 after the run; the open state in the record is what makes the
  // end due only until it has been shown.
  return (GetCurrentMetaGameEventTimer() == 0 || IsReachedElGlade()) && BadgeStateIsActive();
}

bool MasterLeagueManager::NeedToShowFtueSpotlight() const {
  const auto profile = ProfileRecord();
  if (!IsCurrentMetaGameEventActive() || !BadgeStateIsActive() || !profile) return false;
  // Missing learning data counts as a hint not yet seen. InitEvent drops the mark, so each run
  // asks again.
  return !profile->learningProgressData || !profile->learningProgressData->Has(Knowledge::MASTER_LEAGUE_BADGE);
}

bool MasterLeagueManager::EventShown() const {
  if (!balance_ || !balance_->IsUsable()) return false;
  // A run with the admin id skips the requirements, but the balance test above and the glade rule
  // below still hold for it.
  const bool adminRun = Model().Entry && Model().Entry->ID == AdminEventId();
  if (!adminRun && !IsRequirementsPassed()) return false;
  // A player who passes the last glade in mid-run keeps the badge until the end is shown; one who
  // is past it with no open run sees none.
  return MaxGladePassed() ? BadgeStateIsActive() : true;
}

void MasterLeagueManager::FtueSpotlightShown() {
  const auto profile = ProfileRecord();
  if (profile && profile->learningProgressData) profile->learningProgressData->KnowledgeWasGot(Knowledge::MASTER_LEAGUE_BADGE);
}

// --- stars ---

void MasterLeagueManager::AddPendingStars(int32_t amount) {
  MasterLeagueUserData* record = Record();
  // Stars that come with no active run, or after its end was shown, are dropped, as are amounts
  // below 1.
  if (!record || amount < 1 || !IsCurrentMetaGameEventActive() || !BadgeStateIsActive()) return;
  // The two pending counters rise together here and are cleared together in GotPendingStars,
  // InitEvent and ForceStopEvent.
  record->pendingCollectedCurrency += amount;
  record->pendingBadgeStars += amount;
  // The board gets the profile's total without the amount on top. If the profile holds 30 stars of
  // the run and 3 more are pending but not yet booked, the board stays at 30.
  const int32_t stars = CurrentStarsAmount();
  record->currentCollectedPoints = stars;
  tick_->Refresh(stars, false);
  record->Notify();
  SendAnalytics(TournamentAnalytics::GetPoints(amount, CurrentPlayerPlace(), false, TypeName()));
}

void MasterLeagueManager::GotPendingStars() {
  MasterLeagueUserData* record = Record();
  if (!record) return;
  // The board takes the run's stars as the profile holds them: the pending ones are among them once
  // the map has booked the level, and nothing is counted twice.
  const int32_t stars = CurrentStarsAmount();
  record->SetPoints(stars);
  // The time engine receives the points here and not in AddPendingStars, which refreshes only the
  // tick engine.
  time_->SetPlayerPoints(stars);
  tick_->Refresh(stars, false);
  record->pendingCollectedCurrency = 0;
  record->pendingBadgeStars = 0;
  // The badge takes the whole total in the same step that empties its pending part, so no star
  // shows in both.
  record->badgeStars = stars;
  record->Notify();
}

// --- the end and the rewards ---

void MasterLeagueManager::EndEventShown() {
  // Closes the run without paying or sending the results event. ApplyParticipationReward refuses
  // once this is done, so a due place reward must be paid first.
  MasterLeagueUserData* record = Record();
  if (!record) return;
  record->wasStopped = true;
  record->Notify();
}

void MasterLeagueManager::GotParticipationReward() {
  MasterLeagueUserData* record = Record();
  if (!record) return;
  // The closing of the run and the results event belong together on the paid path; the counts sent
  // come from the run's baselines, which stay until the next InitEvent.
  record->wasStopped = true;
  LogTournamentResults();
  record->Notify();
}

// Needs InitParts to have run, as that makes the reward manager.
std::vector<RewardData> MasterLeagueManager::ProgressReward() { return progressRewards_->GetRewards(); }
// No reward manager counts as everything paid, which keeps IsProgressGiftAvailable and
// ApplyProgressReward from going further before InitParts.
bool MasterLeagueManager::IsAllRewardsGot() const { return !progressRewards_ || progressRewards_->IsAllRewardsGot(); }

void MasterLeagueManager::ApplyProgressReward(const IRewardDropContainer* container) {
  if (IsAllRewardsGot()) return;
  progressRewards_->ApplyRewards(container, std::nullopt);
}

void MasterLeagueManager::ApplyParticipationReward(const IRewardDropContainer* container) {
  MasterLeagueUserData* record = Record();
  // Two locks keep the prize from being paid twice: the flag of the applied reward and the open
  // state of the run, both in the record and so in the profile.
  if (!record || record->tournamentRewardApplied || !BadgeStateIsActive()) return;
  // The prizes are read before they are paid, so the analytics below report the list as it stood
  // at that moment.
  const std::vector<RewardData> prizes = participationRewards_->GetRewards();
  const auto profile = ProfileRecord();
  // Notices are held while the reward is applied, so observers of the profile do not see it half
  // booked. Each hold needs its release, and both are skipped without a profile.
  if (profile) profile->HoldNotify();
  participationRewards_->ApplyRewards(container, std::nullopt);
  if (profile) profile->ReleaseNotify();
  for (const auto& r : prizes)
    SendAnalytics(TournamentAnalytics::GetReward(r.Count, TournamentAnalytics::kFromPlaceReward, TypeName()));
  Platform::Log::Info(kMasterLeagueManagerArea, "the league ends at place " + std::to_string(record->lastShownActualPlace) +
                                                    ": " + std::to_string(prizes.size()) + " rewards granted");
}

std::vector<RewardData> MasterLeagueManager::RewardsByPlace(int32_t place) const {
  return config_ ? config_->GetRewardsByPlace(place) : std::vector<RewardData>{};
}

std::vector<RewardData> MasterLeagueManager::UsersRewardsByPlace() const {
  return RewardsByPlace(GetLeaderboardData().userPlayer.place);
}

int32_t MasterLeagueManager::BoxByPlace(int32_t place) const {
  return balance_ ? StarContest::BoxByPlace(place, balance_->BIG_BOX_LAST_REWARD_PLACE, balance_->BOX_LAST_REWARD_PLACE) : 0;
}

bool MasterLeagueManager::PlaceChangedSignificantly() const {
  const MasterLeagueUserData* record = Record();
  // Once SetAlreadyPlaceChangedSignificantly was called the answer stays false; InitEvent does not
  // clear that flag.
  if (shownPlaceChangeAutoOpen_ || !record || !BadgeStateIsActive()) return false;
  // Only stars already settled count: with 12 stars of which 12 are pending the difference is 0,
  // and the board does not open for a place change.
  if (CurrentStarsAmount() - CurrentPendingStarsAmount() <= 0) return false;
  return StarContest::PlaceChangedSignificantly(record->lastShownLBPlace, GetLeaderboardData().userPlayer.place);
}

bool MasterLeagueManager::OpenedByChangePlace() const {
  // A waiting chest or a run out of time is a reason of its own to open the dialog, so the place
  // change is then not named as the cause.
  return PlaceChangedSignificantly() && GetCurrentMetaGameEventTimer() > 0 && !IsProgressGiftAvailable();
}

std::vector<TournamentPlayerData> MasterLeagueManager::GetLOrderedPlayers() const {
  // Both engines hand the player's row apart from the competitors'; the list shows it among them.
  return GetLeaderboardData().OrderedPlayerList();
}

void MasterLeagueManager::ChangeLastShownPlace(int32_t place, int32_t actualPlace) {
  MasterLeagueUserData* record = Record();
  if (!record) return;
  // PlaceChangedSignificantly compares the board with the first place; the second is the one
  // written to the log when the league's reward is paid.
  record->lastShownLBPlace = place;
  record->lastShownActualPlace = actualPlace;
  record->lastShownLBPoints = CurrentStarsAmount();
  record->Notify();
}

void MasterLeagueManager::ChangeShownTopPlaces(const std::vector<TournamentPlayerData>& rows) {
  MasterLeagueUserData* record = Record();
  if (!record) return;
  record->lastShownTopPlaces = rows;
  record->Notify();
}

void MasterLeagueManager::LogTournamentResults() {
  const MasterLeagueUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile) return;
  Send("tournamentResults", {{"type", TypeName()}},
       {{"place", CurrentPlayerPlace()},
        {"currency", CurrentStarsAmount()},
        {"levels", profile->playedLevelsAmount - record->levelsPlayed},
        {"stage", record->progressionIndex}});
}

namespace {
// Making this constant registers the factory under the event's name; nothing else in the code
// refers to it.
const LiveOpsEventRegistration kMasterLeague("MasterLeague",
                                             [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                               MasterLeagueServices s = context.Services<MasterLeagueServices>();
                                               // The league's own services win; the context's
                                               // profile and action queue fill in only where none
                                               // was set.
                                               if (!s.profile) s.profile = context.profile;
                                               if (!s.actions) s.actions = context.actions;
                                               return std::make_shared<MasterLeagueManager>(std::move(s));
                                             });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MasterLeagueManager)
