/*
 * Runs the endless rounds over one saved record: stars are counted from the round's start, put on
 * a leaderboard against bots, and paid by a chain of chests and by the final place. InitParts
 * loads the configurations and builds the reward managers and the leaderboard engines, which the
 * later calls use without null checks in many places. There are two engine slots, tick_ and time_,
 * of which one is real and the other a dummy, so most steps simply call both. Stars arrive as
 * pending through AddPendingStars and are confirmed by GotPendingStars. A finished round either
 * restarts in place through RestartEvent or is closed by CloseByNewGlade.
 */
#include "events/endless/EndlessLevelsManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/LiveOpsCalendar.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/StarContest.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kEndlessLevelsManagerArea = "EndlessLevels";

}  // namespace

// On false nothing was queued and closed has not been called, so a caller that waits for it has to
// run it itself.
bool QueueEndlessDialog(ActionManager* actions, std::shared_ptr<IBaseDialogMediator> mediator, const std::string& from,
                        std::function<void()> closed) {
  if (!actions || !mediator) return false;
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.onDisappearCallback = std::move(closed);
  show.debugFrom = from;
  actions->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  return true;
}

// --- the manager ---

EndlessLevelsManager::EndlessLevelsManager(EndlessLevelsServices services) : services_(std::move(services)) {}
EndlessLevelsManager::~EndlessLevelsManager() = default;

// Null when no profile source is set. The profile and its record are fetched anew on each call, so
// callers test for null and do not store the pointer.
std::shared_ptr<UserProfileData> EndlessLevelsManager::ProfileRecord() const {
  return services_.profile ? services_.profile() : nullptr;
}

EndlessLevelsUserData* EndlessLevelsManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->EndlessLevelsData.get() : nullptr;
}

BaseEventDataItem* EndlessLevelsManager::EventRecord() const { return Record(); }

RewardServices EndlessLevelsManager::Rewards() const {
  return services_.rewards ? *services_.rewards : RewardServices::Default();
}

// The callbacks read the record, the clock and the round's times when an engine asks, so they
// follow later changes. The bots' profile is taken as it is now, which is why InitParts makes
// botsProfile_ before the engines.
TournamentWorld EndlessLevelsManager::World() const {
  TournamentWorld w;
  w.record = [this]() -> BaseTournamentDataItem* { return Record(); };
  w.nowMs = [this] { return Now(); };
  w.runStartMs = [this] { return RoundStartTimestamp(); };
  w.runEndMs = [this] { return RoundEndTimestamp(); };
  w.payingPlayer = [this] {
    const auto profile = ProfileRecord();
    return profile && profile->PaymentHistory && profile->PaymentHistory->HasPayments();
  };
  w.TakePlayer(services_);
  w.bots = botsProfile_;
  w.send = [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); };
  w.typeName = LiveOpsEventTypeName(EventType());
  return w;
}

void EndlessLevelsManager::MakeRewardManagers() {
  const std::string from = LiveOpsEventTypeName(EventType());
  progressRewards_ = std::make_unique<EndlessLevelsProgressRewardManager>(
      Rewards(), [this] { return balance_; }, [this] { return Record(); },
      [this] {
        // The pending stars are confirmed before the stage is logged, and the logged stage is the
        // progression index at that moment.
        GotPendingStars();
        LogStageComplete();
      },
      from);
  participationRewards_ = std::make_unique<EndlessLevelsParticipationRewardManager>(
      Rewards(), [this]() -> BaseTournamentDataItem* { return Record(); }, [this] { return UsersRewardsByPlace(); }, nullptr,
      from);
}

