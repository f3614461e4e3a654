/*
 * Runs the racing event on the racing record kept in the player's profile: it opens a run, starts
 * its stages, moves the rivals, places finishers and pays rewards. InitParts comes first, as it
 * loads the configurations and builds the reward managers the later methods use. A won round gives
 * the player pending points and the rivals take their turn after it; ApplyPendingScore later
 * applies those points and settles the board. The board is a list of indices into the record
 * rather than copies of racers, so it must be refreshed when scores or rivals change. Record() is
 * looked up anew in each method, and most of them do nothing when it is null.
 */
#include "events/racing/RacingManager.h"

#include <algorithm>
#include <limits>

#include "core/KeepUnit.h"
#include "data/GameResult.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/racing/RacingDialog.h"
#include "events/racing/RacingMap.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kRacingManagerArea = "Racing";
// Stands for the player in a board order, where rivals are indices into Opponents from 0, so the
// two can't clash.
constexpr int32_t kPlayer = -1;
}  // namespace

RacingManager::RacingManager(RacingServices services) : services_(std::move(services)) {}
RacingManager::~RacingManager() = default;

// A profile source given in the services wins outright: when it returns null, there is no fall
// back to Profile().
std::shared_ptr<UserProfileData> RacingManager::ProfileRecord() const {
  if (services_.profile) return services_.profile();
  return Profile();
}

// The pointer is not owned. It is null without a profile or without a racing record, so callers
// check it before use.
RacingUserData* RacingManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->RacingUserData.get() : nullptr;
}

BaseEventDataItem* RacingManager::EventRecord() const { return Record(); }

RewardServices RacingManager::Rewards() const { return services_.rewards ? *services_.rewards : RewardServices::Default(); }

// CurrentStage -1 means no race is set up. Code that passed this check may dereference UserProfile
// without testing it again.
bool RacingManager::HasRace() const {
  const RacingUserData* r = Record();
  return r && r->UserProfile.has_value() && r->CurrentStage >= 0;
}

RacerProfile RacingManager::NewPlayerRacer() const {
  RacerProfile p;
  p.Id = 0;
  p.Rank = services_.playerRank ? services_.playerRank() : 0;
  return p;
}

std::vector<Knowledge> RacingManager::AllFtueKnowledge() {
  return {Knowledge::RACING_GUARANTEE_REWARDS, Knowledge::RACING_REWARDS, Knowledge::RACING_BADGE, Knowledge::RACING_RACER};
}

std::string RacingManager::GetLinkToMainBadgeTip() const { return config_ ? config_->ftueBadgeTipTemplateName : std::string(); }

// --- the event base ---

void RacingManager::InitParts() {
  config_ = services_.config ? services_.config() : nullptr;
  botsConfig_ = services_.bots ? services_.bots() : nullptr;
  // An unusable configuration is only logged and the setup goes on; CheckSuitableEvent is what
  // then refuses every run.
  if (!IsUsable())
    Platform::Log::Error(kRacingManagerArea,
                         "no usable racing configuration (two rising stage marks, a gift and a podium pack): no race runs");
  if (const auto profile = ProfileRecord(); profile && !profile->RacingUserData) {
    profile->RacingUserData = std::make_shared<RacingUserData>();
    profile->NotifyAboutUpdating();
  }
  // Both are functions, not values, so the reward managers see the configuration and record of the
  // moment they ask, even if the profile's record was replaced since.
  const auto configOf = [this] { return config_; };
  const auto recordOf = [this] { return Record(); };
  progressRewards_ = std::make_unique<RacingProgressRewardManager>(Rewards(), configOf, recordOf);
  victoryRewards_ = std::make_unique<RacingVictoryRewardManager>(Rewards(), configOf, recordOf);
  RefreshLeaderboard(false);
  RacingBotSources sources;
  sources.random = services_.random;
  // The face manager is built for each request over the current catalogue and profile; just the
  // ids leave it, and RivalIdentity turns an id back into a face.
  sources.identities = [this](int32_t amount, float share) {
    std::vector<int32_t> ids;
    const auto catalogue = services_.identities ? services_.identities() : nullptr;
    BotsProfileManager faces(catalogue, [this] {
      const auto p = ProfileRecord();
      return p ? p->BotsProfileManagerDataItem : nullptr;
    });
    for (const auto& [id, data] : faces.GetBots(amount, share)) ids.push_back(id);
    return ids;
  };
  // Without rank shares the list is empty. Without a rank source the player's rank and the last
  // rank both count as 1.
  sources.ranks = [this](int32_t count) {
    const auto shares = services_.ranks ? services_.ranks() : nullptr;
    if (!shares) return std::vector<int32_t>{};
    BotsRankGenerator ranks(shares, services_.playerRank ? services_.playerRank() : 1,
                            services_.lastRank ? services_.lastRank() : 1,
                            services_.random ? *services_.random : Platform::Random::Global());
    return ranks.GetRanksToSpread(count);
  };
  // The bots get a plain pointer to their configuration, which botsConfig_ keeps alive. Finishers
  // they report go through OnRacerFinished, the same numbering the player gets in OnEndGame.
  bots_.Init(botsConfig_.get(), std::move(sources), [this](RacerProfile& racer) { OnRacerFinished(racer); });
  RacingDialogTemplates::Register();
  // shared_from_this needs a manager already held by a shared_ptr, so this setup can't move into
  // the constructor.
  RacingMapTemplates::Register(shared_from_this());
}

