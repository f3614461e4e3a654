/*
 * Keeps the duel event's state in the player's profile record and moves it from one duel to the
 * next. InitParts has to run first, since it builds the bag, the granters, the bots and the board
 * that the other methods use. A duel then goes from PrepareOpponentData through StartGame to
 * OnDuelStarted, which marks a result as pending; the next scene change takes that result over as
 * points, or as a cool-down and a streak decision. StopEvent turns the board place into pending
 * rewards, and these hold back the next run until they are paid. The record is looked up anew in
 * each method, and changes that belong together are grouped under a ProfileHold.
 */
#include "events/pvp/PvpCompetitionManager.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/pvp/PvpAnalytics.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kPvpCompetitionManagerArea = "PvpCompetition";
constexpr const char* kSaveStreakSource = "pvpChestSave";

// Nothing here refers to this object by name: it works through its constructor during static
// initialisation, and the lambda makes a manager only when it is called.
const LiveOpsEventRegistration kPvpCompetition("PvpCompetition", [](const LiveOpsEventContext& c) {
  return std::make_shared<PvpCompetitionManager>(c.Services<PvpCompetitionServices>());
});

// One write of the profile for every change made while it lives (none without a profile).
class ProfileHold {
 public:
  // Has to be a named local, because an unnamed temporary would release the hold at the end of its
  // own statement. The shared pointer keeps the profile alive until the release.
  explicit ProfileHold(std::shared_ptr<UserProfileData> profile) : profile_(std::move(profile)) {
    if (profile_) profile_->HoldNotify();
  }
  ~ProfileHold() {
    if (profile_) profile_->ReleaseNotify();
  }
  // Each HoldNotify needs exactly one ReleaseNotify, and a copy would release twice. Holds also
  // nest: AddPoints takes its own inside the one of TakeOverDuelResult.
  ProfileHold(const ProfileHold&) = delete;
  ProfileHold& operator=(const ProfileHold&) = delete;

 private:
  std::shared_ptr<UserProfileData> profile_;
};
}  // namespace

PvpCompetitionManager::PvpCompetitionManager(PvpCompetitionServices services) : services_(std::move(services)) {}
PvpCompetitionManager::~PvpCompetitionManager() = default;

// --- what the manager reads ---

std::shared_ptr<UserProfileData> PvpCompetitionManager::ProfileRecord() const {
  // A supplied profile source is final: when it returns null, the base class's profile is not
  // tried.
  if (services_.profile) return services_.profile();
  return Profile();
}

// Returns a plain pointer into the profile, null without a profile or without a duel record. The
// profile owns the record, so fetch it again for each operation instead of storing it.
PvpCompetitionData* PvpCompetitionManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->PvpCompetition.get() : nullptr;
}

BaseEventDataItem* PvpCompetitionManager::EventRecord() const { return Record(); }