void EndlessLevelsManager::InitParts() {
  balance_ = services_.balance ? services_.balance() : nullptr;
  config_ = services_.config ? services_.config() : nullptr;
  leaderboardConfig_ = services_.leaderboard ? services_.leaderboard() : nullptr;
  // An unusable balance only logs here; CheckSuitableEvent is what then refuses the event. A
  // missing tournament configuration does not close it, as RewardsByPlace answers with an empty
  // list.
  if (!balance_ || !balance_->IsUsable())
    Platform::Log::Error(kEndlessLevelsManagerArea,
                         "no usable balance configuration (a chain of chests and rounds of an hour or more): the "
                         "endless levels stay closed");
  if (!config_) Platform::Log::Error(kEndlessLevelsManagerArea, "no tournament configuration: the places pay nothing");
  const auto profile = ProfileRecord();
  if (profile && !profile->EndlessLevelsData) {
    profile->EndlessLevelsData = std::make_shared<EndlessLevelsUserData>();
    profile->NotifyAboutUpdating();
  }
  leagues_ = std::make_unique<LeaguesManager>(
      [this] {
        const auto p = ProfileRecord();
        return p ? p->LeagueData : nullptr;
      },
      [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); });
  botsProfile_ = std::make_shared<BotsProfileManager>(services_.bots ? services_.bots() : nullptr, [this] {
    const auto p = ProfileRecord();
    return p ? p->BotsProfileManagerDataItem : nullptr;
  });
  MakeRewardManagers();
  CreateLeaderboardManager();
  EndlessLevelsUserData* record = Record();
  // An active round saved without bots gets them here, since InitEvent, which otherwise creates
  // them, does not run for a round that goes on.
  if (record && Model().isActive && record->botsList.empty()) time_->CreateNewBotsAndTimePointsMap();
  if (record && Model().isActive && NewGladesAvailable()) DropCurrentGladeScore();
}

// eventId is written even when the answer is false. A new run needs the player to stand at the
// configured glade, while a run already active and started stays suitable wherever he is.
bool EndlessLevelsManager::CheckSuitableEvent(std::string& eventId) const {
  eventId = kFirstEventId;
  if (!balance_ || !balance_->IsUsable()) return false;
  if (!liveOps() || !liveOps()->Calendar().GetEventEntry(eventId)) return false;
  const auto profile = ProfileRecord();
  if (!profile) return false;
  if (profile->CurrentGladeId() == ElGladeIndex()) return true;
  const EndlessLevelsUserData* record = Record();
  return record && Model().isActive && record->wasStarted;
}

void EndlessLevelsManager::InitEvent(const std::string& eventId) {
  LiveopsEventManager::InitEvent(eventId);
  EndlessLevelsUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile) return;
  record->ResetData();
  record->allBots.clear();
  record->pendingCollectedCurrency = 0;
  // The profile's totals are kept as baselines, and the round's values are differences from them.
  // With 120 stars at the start and 127 now, the round has 7.
  record->starsAtStart = profile->stars;
  record->levelsPlayed = profile->playedLevelsAmount;
  ++record->roundNumber;
  record->progressionIndex = 0;
  record->badgeStars = 0;
  record->pendingBadgeStars = 0;
  const int32_t hours = balance_ ? balance_->durationInHours : 0;
  // The end has to be stored before the engines are made below, because they take the round's
  // start and end from it.
  record->endTimestamp = Now() + hours * kMsPerHour;
  record->wasStarted = true;
  record->lastShownTopPlaces.reset();
  record->botsList.clear();
  record->leaderboardPlace = 0;
  record->lastShownLBPlace = 0;
  record->tournamentPlayerData.reset();
  record->currentCollectedPoints = 0;
  CreateLeaderboardManager();
  time_->CreateNewBotsAndTimePointsMap();
  tick_->OnTournamentStart();
  tick_->Recalculate();
  // The glade count at the start is the mark that NewGladesAvailable compares with later.
  record->currentMaxGlade = GladeCount();
  record->Notify();
}

void EndlessLevelsManager::ActivateEvent(const std::string& eventId) {
  // A new round starts in place: no started notification for the framework's presenters.
  InitEvent(eventId);
  // Comes after InitEvent, which raises the round number and sets the end that the start event
  // reports.
  LogTournamentStart(eventId);
}

void EndlessLevelsManager::LogTournamentStart(const std::string&) {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  // The event count never goes down: it rises to the round number or keeps its larger value. The
  // duration below is sent in hours, the time left in seconds.
  record->eventCount = std::max(record->roundNumber, record->eventCount);
  record->Notify();
  const int64_t start = RoundStartTimestamp(), end = RoundEndTimestamp();
  Send("tournamentStart",
       {{"startType", "calendar"}, {"type", LiveOpsEventTypeName(EventType())}, {"id", Model().currentEventId}},
       {{"index", record->eventCount}, {"duration", (end - start) / kMsPerHour}, {"timeLeft", (end - Now()) / 1000}});
}

// The results are logged first, because InitEvent overwrites the star and level baselines and the
// progression index they are computed from.
void EndlessLevelsManager::RestartEvent() {
  LogTournamentResults();
  // The next round takes the lifetime entry afresh, so that its times are shifted once.
  if (liveOps()) Model().Entry = liveOps()->Calendar().GetEventEntry(kFirstEventId);
  ActivateEvent(kRestartEventId);
}