// The active run has to be let through explicitly: InitEvent sets the unfinished mark at the
// start, so HasPendingRewards is true during the whole run and would otherwise block it.
bool RacingManager::CheckSuitableEvent(std::string& eventId) const {
  if (!IsUsable()) return false;
  if (!BaseCalendarEventManager::CheckSuitableEvent(eventId)) return false;
  // A new run waits until the last run's race was closed (its decided rewards paid).
  return Model().isActive || !HasPendingRewards();
}

void RacingManager::InitEvent(const std::string& eventId) {
  // The new run's race is written whole: the rivals' faces change the profile on the way.
  const auto profile = ProfileRecord();
  // The hold lasts until the function returns, so it also spans the notifications StartNewStage
  // sends.
  std::optional<DataItem::NotifyHold> hold;
  if (profile) hold.emplace(*profile);
  BaseCalendarEventManager::InitEvent(eventId);
  RacingUserData* r = Record();
  if (!r) return;
  r->UserProfile = NewPlayerRacer();
  // StartNewStage raises the stage before it starts the race, so -1 here gives stage 0.
  r->CurrentStage = -1;
  r->levelsWonForRace = 0;
  r->CurrentProgressGiftScore = 0;
  r->PendingProgressGiftScore = 0;
  r->LastClaimedProgressGiftId = -1;
  // Must lie below the first stage: with 0 here, IsVictoryRewardClaimed would find 0 >= 0 and
  // stage 0's podium would never be paid.
  r->LastClaimedVictoryRewardId = -1;
  StartNewStage();
  // Marks the run as still owing its ending. It stays set after the run's time is up, until
  // EndLastRace or ForceStopEvent clears it.
  r->IsLastRaceUnfinished = true;
  r->Notify();
  // The start hint shows again in every run.
  if (profile && profile->learningProgressData) profile->learningProgressData->Drop(Knowledge::RACING_BADGE);
}

// The first refresh of a session rebuilds the bots from the saved record before they move; later
// ones go straight to the turn.
void RacingManager::RefreshEvent() {
  if (firstRefreshInSession_) {
    firstRefreshInSession_ = false;
    ContinueRace();
  }
  BotsMakeTurn();
  BaseCalendarEventManager::RefreshEvent();
}

void RacingManager::StopEvent() {
  // The rivals' last games, up to the run's end, before the race freezes.
  if (Model().isActive) BotsMakeTurn();
  // BotsMakeTurn does nothing for an inactive run, so the last turn has to come ahead of this
  // call.
  BaseCalendarEventManager::StopEvent();
}

// There is no dialog to fly the rewards from, hence the null containers. Each call checks its own
// condition, so a race with nothing decided pays nothing.
void RacingManager::PayDecidedRewards() {
  if (!HasRace()) return;
  ApplyVictoryReward(nullptr);
  ApplyProgressGift(nullptr);
}