// A missing profile or missing learning data counts as not known, so isFtueRunning_, which is the
// negation of this, is then true.
bool PvpCompetitionManager::Knows(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

RewardServices PvpCompetitionManager::Rewards() const {
  return services_.rewards ? *services_.rewards : RewardServices::Default();
}

Platform::RandomGenerator& PvpCompetitionManager::Random() const {
  return services_.random ? *services_.random : Platform::Random::Global();
}

// The functions capture this, so a board built on them must not outlive the manager. Times and
// record are read at each call and follow the current run, while the bots are taken as they are
// now; botsProfile_ therefore has to exist before the board is made.
TournamentWorld PvpCompetitionManager::World() const {
  TournamentWorld w;
  w.board = [this]() -> ILeaderboardUserData* { return Record(); };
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
  w.typeName = LiveOpsEventTypeName(EventType());
  return w;
}

// --- the event base ---

void PvpCompetitionManager::InitParts() {
  // A missing or refused configuration does not end the setup: the remaining parts are still
  // built, so that a stopped run's unpaid rewards can be handled at the end of this method.
  config_ = services_.config ? services_.config() : nullptr;
  if (!config_) {
    configRefused_ = true;
    Platform::Log::Error(kPvpCompetitionManagerArea, "no PvpCompetitionConfig: the duels stay closed");
  } else if (const auto problems = config_->Problems(); !problems.empty()) {
    // A configuration with problems stays in config_, so a non-null config_ does not mean an
    // accepted one; configRefused_ is what keeps new runs out. The log names the first problem and
    // counts the rest: with three problems it ends in "(and 2 more)".
    configRefused_ = true;
    Platform::Log::Error(kPvpCompetitionManagerArea,
                         "PvpCompetitionConfig refused, the duels stay closed: " + problems.front() +
                             (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
  }
  if (const auto profile = ProfileRecord(); profile && !profile->PvpCompetition) {
    profile->PvpCompetition = std::make_shared<PvpCompetitionData>();
    profile->NotifyAboutUpdating();
  }
  isFtueRunning_ = !Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  // The bag gets functions rather than values, so it sees a later change of the record, the
  // configuration or isFtueRunning_ without being rebuilt.
  bag_ = std::make_unique<PvpBagManager>([this] { return Record(); }, [this] { return config_; },
                                         [this] { return isFtueRunning_; }, services_.random);
  MakeGranters();
  botsProfile_ = std::make_shared<BotsProfileManager>(services_.bots ? services_.bots() : nullptr, [this] {
    const auto profile = ProfileRecord();
    return profile ? profile->BotsProfileManagerDataItem : nullptr;
  });
  CreateLeaderboardManager();
  // A stopped run's rewards that no dialog will show are paid now (a stop killed before paying).
  if (!Model().isActive) PayPlaceRewardsWithoutDialog();
}

bool PvpCompetitionManager::CheckSuitableEvent(std::string& eventId) const {
  // The id is cleared as well as false returned, so a caller that looks only at eventId finds no
  // run either.
  if (configRefused_) {
    eventId.clear();
    return false;
  }
  return BaseCalendarEventManager::CheckSuitableEvent(eventId);
}

// Rewards() is evaluated when the granters are built, unlike the record and the configuration,
// which they read through functions. The paying methods call this again just before they pay, so
// that a ledger that came after InitParts is used.
void PvpCompetitionManager::MakeGranters() {
  placeRewards_ = std::make_unique<PvpLeaderboardRewardManager>(
      Rewards(), [this] { return Record(); }, [this] { ApplyPendingLeaderboardReward(); });
  streakRewards_ = std::make_unique<PvpPointsStreakRewardManager>(
      Rewards(), [this] { return config_; }, [this] { return Record(); }, [this] { return bag_.get(); },
      [this] { return services_.levelPrice ? services_.levelPrice() : 0; },
      [this] { return services_.chestSeed ? services_.chestSeed() : static_cast<uint32_t>(TimeManager::Now()); },
      [this](const Corvanta::Analytics::HACustomEvent& e) { SendAnalytics(e); });
}

// Without a configuration the board gets default parameters. Its times are fixed here, so a new
// run needs a new board.
void PvpCompetitionManager::CreateLeaderboardManager() {
  const LeaderboardParams params = config_ ? config_->LeaderboardConfig.Params : LeaderboardParams{};
  board_ = std::make_unique<PvpLeaderboardManager>(params, LeaderboardTime{StartTimestamp(), EndTimestamp()}, World());
}

// The start time tells one run from another: RefreshEvent rebuilds the board when the start it was
// built with is no longer the current one.
bool PvpCompetitionManager::IsValidLeaderboardTime() const { return board_ && board_->LBTime().StartTime == StartTimestamp(); }

void PvpCompetitionManager::ActivateEvent(const std::string& eventId) {
  const PvpCompetitionData* record = Record();
  // InitEvent leaves the pending place rewards alone, but the next StopEvent overwrites them.
  // Starting a run before they are collected would therefore lose them.
  if (record && !record->pendingLeaderboardRewards.empty()) {
    Platform::Log::Info(kPvpCompetitionManagerArea,
                        "run " + eventId + " waits: the previous run's place rewards are not collected");
    return;
  }
  BaseCalendarEventManager::ActivateEvent(eventId);
}

// Resets what belongs to one run and keeps what describes the player, such as HasAnyPvpDefeat and
// the played level count. The pace carries over too: 0 becomes StartingPace, and after any defeat
// ten default steps are added, so a pace of 2.0 with a step of 0.1 becomes 3.0.
void PvpCompetitionManager::InitEvent(const std::string& eventId) {
  BaseCalendarEventManager::InitEvent(eventId);
  PvpCompetitionData* record = Record();
  if (!record) return;
  const ProfileHold hold(ProfileRecord());
  // Read again because the tutorial may have been completed since InitParts; the choice to fill
  // the default balancer bag below depends on it.
  isFtueRunning_ = !Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  record->OpponentsBag.clear();
  record->GameBalanceBag.clear();
  record->DefeatTime = 0;
  record->PendingGameResultTime = 0;
  record->PendingGameResult = false;
  record->LastOpponentDifficulty = static_cast<int32_t>(OpponentDifficulty::None);
  record->tournamentPlayerData.reset();
  record->Points = 0;
  record->PendingPoints = 0;
  record->PendingSaveStreakDecision = false;
  record->PointsStreak = 0;
  record->PickedPointsStreakRewardCounter = 0;
  record->AlreadyPickedPointsStreakRewards = IdRewardMap{};
  record->PendingPointsStreakRewards.clear();
  record->RewardedCardsBag.clear();
  record->RewardedCardsCount = 0;
  // A player who has never lost keeps the pace he has.
  if (record->PlayerPace == 0)
    record->PlayerPace = config_ ? config_->StartingPace : 0.0f;
  else if (record->HasAnyPvpDefeat && config_)
    record->PlayerPace += config_->DefaultPaceStep * 10;
  // Made only after the old points and tournament data are gone, and before the bots are created,
  // so that they belong to the new run's board and times.
  CreateLeaderboardManager();
  board_->CreateNewBotsAndTimePointsMap();
  if (isFtueRunning_) bag_->FillDefaultGameBalancerBag();
  // The starting flow shows again for every run.
  if (const auto profile = ProfileRecord(); profile && profile->learningProgressData)
    profile->learningProgressData->Drop(Knowledge::PVP_1_COMPETITION_BADGE);
  record->Notify();
}

void PvpCompetitionManager::RefreshEvent() {
  BaseCalendarEventManager::RefreshEvent();
  if (!IsValidLeaderboardTime()) CreateLeaderboardManager();
}

void PvpCompetitionManager::StopEvent() {
  PvpCompetitionData* record = Record();
  // Taken before the base class stops the event, so the payment at the end depends on the state
  // the run had on entry. Stopping an inactive run leaves its pending rewards untouched.
  const bool running = Model().isActive && record;
  if (running) {
    const ProfileHold hold(ProfileRecord());
    if (board_) board_->TrySaveDataToPreviousLb();
    // The place is turned into a stored reward list now, so the payment no longer depends on the
    // board or the configuration. Without a configuration the list is empty and nothing is owed.
    // The hold ends with this block, ahead of the base class's stop.
    record->pendingLeaderboardRewards =
        config_ ? config_->RewardConfig.GetRewardsByPlace(record->leaderboardPlace) : std::vector<RewardData>{};
    record->Notify();
  }
  BaseCalendarEventManager::StopEvent();
  if (running) PayPlaceRewardsWithoutDialog();
}

void PvpCompetitionManager::LogEventStop() {
  if (board_) board_->SendTournamentResultEvent(0, LiveOpsEventTypeName(EventType()));
}

void PvpCompetitionManager::OnSceneChanged() {
  LiveopsEventManager::OnSceneChanged();
  // Has to precede the takeover, which skips the pace update while the tutorial is running.
  isFtueRunning_ = !Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  starter_ = services_.makeStarter ? services_.makeStarter() : nullptr;
  TakeOverDuelResult();
}

// Settles the duel that OnDuelStarted marked as pending. A victory gives a point, and a result
// that is neither victory nor defeat only clears the mark; both return early. A defeat or a
// missing duel session goes on to the streak decision. With nothing pending, only the board is
// refreshed.
void PvpCompetitionManager::TakeOverDuelResult() {
  PvpCompetitionData* record = Record();
  if (!record) return;
  // The whole takeover is one write: a process killed in the middle takes it over again from the
  // start, never twice.
  const ProfileHold hold(ProfileRecord());
  if (record->PendingGameResult) {
    if (!isFtueRunning_) UpdatePlayerPace();
    std::shared_ptr<GameSessionModel> session = services_.lastRound ? services_.lastRound() : nullptr;
    // The last round may have been an ordinary level, whose result must not settle a duel; it is
    // treated like no session at all.
    if (session && session->GameType != GameType::PvP) session.reset();
    if (session) {
      if (GameResult::IsVictory(session->ResultType)) {
        record->CompletedLevelsCount += 1;
        AddPoints(1);
        record->PendingGameResult = false;
        record->Notify();
        return;
      }
      if (!GameResult::IsDefeat(session->ResultType)) {
        record->PendingGameResult = false;
        if (board_) board_->Refresh();
        record->Notify();
        return;
      }
      // Set after UpdatePlayerPace has run, so the first defeat itself leaves the pace unchanged
      // and only later duels use the changes by difficulty.
      record->HasAnyPvpDefeat = true;
      record->DefeatTime = Now();
    } else if (config_ && Now() < record->PendingGameResultTime + static_cast<int64_t>(config_->DefeatTimerInSeconds) * 1000) {
      // The application closed during the duel: a defeat whose cool-down counts from 30 s after
      // the duel's start.
      record->DefeatTime = record->PendingGameResultTime + kInterruptedDuelDefeatMs;
    }
    // There is only something to decide when a streak exists. The streak itself is kept until
    // SaveStreak or DropStreak settles it.
    record->PendingSaveStreakDecision = record->PointsStreak > 0;
    record->PendingGameResult = false;
  }
  if (board_) board_->Refresh();
  record->Notify();
}

// Before the first recorded defeat only victories move the pace, by a fixed step; afterwards the
// result and the last opponent's difficulty choose the change. A duel without a session counts as
// a defeat. With the difficulty still None, as InitEvent leaves it, nothing changes and no event
// is sent.
void PvpCompetitionManager::UpdatePlayerPace() {
  PvpCompetitionData* record = Record();
  if (!record || !config_ || record->LastOpponentDifficulty == static_cast<int32_t>(OpponentDifficulty::None)) return;
  std::shared_ptr<GameSessionModel> session = services_.lastRound ? services_.lastRound() : nullptr;
  if (session && session->GameType != GameType::PvP) session.reset();
  const GameResultTypes result = session ? session->ResultType : GameResultTypes::DEFEAT;
  const float before = record->PlayerPace;
  if (record->HasAnyPvpDefeat) {
    const auto kind =
        PvpCompetitionConfig::GetPaceChangerType(result, static_cast<OpponentDifficulty>(record->LastOpponentDifficulty));
    if (kind != PvpCompetitionConfig::PaceChangerType::None) record->PlayerPace += config_->PaceChange(kind);
  } else if (GameResult::IsVictory(result)) {
    record->PlayerPace += config_->TutorVictoryPaceStep;
  }
  SendAnalytics(PvpAnalytics::PaceUpdate(record->PlayerPace, record->PlayerPace - before));
  record->Notify();
}

bool PvpCompetitionManager::NeedToShowStartingFlow() const {
  return AreResourcesAvailable() && Model().isActive && !Knows(Knowledge::PVP_1_COMPETITION_BADGE);
}

bool PvpCompetitionManager::CanShowForceProgressFlow() const {
  const PvpCompetitionData* record = Record();
  if (!record) return false;
  // Three things call for the flow: an open streak decision, an uncollected streak chest, or a
  // tutorial duel started with no real duel after it yet.
  return record->PendingSaveStreakDecision || !record->PendingPointsStreakRewards.empty() ||
         (Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL) && !Knows(Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL));
}

bool PvpCompetitionManager::NeedToShowProgressFlow() const { return CanShowForceProgressFlow() && !NeedToShowStartingFlow(); }

bool PvpCompetitionManager::NeedToShowEndingFlow() const {
  // Without the duel dialog there is no ending flow: the place rewards are paid on the map.
  return services_.mainDialog && AreResourcesAvailable() && GetCurrentMetaGameEventTimer() == 0 && HasPendingRewards();
}

bool PvpCompetitionManager::HasPendingRewards() const {
  const PvpCompetitionData* record = Record();
  return record && !record->pendingLeaderboardRewards.empty();
}

std::vector<Knowledge> PvpCompetitionManager::AllFtueKnowledge() {
  return {Knowledge::PVP_1_COMPETITION_BADGE,
          Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL,
          Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL,
          Knowledge::PVP_3_COMPETITION_PLAYER_SCORE,
          Knowledge::PVP_4_COMPETITION_OPPONENT_START_PLAYING,
          Knowledge::PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING,
          Knowledge::PVP_6_COMPETITION_OPPONENT_REACH_PLAYER};
}

std::string PvpCompetitionManager::GetLinkToMainBadgeTip() const {
  if (!config_) return {};
  return Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL) ? config_->FtueRestartEventHintTemplateName
                                                                  : config_->FtueBadgeTipTemplateName;
}

std::shared_ptr<IBaseDialogMediator> PvpCompetitionManager::CreateMainDialogMediator(bool autoShow) const {
  return services_.mainDialog ? services_.mainDialog(autoShow) : nullptr;
}

void PvpCompetitionManager::ForceShowMarket() const {
  if (services_.showMarket) services_.showMarket(kStartSource);
}

// --- one duel ---

void PvpCompetitionManager::PrepareOpponentData(const std::optional<BotData>& botData) {
  if (!config_) return;
  const PvpCompetitionData* record = Record();
  const float pace = record ? record->PlayerPace : 0.0f;
  // The tutorial's fixed opponent takes precedence over botData, and no bot is popped for it.
  if (isFtueRunning_ && config_->TutorialRegularOpponentData) {
    lastActiveOpponent_ = config_->TutorialRegularOpponentData->Clone();
    return;
  }
  const bool lostBefore = record && record->HasAnyPvpDefeat;
  FakeOpponentData opponent;
  // Until the first recorded defeat the opponent is Easy and plays at the player's own pace; after
  // it, the current streak chooses the difficulty.
  const OpponentDifficulty difficulty =
      lostBefore ? config_->GetOpponentDifficulty(record ? record->PointsStreak : 0) : OpponentDifficulty::Easy;
  if (const FakeOpponentData* t = config_->TemplateOf(difficulty)) opponent = t->Clone();
  // The template is copied first, so its identity is replaced here. A passed identity is used as
  // given, and a bot is popped only when there is none.
  opponent.BotData = botData ? botData->Clone() : (botsProfile_ ? botsProfile_->PopPvpBot() : BotData{});
  if (lostBefore)
    config_->SetPaceForOpponent(opponent, pace, Random());
  else
    config_->SetSamePaceForOpponent(opponent, pace);
  const int32_t rank = services_.playerRank ? services_.playerRank() : 1;
  const int32_t maxRank = services_.maxRank ? services_.maxRank() : (services_.lastRank ? services_.lastRank() : rank);
  PvpCompetitionConfig::SetRankAndScore(opponent, rank, record ? record->Points : 0, maxRank, Random());
  lastActiveOpponent_ = std::move(opponent);
}

BotData PvpCompetitionManager::PopPvpBot() { return botsProfile_ ? botsProfile_->PopPvpBot() : BotData{}; }

// Takes effect at once and again at each scene change. An empty maker leaves no starter, and
// StartGame then returns false.
void PvpCompetitionManager::SetGameStarterMaker(std::function<std::unique_ptr<IPvpGameStarter>()> maker) {
  services_.makeStarter = std::move(maker);
  starter_ = services_.makeStarter ? services_.makeStarter() : nullptr;
}

bool PvpCompetitionManager::StartGame(std::shared_ptr<GameSessionModel> gameSessionModel) {
  if (!starter_) {
    Platform::Log::Error(kPvpCompetitionManagerArea, "no duel round starter: the duel does not start");
    return false;
  }
  return starter_->StartGame(kStartSource, std::move(gameSessionModel));
}

// The pending mark is written at the duel's start, not at its end, so a process that dies during
// the duel still finds it at the next takeover. PlayedLevelsCount rises here too and decides
// whether the cool-down reset is free.
void PvpCompetitionManager::OnDuelStarted(const GameSessionModel& gameSessionModel) {
  PvpCompetitionData* record = Record();
  if (!record) return;
  record->PlayedLevelsCount += 1;
  record->LastPlayedLevelIndex = gameSessionModel.localLevelId;
  record->PendingGameResult = true;
  record->PendingGameResultTime = Now();
  record->Notify();
}

void PvpCompetitionManager::SetLastOpponentDifficulty(OpponentDifficulty difficulty) {
  PvpCompetitionData* record = Record();
  if (!record) return;
  record->LastOpponentDifficulty = static_cast<int32_t>(difficulty);
  record->Notify();
}

LevelRewards PvpCompetitionManager::GetLevelRewards(int32_t stars, const GameSessionModel& gameSessionModel) {
  LevelRewards rewards;
  rewards.stars = stars;
  // The level's own price comes first; a missing or non-positive one falls back to the general
  // level price, or to 0 without that.
  int32_t capacity = gameSessionModel.LevelModel && gameSessionModel.LevelModel->prices
                         ? gameSessionModel.LevelModel->prices->PriceOfLevel()
                         : 0;
  if (capacity <= 0 && services_.levelPrice) capacity = services_.levelPrice();
  if (config_) rewards.coins = config_->GetRewardAmount(CurrencyTypes::Coin, stars, capacity, Random());
  if (liveOps())
    for (const auto& event : liveOps()->GetManagersOfType<IHasPvpSupport>(true))
      rewards.events.emplace_back(event->PvpEventType(), event->GetRewardAmount(stars));
  return rewards;
}

int32_t PvpCompetitionManager::GetRewardAmount(CurrencyTypes currency, int32_t stars) {
  return config_ ? config_->GetRewardAmount(currency, stars, Random()) : 0;
}

int32_t PvpCompetitionManager::GetRewardAmount(CurrencyTypes currency, int32_t stars, int32_t rewardCapacity) {
  return config_ ? config_->GetRewardAmount(currency, stars, rewardCapacity, Random()) : 0;
}

int32_t PvpCompetitionManager::BookVictoryCoins(int32_t coins, int32_t stars) {
  AccountantManager* ledger = Rewards().ledger.get();
  if (!ledger) {
    Platform::Log::Error(kPvpCompetitionManagerArea, "no coin ledger; a duel's " + std::to_string(coins) + " coins not booked");
    return 0;
  }
  std::string source = kVictorySource;
  // The source text has to contain the {0} mark, since replace throws when find returns npos. With
  // three stars the mark becomes "3".
  source.replace(source.find("{0}"), 3, std::to_string(stars));
  return ledger->ChangeAmountCoins(coins, source, false).GetDiff();
}

// --- points ---

void PvpCompetitionManager::AddPoints(int32_t points) {
  PvpCompetitionData* record = Record();
  if (!record) return;
  const ProfileHold hold(ProfileRecord());
  record->Points += points;
  record->PendingPoints += points;
  record->PointsStreak += points;
  // Only the exact target: further wins before the chest is collected compute no other.
  if (config_ && record->PointsStreak == config_->PointsStreakTarget && streakRewards_) streakRewards_->CalculateRewards();
  if (board_) {
    board_->AddPlayerPoints(points);
    board_->Refresh();
  }
  record->Notify();
  // Sent last, so that the place is read from the record after the board's refresh.
  SendAnalytics(TournamentAnalytics::GetPoints(points, record->leaderboardPlace, false, LiveOpsEventTypeName(EventType())));
}

void PvpCompetitionManager::ApplyPendingPoints() {
  PvpCompetitionData* record = Record();
  if (!record) return;
  record->PendingPoints = 0;
  record->Notify();
}

// --- the cool-down ---

int64_t PvpCompetitionManager::CoolDownLeftMs() const {
  const PvpCompetitionData* record = Record();
  if (!record || !config_) return 0;
  // Widened before the multiplication, so that the milliseconds are computed in 64 bits. A defeat
  // at 1,000,000 with a 600 s timer ends at 1,600,000; at 1,450,000 there are 150,000 ms left, and
  // past the end the result is 0.
  const int64_t end = record->DefeatTime + static_cast<int64_t>(config_->DefeatTimerInSeconds) * 1000;
  return std::max<int64_t>(end - Now(), 0);
}

bool PvpCompetitionManager::IsPvpOnTimer() const { return CoolDownLeftMs() > 0; }

void PvpCompetitionManager::ResetTimer() {
  PvpCompetitionData* record = Record();
  if (!record) return;
  record->DefeatTime = 0;
  record->Notify();
}

int32_t PvpCompetitionManager::ResetTimerPriceNow() const {
  const PvpCompetitionData* record = Record();
  if (!config_ || !record) return 0;
  // The limit is inclusive: with ResetTimerFreeTillLevel at 3, the reset is free up to three
  // played duels and costs ResetTimerPrice from the fourth.
  return config_->ResetTimerFreeTillLevel >= record->PlayedLevelsCount ? 0 : config_->ResetTimerPrice;
}

// True means that this call ended the cool-down. With none running it returns false and charges
// nothing; too few coins or no ledger opens the market and leaves the timer running.
bool PvpCompetitionManager::BuyOffCoolDown() {
  if (!IsPvpOnTimer()) return false;
  const int32_t price = ResetTimerPriceNow();
  if (price <= 0) {
    ResetTimer();
    return true;
  }
  AccountantManager* ledger = Rewards().ledger.get();
  if (!ledger || !ledger->CheckChangeCoins(-price)) {
    ForceShowMarket();
    return false;
  }
  // The charge and the cool-down's end reach the profile in one write.
  const ProfileHold hold(ProfileRecord());
  ledger->ChangeAmountCoins(-price, kResetTimerSource, true);
  ResetTimer();
  return true;
}

// --- the streak decision ---

bool PvpCompetitionManager::SaveStreak() {
  PvpCompetitionData* record = Record();
  if (!record || !record->PendingSaveStreakDecision) return false;
  const int32_t price = services_.levelPrice ? services_.levelPrice() : 0;
  AccountantManager* ledger = Rewards().ledger.get();
  // At a price of 0 the ledger is not consulted, so the streak can be kept without one. A positive
  // price gets past this check only with a ledger, which the charge below relies on.
  if (price > 0 && (!ledger || !ledger->CheckChangeCoins(-price))) {
    ForceShowMarket();
    return false;
  }
  const ProfileHold hold(ProfileRecord());
  if (price > 0) ledger->ChangeAmountCoins(-price, kSaveStreakSource, true);
  record->PendingSaveStreakDecision = false;
  record->Notify();
  return true;
}

void PvpCompetitionManager::DropStreak() {
  PvpCompetitionData* record = Record();
  if (!record) return;
  record->PointsStreak = 0;
  record->PendingSaveStreakDecision = false;
  record->Notify();
}

// --- rewards ---

void PvpCompetitionManager::ApplyPendingLeaderboardReward() {
  PvpCompetitionData* record = Record();
  if (!record) return;
  // Handed to the place rewards' granter as its callback. The empty list is what lets
  // ActivateEvent start the next run.
  record->pendingLeaderboardRewards.clear();
  record->Notify();
}

bool PvpCompetitionManager::ApplyPendingLeaderboardRewards(const IRewardDropContainer* container) {
  if (!HasPendingRewards()) return false;
  // Rewards that cannot be booked stay pending, to be paid once the ledger is there.
  if (!Rewards().ledger.get()) {
    Platform::Log::Error(kPvpCompetitionManagerArea, "no coin ledger: the run's place rewards stay pending");
    return false;
  }
  MakeGranters();
  // The rewards and the emptied list reach the profile in one write.
  const ProfileHold hold(ProfileRecord());
  placeRewards_->ApplyRewards(container);
  return true;
}

// Pays only when no duel dialog is configured; otherwise the rewards are left for the ending flow.
// Both InitParts and StopEvent call it, and an empty pending list makes a repeated call do
// nothing.
bool PvpCompetitionManager::PayPlaceRewardsWithoutDialog() {
  if (services_.mainDialog || !HasPendingRewards()) return false;
  Platform::Log::Info(kPvpCompetitionManagerArea, "the run's place rewards are paid without the duel dialog");
  return ApplyPendingLeaderboardRewards(nullptr);
}

bool PvpCompetitionManager::CollectStreakChest(const IRewardDropContainer* container) {
  PvpCompetitionData* record = Record();
  if (!record || record->PendingPointsStreakRewards.empty()) return false;
  if (!Rewards().ledger.get()) {
    Platform::Log::Error(kPvpCompetitionManagerArea, "no coin ledger: the streak chest stays to be collected");
    return false;
  }
  MakeGranters();
  const ProfileHold hold(ProfileRecord());
  // A pending chest may yield no rewards to pay. It is then cleared directly, and the call still
  // returns true.
  if (streakRewards_->GetRewards().empty())
    streakRewards_->ClearCollectedChest();
  else
    streakRewards_->ApplyRewards(container);
  return true;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpCompetitionManager)