void EndlessLevelsManager::RefreshEvent() {
  LiveopsEventManager::RefreshEvent();
  // A time engine built for another start would rank by the wrong round, so it is replaced before
  // anything is refreshed.
  if (!IsValidLeaderboardTime()) CreateLeaderboardManager();
  tick_->Refresh(CurrentStarsAmount(), false);
}

void EndlessLevelsManager::StopEvent() {
  // The contest's stop moves the league one step down, as every leaderboard contest's does.
  if (tick_) tick_->OnTournamentStop();
  // Asked before the base class stops the event, as the step depends on the model still being
  // active. Without an engine the place is given as 0.
  if (leagues_ && Model().isActive) leagues_->OnTournamentComplete(false, tick_ ? tick_->UserPlace() : 0);
  LiveopsEventManager::StopEvent();
}

// Both engines are told without a branch because one of them is a dummy. InitParts must have made
// them.
void EndlessLevelsManager::LogEventStop() {
  const std::string type = LiveOpsEventTypeName(EventType());
  tick_->TrySaveDataToPreviousLb();
  tick_->SendTournamentResultEvent(0, type);
  time_->TrySaveDataToPreviousLb();
  time_->SendTournamentResultEvent(0, type);
}

// Clears only the pending and badge counters. The round's end, its bots and the unlocked flag stay
// as they are, and a locked record is left untouched.
void EndlessLevelsManager::ForceStopEvent() {
  EndlessLevelsUserData* record = Record();
  if (!record || !record->unlocked) return;
  record->pendingBadgeStars = 0;
  record->pendingCollectedCurrency = 0;
  record->badgeStars = 0;
  record->Notify();
}

std::string EndlessLevelsManager::GetSkin() const {
  std::string skin = LiveopsEventManager::GetSkin();
  return skin.empty() ? Model().skinId : skin;
}

void EndlessLevelsManager::OnSceneChanged() {
  // The engine is tested here because a scene can change before InitParts has made it.
  if (tick_) {
    tick_->Recalculate();
    tick_->TryRefreshBotsOnNewSession();
  }
  if (badge_) badge_->UpdateProgressBar();
}

bool EndlessLevelsManager::IsCurrentMetaGameEventActive() const {
  const EndlessLevelsUserData* record = Record();
  if (!record || !LiveopsEventManager::IsCurrentMetaGameEventActive()) return false;
  // A round whose time is over still counts as active while its record holds rewards to be taken.
  return SecondsLeft() > 0 || record->HasPendingRewards();
}

// --- derived values ---

int32_t EndlessLevelsManager::CurrentStarsAmount() const {
  const auto profile = ProfileRecord();
  const EndlessLevelsUserData* record = Record();
  return profile && record ? profile->stars - record->starsAtStart : 0;
}

int32_t EndlessLevelsManager::CurrentPendingStarsAmount() const {
  const EndlessLevelsUserData* record = Record();
  return record ? record->pendingCollectedCurrency : 0;
}

// 0 means that the balance or the record is missing, and callers have to allow for it before
// dividing.
int32_t EndlessLevelsManager::ProgressMax() const {
  const EndlessLevelsUserData* record = Record();
  if (!balance_ || !record) return 0;
  return StarContest::ChestTarget(balance_->ProgressRewards, record->progressionIndex);
}

bool EndlessLevelsManager::IsProgressGiftAvailable() const {
  const int32_t target = ProgressMax();
  const int32_t pending = CurrentPendingStarsAmount();
  // A chain already paid to its end has no chest left to be due (the dialog would open after
  // every level for nothing).
  if (IsAllRewardsGot()) return false;
  return StarContest::ChestDue(CurrentStarsAmount(), pending, target);
}

// 0 stands for no place: the player has none until he has a star in this round, whatever the board
// says.
int32_t EndlessLevelsManager::CurrentPlayerPlace() const {
  if (CurrentStarsAmount() <= 0) return 0;
  const auto data = GetLeaderboardData();
  return data.userPlayer.place > 0 ? data.userPlayer.place : 0;
}

int64_t EndlessLevelsManager::RoundEndTimestamp() const {
  const EndlessLevelsUserData* record = Record();
  return record ? record->endTimestamp : 0;
}

// The start is not stored but worked out from the end: an end at 10:00 with 2 hours gives 08:00.
// Without a balance the start equals the end.
int64_t EndlessLevelsManager::RoundStartTimestamp() const {
  const int32_t hours = balance_ ? balance_->durationInHours : 0;
  return RoundEndTimestamp() - hours * kMsPerHour;
}