void RacingManager::ForceStopEvent() {
  RacingUserData* r = Record();
  if (!r) return;
  // What the race decided is the player's, also when its ending is skipped.
  PayDecidedRewards();
  // From here the place, stage and gift scores are wiped. The payout above reads them to decide
  // what is due, so it can't come later.
  r->UserProfile = NewPlayerRacer();
  r->IsLastRaceUnfinished = false;
  // HasRace is false from now on, until a stage is started again.
  r->CurrentStage = -1;
  r->CurrentProgressGiftScore = 0;
  r->PendingProgressGiftScore = 0;
  r->Notify();
  leaderboard_.clear();
}

void RacingManager::LogEventStop() {
  const RacingUserData* r = Record();
  Corvanta::Analytics::HACustomEvent e("tournamentResults");
  e.AddParams("stage", static_cast<int64_t>(r ? r->CurrentStage : 0));
  e.AddParams("type", Corvanta::Analytics::AnalyticsValue(std::string(kTypeName)));
  e.AddParams("currency", static_cast<int64_t>(r ? r->currentCollectedCurrency : 0));
  SendAnalytics(e);
}

// Reads the unfinished mark, not the rewards: it is true for a running race too and for one the
// player lost. Callers that mean the ending also check that the run is no longer active.
bool RacingManager::HasPendingRewards() const {
  const RacingUserData* r = Record();
  return r && r->IsLastRaceUnfinished;
}

bool RacingManager::NeedToShowDialog() const {
  return AreResourcesAvailable() && (NeedToOpenByFtue() || (!Model().isActive && HasPendingRewards()));
}

bool RacingManager::NeedToShowStartingFlow() const { return AreResourcesAvailable() && NeedToOpenByFtue(); }

// The starting flow goes first. After it, one of three things is enough: a rival took the third
// place, the player stands on the podium, or the gift is full.
bool RacingManager::NeedToShowProgressFlow() const {
  if (!CanShowForceProgressFlow() || NeedToShowStartingFlow() || !HasRace()) return false;
  return IsStageCompleted() || IsPlayerWonRace() || IsProgressGiftAvailable();
}

bool RacingManager::NeedToShowEndingFlow() const {
  return BaseCalendarEventManager::NeedToShowEndingFlow() && !Model().isActive && HasPendingRewards();
}

std::optional<BotData> RacingManager::RivalIdentity(int32_t id) const {
  const auto catalogue = services_.identities ? services_.identities() : nullptr;
  if (!catalogue) return std::nullopt;
  const BotsProfileManager faces(catalogue, [this] {
    const auto p = ProfileRecord();
    return p ? p->BotsProfileManagerDataItem : nullptr;
  });
  const BotData* face = faces.GetBotDataById(id);
  // The face is copied out, so the result doesn't depend on `faces`, which is gone after the
  // return.
  return face ? std::optional<BotData>(*face) : std::nullopt;
}

// --- knowledge ---

bool RacingManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

void RacingManager::KnowledgeWasGot(Knowledge knowledge) {
  const auto profile = ProfileRecord();
  if (profile && profile->learningProgressData && !profile->learningProgressData->Has(knowledge))
    profile->learningProgressData->KnowledgeWasGot(knowledge);
}

// While this holds, BotsMakeTurn leaves the rivals where they are, so reading the tips costs the
// player no ground.
bool RacingManager::FtueInProgress() const { return !HasKnowledge(Knowledge::RACING_GUARANTEE_REWARDS); }

// Waits for another tip than FtueInProgress does. InitEvent drops this one, so the dialog opens by
// itself again in each run.
bool RacingManager::NeedToOpenByFtue() const { return IsCurrentMetaGameEventActive() && !HasKnowledge(Knowledge::RACING_BADGE); }

bool RacingManager::NeedToShowHideBadgeHint() const { return !IsCurrentMetaGameEventActive() && HasPendingRewards(); }

void RacingManager::OnFtuePassed() {
  Platform::Log::Info(kRacingManagerArea, "Ftue passed, resetting start time");
  if (RacingUserData* r = Record()) {
    // RaceTime counts from here, so the time spent on the tips is not given to the rivals as
    // racing time.
    r->raceStartTime = Now();
    r->Notify();
  }
  ShowInfoDialog();
}

// --- stages ---

int32_t RacingManager::LeaguesAmount() const { return config_ ? static_cast<int32_t>(config_->Stages.size()) : 0; }