// Whole seconds, with the rest cut off: 999 ms left give 0, which is why the end of a round is
// tested as less than 1. The value turns negative later, and also when there is no record.
int64_t EndlessLevelsManager::SecondsLeft() const { return (RoundEndTimestamp() - Now()) / 1000; }

bool EndlessLevelsManager::IsPlayerInPostgame() const {
  const EndlessLevelsUserData* record = Record();
  return record && record->unlocked;
}

int32_t EndlessLevelsManager::GladeCount() const { return services_.gladeCount ? services_.gladeCount() : 0; }

// Any difference counts: with 40 glades at the start and 42 now it is true. It stays so until a
// new round or CloseByNewGlade stores the current count.
bool EndlessLevelsManager::NewGladesAvailable() const {
  const EndlessLevelsUserData* record = Record();
  return record && record->unlocked && record->currentMaxGlade != GladeCount();
}

// True only when the moved place is the sole reason to open, with no chest due, no new glades and
// time still left.
bool EndlessLevelsManager::OpenedByChangePlace() const {
  return PlaceChangedSignificantly() && SecondsLeft() >= 1 && !IsProgressGiftAvailable() && !NewGladesAvailable();
}

bool EndlessLevelsManager::NeedToShowDialog() const {
  const EndlessLevelsUserData* record = Record();
  // A queued dialog blocks another one, so the same ended round is not shown twice.
  if (isDialogQueued_ || !record || !record->unlocked) return false;
  if (SecondsLeft() < 1 || IsProgressGiftAvailable()) return true;
  return PlaceChangedSignificantly();
}

int32_t EndlessLevelsManager::ElGladeIndex() const { return balance_ ? balance_->currentEndlessLevelsGladeIndex : 0; }

// --- stars ---

void EndlessLevelsManager::AddPendingStars(int32_t amount) {
  EndlessLevelsUserData* record = Record();
  if (!record || !IsCurrentMetaGameEventActive()) return;
  record->pendingCollectedCurrency += amount;
  record->pendingBadgeStars += amount;
  const int32_t roundStars = CurrentStarsAmount();
  // The amount is added on top of the round's stars, so the call belongs before the profile's own
  // total grows by it. With 7 stars and 3 new ones both paths reach 10: tick_ gets the sum, time_
  // is set to 7 and then given 3. If the profile already held the 3, they would count twice.
  record->currentCollectedPoints = amount + roundStars;
  tick_->Refresh(amount + roundStars, false);
  time_->SetPlayerPoints(roundStars);
  time_->AddPlayerPoints(amount);
  time_->Refresh();
  record->Notify();
  SendAnalytics(TournamentAnalytics::GetPoints(amount, CurrentPlayerPlace(), false, LiveOpsEventTypeName(EventType())));
}

void EndlessLevelsManager::GotPendingStars() {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  // Sets the full total instead of adding the pending part, so confirming twice changes nothing.
  // The badge's own pending count is left for GotPendingBadgeStars.
  SetPoints(CurrentStarsAmount());
  record->pendingCollectedCurrency = 0;
  record->badgeStars = CurrentStarsAmount();
  record->Notify();
}

void EndlessLevelsManager::GotPendingBadgeStars() {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  record->pendingBadgeStars = 0;
  record->badgeStars = CurrentStarsAmount();
  record->Notify();
}

void EndlessLevelsManager::SetPoints(int32_t points) {
  if (EndlessLevelsUserData* record = Record()) record->SetPoints(points);
  // The time engine keeps points of its own and has to be set along with the record; the tick
  // engine is given the total when it is refreshed.
  time_->SetPlayerPoints(points);
}

void EndlessLevelsManager::AddPoints(int32_t points) {
  if (EndlessLevelsUserData* record = Record()) record->AddPoints(points);
  time_->AddPlayerPoints(points);
}

void EndlessLevelsManager::DropCurrentGladeScore() {
  const EndlessLevelsUserData* record = Record();
  if (!record || !Model().isActive || !NewGladesAvailable()) return;
  // Passes the glade count stored at the round's start, so this has to run before that count is
  // brought up to date.
  if (services_.dropGladeStars) services_.dropGladeStars(record->currentMaxGlade);
}

// --- the badge ---

bool EndlessLevelsManager::KnowsBadge() const {
  const auto profile = ProfileRecord();
  // No profile counts as known, so nothing is introduced; a profile without learning data counts
  // as not known.
  return !profile || (profile->learningProgressData && profile->learningProgressData->Has(Knowledge::ENDLESS_LEVELS_BADGE));
}

void EndlessLevelsManager::BadgeIntroduced() {
  const auto profile = ProfileRecord();
  if (!profile || !profile->learningProgressData) return;
  profile->learningProgressData->KnowledgeWasGot(Knowledge::ENDLESS_LEVELS_BADGE);
}

// The badge is not owned, so it has to call ClearBadge before it is destroyed. Listening for the
// end of time lasts only while a badge is set.
void EndlessLevelsManager::SetBadge(IEndlessLevelsBadge* badge) {
  badge_ = badge;
  listensToTimeEnds_ = badge != nullptr;
}

void EndlessLevelsManager::ClearBadge(IEndlessLevelsBadge* badge) {
  // A badge that has already been replaced must not clear its successor.
  if (badge_ != badge) return;
  badge_ = nullptr;
  listensToTimeEnds_ = false;
}

void EndlessLevelsManager::ShowDialogOnTimeEnds() {
  if (!listensToTimeEnds_) return;
  // Switched off before queuing, so further calls during the same ended round do nothing until the
  // dialog has closed and a badge is still there.
  listensToTimeEnds_ = false;
  isDialogQueued_ = true;
  ActionManager* actions = Actions();
  auto mediator = GetMediator();
  // The queued action may outlive the manager, so the callback checks alive_ before it touches any
  // member.
  auto closed = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    listensToTimeEnds_ = badge_ != nullptr;
    isDialogQueued_ = false;
  };
  // If the queue refuses the dialog, the callback is run by hand; otherwise isDialogQueued_ would
  // stay true and NeedToShowDialog would answer false from then on.
  if (!QueueEndlessDialog(actions, mediator, "EndlessLevelsManager", closed)) closed();
}

void EndlessLevelsManager::TryLockBadge() {
  if (badge_) badge_->Lock();
}

// --- leaderboards and rewards ---

bool EndlessLevelsManager::UsesTimeEngine() const {
  if (!services_.cohort) return false;
  return services_.cohort(kFormulaCohort) > 1 || services_.cohort(kFormulaCohort2) > 1;
}

// Replaces both engines together, which keeps exactly one of them real. The round's end must be
// set by now, and botsProfile_ made.
void EndlessLevelsManager::CreateLeaderboardManager() {
  const EndlessLevelsLeaderboardConfig defaults;
  const LeaderboardConfig& c = leaderboardConfig_ ? *leaderboardConfig_ : defaults;
  if (UsesTimeEngine()) {
    time_ = std::make_unique<Tillbrook::Game::LeaderboardManager>(
        c.Params, LeaderboardTime{RoundStartTimestamp(), RoundEndTimestamp()}, World());
    tick_ = std::make_unique<DummyTournamentLeaderboardManager>();
  } else {
    tick_ = std::make_unique<EndlessLevelsLeaderboardManager>(World(), c.TournamentParams);
    tick_->Init();
    time_ = std::make_unique<DummyLeaderboardManager>();
  }
}

TournamentLeaderboardManager::Data EndlessLevelsManager::GetLeaderboardData() const {
  return UsesTimeEngine() ? time_->LeaderboardDataOld() : tick_->GetLeaderboardData();
}

std::vector<TournamentPlayerData> EndlessLevelsManager::GetLOrderedPlayers() const {
  // Both engines hand the player's row apart from the competitors'; the list shows it among them.
  return GetLeaderboardData().OrderedPlayerList();
}

// Only a real time engine can be out of date, as it is given its start when built; with the tick
// engine the answer is true.
bool EndlessLevelsManager::IsValidLeaderboardTime() const {
  if (!time_ || time_->IsDummy()) return true;
  return time_->LBTime().StartTime == RoundStartTimestamp();
}

void EndlessLevelsManager::RefreshBots() {
  time_->Refresh();
  tick_->Refresh(CurrentStarsAmount(), false);
  tick_->Recalculate();
  tick_->TryRefreshBotsOnNewSession();
}

bool EndlessLevelsManager::PlaceChangedSignificantly() const {
  if (shownPlaceChangeAutoOpen_) return false;
  const EndlessLevelsUserData* record = Record();
  if (!record) return false;
  const auto data = GetLeaderboardData();
  int32_t now = 1;
  for (size_t i = 0; i < data.players.size(); ++i)
    if (data.players[i].isUser) {
      now = static_cast<int32_t>(i);
      break;
    }
  return StarContest::PlaceChangedSignificantly(record->lastShownLBPlace, now);
}