// The score at which a stage begins. With marks 0, 5, 12: stage 1 gives 5, and stage 4 lies past
// the list, so the last step of 7 is added twice, 12 + 7 * (4 - 3 + 1) = 26. A negative stage
// gives the first mark.
int32_t RacingManager::GetScoreForStage(int32_t stage) const {
  if (!config_ || config_->Stages.empty()) return 0;
  const auto& marks = config_->Stages;
  const auto n = static_cast<int32_t>(marks.size());
  if (stage < 0) return marks.front();
  if (stage < n) return marks[static_cast<size_t>(stage)];
  // The stages past the list go on by the list's last step (a list of one mark has none).
  const int64_t step = n >= 2 ? static_cast<int64_t>(marks[static_cast<size_t>(n - 1)]) - marks[static_cast<size_t>(n - 2)] : 0;
  // Worked out in 64 bits and clamped afterwards, so a very high stage stops at the largest
  // int32_t instead of wrapping to a negative score.
  const int64_t mark = marks.back() + step * (static_cast<int64_t>(stage) - n + 1);
  return static_cast<int32_t>(std::clamp<int64_t>(mark, 0, std::numeric_limits<int32_t>::max()));
}

int32_t RacingManager::GetStartingScoreForCurrentStage() const {
  const RacingUserData* r = Record();
  return GetScoreForStage(r ? r->CurrentStage : 0);
}

// A stage's target is the next stage's starting mark, so scores run on from race to race and don't
// return to zero.
int32_t RacingManager::GetTargetScoreForCurrentStage() const {
  const RacingUserData* r = Record();
  return GetScoreForStage((r ? r->CurrentStage : 0) + 1);
}

// At stage -1 both marks are the first one, so the difference is 0.
int32_t RacingManager::GetDeltaScoreForCurrentStage() const {
  return GetTargetScoreForCurrentStage() - GetStartingScoreForCurrentStage();
}

void RacingManager::StartNewStage() {
  RacingUserData* r = Record();
  if (!r) return;
  ++r->CurrentStage;
  StartCurrentStage();
}

// Called alone it runs the same stage again, as after a loss; StartNewStage goes through it with
// the stage already raised.
void RacingManager::StartCurrentStage() {
  RacingUserData* r = Record();
  if (!r) return;
  // The race is written whole, with the faces its rivals took.
  const auto profile = ProfileRecord();
  std::optional<DataItem::NotifyHold> hold;
  if (profile) hold.emplace(*profile);
  if (!r->UserProfile) r->UserProfile = NewPlayerRacer();
  r->CurrentStage = std::max(0, r->CurrentStage);
  // The old place has to go, since OnRacerFinished ignores a racer who already has one.
  r->UserProfile->PlaceInRace = 0;
  r->raceStartTime = Now();
  const int32_t start = GetStartingScoreForCurrentStage();
  // Wins not shown yet stay pending: they count in the new race.
  r->UserProfile->CurrentScore = start;
  // The stage, start time and player's score are set before this call, because the bots are given
  // the whole record to start from.
  bots_.StartRace(*r);
  botsRestored_ = true;
  r->botsData = bots_.GetBotModels();
  r->Opponents.clear();
  // Rivals are written in the order of botsData and begin at the player's score, with nothing
  // pending and no place.
  for (const auto& model : r->botsData) r->Opponents.push_back(RacerProfile{model.id, start, 0, 0, model.Rank});
  // The reset is needed: the old order's indices may still fit the new rivals and would carry the
  // last race's standing into this one as the tie order.
  RefreshLeaderboard(true);
  r->Notify();
}

void RacingManager::ContinueRace() {
  if (const RacingUserData* r = Record()) bots_.ContinueRace(*r);
  botsRestored_ = true;
}

void RacingManager::EnsureBots() {
  if (!botsRestored_) ContinueRace();
}

int64_t RacingManager::RaceTime() const {
  const RacingUserData* r = Record();
  if (!r) return 0;
  const EventModel& m = Model();
  // The race freezes at the run's end; and no race outlasts its run.
  const int64_t until = m.Entry ? std::min(Now(), m.Entry->EndTimestamp) : Now();
  // For a run from 1000 to 5000 and a race begun at 2000, a clock at 6000 still gives 5000 - 2000
  // = 3000.
  int64_t t = until - r->raceStartTime;
  if (m.Entry) t = std::min(t, m.Entry->EndTimestamp - m.Entry->StartTimestamp);
  // A clock set back before the race's start gives 0, not a negative time.
  return std::max<int64_t>(0, t);
}

void RacingManager::BotsMakeTurn() {
  RacingUserData* r = Record();
  if (!r || FtueInProgress() || !Model().isActive || !HasRace()) return;
  EnsureBots();
  // Copies for comparing: the turn is taken on every refresh, and listeners are told only when a
  // racer really changed.
  const std::vector<RacerProfile> before = r->Opponents;
  const std::optional<RacerProfile> player = r->UserProfile;
  bots_.BotsMakeTurn(*r, RaceTime(), GetTargetScoreForCurrentStage());
  if (r->Opponents != before || r->UserProfile != player) r->Notify();
}

bool RacingManager::IsBotOnline(int32_t id) const {
  // The bots may not be rebuilt yet when this is asked first in a session. The cast allows that
  // late restoring from a const query.
  const_cast<RacingManager*>(this)->EnsureBots();
  return bots_.IsBotOnline(id, RaceTime());
}

void RacingManager::CheckWin() {
  RacingUserData* r = Record();
  if (!r) return;
  bots_.CheckWin(*r, GetTargetScoreForCurrentStage());
  r->Notify();
}

// Gives the next free place: with places 1 and 2 taken, the racer gets 3. A racer already placed
// is left alone, so reporting the same finish twice changes nothing. The argument must be the
// record's own racer, not a copy, or the place is lost and given out again.
void RacingManager::OnRacerFinished(RacerProfile& profile) {
  RacingUserData* r = Record();
  if (!r || profile.PlaceInRace > 0) return;
  int32_t last = r->UserProfile ? r->UserProfile->PlaceInRace : 0;
  for (const auto& o : r->Opponents) last = std::max(last, o.PlaceInRace);
  profile.PlaceInRace = last + 1;
}

// Looks at the rivals only; a third place taken by the player is seen by IsPlayerWonRace instead.
bool RacingManager::IsStageCompleted() const {
  const RacingUserData* r = Record();
  return r && std::any_of(r->Opponents.begin(), r->Opponents.end(), [](const RacerProfile& o) { return o.PlaceInRace == 3; });
}

bool RacingManager::IsPlayerWonRace() const {
  const RacingUserData* r = Record();
  return r && r->UserProfile && r->UserProfile->PlaceInRace >= 1 && r->UserProfile->PlaceInRace <= 3;
}

bool RacingManager::IsProgressGiftAvailable() const {
  const RacingUserData* r = Record();
  // Callers may use progressRewards_ once this method returned true, as ApplyProgressGift does.
  if (!r || !progressRewards_ || !IsUsable()) return false;
  return r->IsProgressGiftReady(progressRewards_->PeekCurrentRewardPack().Coast);
}

bool RacingManager::IsVictoryRewardClaimed() const {
  const RacingUserData* r = Record();
  // Claims are kept as the highest stage paid: after stage 2 was claimed, stage 2 counts as paid
  // and stage 3 doesn't.
  return r && r->LastClaimedVictoryRewardId >= r->CurrentStage;
}

bool RacingManager::HasDecidedRewards() const {
  if (!HasRace()) return false;
  if (IsProgressGiftAvailable()) return true;
  if (!IsPlayerWonRace() || IsVictoryRewardClaimed() || !victoryRewards_) return false;
  // A podium place whose pack is empty is not counted as a reward.
  return !victoryRewards_->GetRewards().empty();
}

bool RacingManager::HasUnshownProgress() const {
  const RacingUserData* r = Record();
  if (!r || !HasRace()) return false;
  if (r->PendingProgressGiftScore > 0 || r->UserProfile->PendingScore > 0) return true;
  return std::any_of(r->Opponents.begin(), r->Opponents.end(), [](const RacerProfile& o) { return o.PendingScore > 0; });
}

// --- the boards ---