std::vector<RewardData> EndlessLevelsManager::RewardsByPlace(int32_t place) const {
  return config_ ? config_->GetRewardsByPlace(place) : std::vector<RewardData>{};
}

std::vector<RewardData> EndlessLevelsManager::UsersRewardsByPlace() const {
  return RewardsByPlace(GetLeaderboardData().userPlayer.place);
}

int32_t EndlessLevelsManager::BoxByPlace(int32_t place) { return StarContest::BoxByPlace(place, 5, 10); }

// The reward managers exist only from InitParts on, and these two calls do not check for them.
std::vector<RewardData> EndlessLevelsManager::ProgressReward() { return progressRewards_->GetRewards(); }
bool EndlessLevelsManager::IsAllRewardsGot() const { return progressRewards_->IsAllRewardsGot(); }

void EndlessLevelsManager::ApplyProgressReward(const IRewardDropContainer* container) {
  progressRewards_->ApplyRewards(container, std::nullopt);
}

void EndlessLevelsManager::ApplyParticipationReward(const IRewardDropContainer* container) {
  const EndlessLevelsUserData* record = Record();
  // The applied flag keeps the place reward from being paid twice in a round.
  if (!record || record->tournamentRewardApplied) return;
  // The prizes are read before they are paid, so the analytics below report what this call paid,
  // with one event for each reward.
  const std::vector<RewardData> prizes = participationRewards_->GetRewards();
  participationRewards_->ApplyRewards(container, std::nullopt);
  for (const auto& r : prizes)
    SendAnalytics(
        TournamentAnalytics::GetReward(r.Count, TournamentAnalytics::kFromPlaceReward, LiveOpsEventTypeName(EventType())));
}

// The row counts from 0 and the place from 1, so the top row is stored as 0 and 1. The stars are
// kept with them, and the next opening starts from these values.
void EndlessLevelsManager::ChangeLastShownPlace(int32_t rowPosition, int32_t place) {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  record->lastShownLBPlace = rowPosition;
  record->lastShownLBPoints = CurrentStarsAmount();
  record->lastShownActualPlace = place;
  record->Notify();
}

void EndlessLevelsManager::ChangeShownTopPlaces(const std::vector<TournamentPlayerData>& rows) {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  // The next dialog starts from these rows. InitEvent drops them, so a new round begins with blank
  // ones.
  record->lastShownTopPlaces = rows;
  record->Notify();
}

void EndlessLevelsManager::CloseByNewGlade() {
  EndlessLevelsUserData* record = Record();
  if (!record) return;
  // Once locked, the record no longer asks for the dialog or reports new glades. With the model
  // inactive too, CheckSuitableEvent accepts the event only at the configured glade. StopEvent is
  // not called on this path, so the league takes no step here.
  record->unlocked = false;
  record->currentMaxGlade = GladeCount();
  Model().isActive = false;
  record->Notify();
  TryLockBadge();
}

void EndlessLevelsManager::LogTournamentResults() {
  const EndlessLevelsUserData* record = Record();
  const auto profile = ProfileRecord();
  if (!record || !profile) return;
  Send("tournamentResults", {{"type", LiveOpsEventTypeName(EventType())}},
       {{"place", CurrentPlayerPlace()},
        {"currency", CurrentStarsAmount()},
        {"levels", profile->playedLevelsAmount - record->levelsPlayed},
        {"stage", record->progressionIndex}});
}

void EndlessLevelsManager::LogStageComplete() {
  const EndlessLevelsUserData* record = Record();
  if (!record) return;
  SendAnalytics(Corvanta::Analytics::StageCompleteEvent(record->progressionIndex, LiveOpsEventTypeName(EventType())));
}

namespace {
// Constructing this object at program start registers the factory under its name. The context's
// profile and actions fill in only what the services leave unset, so services given explicitly
// win.
const LiveOpsEventRegistration kEndlessLevels("EndlessLevels",
                                              [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                                EndlessLevelsServices s = context.Services<EndlessLevelsServices>();
                                                if (!s.profile) s.profile = context.profile;
                                                if (!s.actions) s.actions = context.actions;
                                                return std::make_shared<EndlessLevelsManager>(std::move(s));
                                              });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(EndlessLevelsManager)