std::vector<int32_t> RacingManager::CurrentOrder() const {
  const RacingUserData* r = Record();
  if (!r) return {};
  const size_t racers = r->Opponents.size() + (r->UserProfile ? 1 : 0);
  // The kept order is used only if it has as many entries as there are racers and each one points
  // at an existing racer, so the lookups that follow stay in range.
  const bool matches =
      leaderboard_.size() == racers && std::all_of(leaderboard_.begin(), leaderboard_.end(), [r](int32_t i) {
        return i == kPlayer ? r->UserProfile.has_value() : i >= 0 && static_cast<size_t>(i) < r->Opponents.size();
      });
  if (matches && racers > 1) return leaderboard_;
  // A board that does not match the record's racers (none yet, or a record read again) is made
  // afresh: the rivals in their order, then the player.
  std::vector<int32_t> order;
  for (size_t i = 0; i < r->Opponents.size(); ++i) order.push_back(static_cast<int32_t>(i));
  if (r->UserProfile) order.push_back(kPlayer);
  return order;
}

// Without a reset the sort starts from the previous order, so rivals with equal scores keep their
// standing.
void RacingManager::RefreshLeaderboard(bool withReset) {
  if (withReset) leaderboard_.clear();
  leaderboard_ = SortedOrder(CurrentOrder(), false);
}

// Sorts by place, then by score, then puts the player ahead of a rival with the same score. With
// `totals` the pending points count too. The order may hold kPlayer only when the record has a
// UserProfile, as CurrentOrder ensures.
std::vector<int32_t> RacingManager::SortedOrder(std::vector<int32_t> order, bool totals) const {
  const RacingUserData* r = Record();
  if (!r) return {};
  const int32_t target = GetTargetScoreForCurrentStage();
  const auto count = static_cast<int32_t>(order.size());
  const auto racer = [r](int32_t i) -> const RacerProfile& {
    return i == kPlayer ? *r->UserProfile : r->Opponents[static_cast<size_t>(i)];
  };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const RacerProfile& x = racer(a);
    const RacerProfile& y = racer(b);
    // A racer without a place sorts as if last: among five racers, one placed second compares as 2
    // and an unplaced one as 5.
    const int32_t px = x.PlaceInRace > 0 ? x.PlaceInRace : count;
    const int32_t py = y.PlaceInRace > 0 ? y.PlaceInRace : count;
    if (px != py) return px < py;
    // Points beyond the target give no lead: with a target of 5, totals of 6 and 5 are equal here.
    const int32_t sx = std::min(totals ? x.TotalScore() : x.CurrentScore, target);
    const int32_t sy = std::min(totals ? y.TotalScore() : y.CurrentScore, target);
    if (sx != sy) return sx > sy;
    return a == kPlayer && b != kPlayer;
  });
  return order;
}

std::vector<RacerProfile> RacingManager::Sorted(const std::vector<int32_t>& order, bool totals) const {
  const RacingUserData* r = Record();
  std::vector<RacerProfile> out;
  if (!r) return out;
  // Only the totals board is sorted here. The other one shows the order of the last refresh, which
  // is why changes to CurrentScore are followed by RefreshLeaderboard.
  for (int32_t i : totals ? SortedOrder(order, true) : order) {
    if (i == kPlayer && r->UserProfile)
      out.push_back(*r->UserProfile);
    else if (i >= 0 && static_cast<size_t>(i) < r->Opponents.size())
      out.push_back(r->Opponents[static_cast<size_t>(i)]);
  }
  return out;
}

std::vector<RacerProfile> RacingManager::GetLeaderboardByCurrentScore() const { return Sorted(CurrentOrder(), false); }

std::vector<RacerProfile> RacingManager::GetLeaderboardByPendingScore() const { return Sorted(CurrentOrder(), true); }

// The player comes first whatever the scores are, then the rivals in the record's order.
std::vector<RacerProfile> RacingManager::GetLeaderBoardForFtue() const {
  const RacingUserData* r = Record();
  std::vector<RacerProfile> out;
  if (!r) return out;
  if (r->UserProfile) out.push_back(*r->UserProfile);
  out.insert(out.end(), r->Opponents.begin(), r->Opponents.end());
  return out;
}

// Counts from 1 and includes wins not shown yet; 0 means that the player is not on the board.
int32_t RacingManager::GetPlayerCurrentPlace() const {
  const std::vector<int32_t> order = SortedOrder(CurrentOrder(), true);
  const auto it = std::find(order.begin(), order.end(), kPlayer);
  return it == order.end() ? 0 : static_cast<int32_t>(it - order.begin()) + 1;
}

void RacingManager::ApplyPendingScore() {
  RacingUserData* r = Record();
  if (!r) return;
  if (r->UserProfile) r->UserProfile->ApplyPendingScore();
  for (auto& o : r->Opponents) o.ApplyPendingScore();
  // Refreshed after all scores have moved and without a reset, so the old standing still settles
  // ties. The gift's pending points are not touched here.
  RefreshLeaderboard(false);
  r->Notify();
}

// --- the round's end ---

void RacingManager::OnEndGame(GameSessionModel& session) {
  RacingUserData* r = Record();
  if (!r || !HasRace()) return;
  // Taken before the win is counted, because AddBadgeToWinDialog shows the way from this place to
  // the new one.
  placeBeforeGame_ = GetPlayerCurrentPlace();
  if (GameResult::IsVictory(session.ResultType)) {
    RacerProfile& player = *r->UserProfile;
    // One won level is worth one point, for the race and for the gift alike, however well it was
    // played.
    ++player.PendingScore;
    ++r->PendingProgressGiftScore;
    ++r->levelsWonForRace;
    // At the target the player is placed at once, as the finish check places every racer.
    if (player.TotalScore() >= GetTargetScoreForCurrentStage()) OnRacerFinished(player);
    r->Notify();
    SendAnalytics(TournamentAnalytics::GetPoints(1, GetPlayerCurrentPlace(), false, kTypeName));
  }
  // The rivals move after a lost round too. Coming after the player's placing, a rival who crosses
  // the target in this turn gets a later place than the player who just reached it.
  BotsMakeTurn();
}

void RacingManager::AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) {
  if (!IsCurrentMetaGameEventActive() || !HasRace()) return;
  EventBadgeInDialogData badge;
  badge.templateName = LEVEL_END_BADGE_NAME;
  // The multiplier fields carry places here: the one before the round and the one after it.
  badge.prevMultiplier = placeBeforeGame_;
  badge.newMultiplier = GetPlayerCurrentPlace();
  badge.badgeContainerType = BadgeContainerType::Left;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

// Reports the stage in the record, so it has to be called before StartNewStage raises the stage
// and clears the places.
void RacingManager::LogStageComplete() {
  const RacingUserData* r = Record();
  if (!r) return;
  SendAnalytics(Corvanta::Analytics::StageCompleteEvent(r->CurrentStage, kTypeName, GetPlayerCurrentPlace(),
                                                        GetTargetScoreForCurrentStage(), r->levelsWonForRace));
}

// --- the rewards ---

void RacingManager::ApplyProgressGift(const IRewardDropContainer* container) {
  if (!IsProgressGiftAvailable()) return;
  const auto profile = ProfileRecord();
  // The payout may change the profile in several steps; the hold keeps its notifications back
  // until the release below.
  if (profile) profile->HoldNotify();
  progressRewards_->ApplyRewards(container, std::string("RacingProgressReward"));
  if (profile) profile->ReleaseNotify();
}

void RacingManager::ApplyVictoryReward(const IRewardDropContainer* container) {
  // These two checks keep a podium from being paid twice, whether the call comes from the dialog
  // or from PayDecidedRewards.
  if (!IsPlayerWonRace() || IsVictoryRewardClaimed()) return;
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  victoryRewards_->ApplyRewards(container, std::string("RacingVictoryReward"));
  if (profile) profile->ReleaseNotify();
}

void RacingManager::EndLastRace() {
  if (RacingUserData* r = Record()) {
    // Clearing the mark lets CheckSuitableEvent accept the next run.
    r->IsLastRaceUnfinished = false;
    r->Notify();
  }
  // Calls the base directly, past this class's own StopEvent, so a race being closed gives the
  // rivals no further turn.
  BaseCalendarEventManager::StopEvent();
}

namespace {
const LiveOpsEventRegistration kRacing("Racing", [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
  RacingServices s = context.Services<RacingServices>();
  // The context fills in just what the services leave open; a profile or actions given there are
  // kept.
  if (!s.profile) s.profile = context.profile;
  if (!s.actions) s.actions = context.actions;
  return std::make_shared<RacingManager>(std::move(s));
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(RacingManager)
