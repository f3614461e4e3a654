/*
 * Runs the dice tournament on the player's dice record, from the first cell to the exchange of
 * tickets left after the end. A level's tickets are counted by the game manager, previewed on the
 * win dialog, and join the balance in ApplyCollectedCurrency by way of the pending count. When a
 * run ends, StopEvent marks its result as unseen, NeedToShowEndingFlow keeps the ending due, and
 * ExchangeLeftTickets turns the remaining tickets into coins. HoldNotify and ReleaseNotify enclose
 * changes that belong together and must stay paired on every path.
 */
#include "events/dice/DicesManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "resources/ConfigAssetJson.h"
#include "round/hud/LevelEndDialogs.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(DicesTournamentConfig)
TB_CONFIG_ASSET_JSON(DicesLeaderboardConfig)

DicesManager::DicesManager(TournamentServices services, DicesTournamentConfigs configs, DicesBoardHooks board)
    : TournamentEventManager(std::move(services)), configs_(std::move(configs)), boardHooks_(std::move(board)) {}

void DicesTournamentConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesTournamentConfig>& c) {
  c.Range("pointsPerWin", &DicesTournamentConfig::pointsPerWin, 0, 100'000);
  c.Range("defaultBotStep", &DicesTournamentConfig::defaultBotStep, 0, 100'000);
  c.Range("lastPrizePlace", &DicesTournamentConfig::lastPrizePlace, 1, 31);
  c.Range("coinsPerLeftTicket", &DicesTournamentConfig::coinsPerLeftTicket, 0, 10'000);
  for (auto& r : participationRewards)
    if (r.Count < 0) {
      c.Report("participationRewards", "counts must not be negative");
      r.Count = 0;
    }
  for (auto& pack : _placeRewards)
    for (auto& r : pack.Rewards)
      if (r.Count < 0) {
        c.Report("_placeRewards", "counts must not be negative");
        r.Count = 0;
      }
}

void DicesManager::StopEvent() {
  // The result of the run that ends now is not seen yet: its dialog is due until the player has
  // closed it (the stopped run's calendar entry is gone, so the moment it ended is no reference).
  BaseTournamentDataItem* record = TournamentRecord();
  // The test needs the state from before the stop, so it comes ahead of the base call. A record
  // already stopped keeps its timestamp, and a result the player has closed does not become due
  // again.
  if (Model().isActive && record && record->wasStarted && !record->wasStopped)
    record->lastSeenDialogTimestamp = BaseEventDataItem::kNeverUnixMs;
  TournamentEventManager::StopEvent();
}

bool DicesManager::TryToGetRewards() {
  // A run whose time is up may still be marked active. It is stopped first, through this class's
  // StopEvent, so that its result dialog is due before the place reward is tried.
  if (Model().isActive && GetCurrentMetaGameEventTimer() < 1) StopEvent();
  return TryApplyPlaceReward();
}

bool DicesManager::NeedToShowEndingFlow() const {
  const BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !record->wasStarted || !record->wasStopped || !TournamentEventManager::NeedToShowEndingFlow()) return false;
  // One open matter is enough once the base agrees: an unseen result, tickets not yet exchanged,
  // or tickets still pending. A player who closed the result but holds 12 tickets is therefore
  // still shown the ending.
  return record->lastSeenDialogTimestamp == BaseEventDataItem::kNeverUnixMs || LeftTickets() > 0 ||
         record->pendingCollectedCurrency > 0;
}

// Books the points and pending tickets, then closes the run's result without paying a place
// reward. A record whose run was not started is left as it is.
void DicesManager::ForceStopEvent() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !record->wasStarted) return;
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  ApplyCollectedCurrencies();
  record->tournamentRewardApplied = true;
  // Nothing was paid: there is no result to show. Marked seen as of the run's end at the latest: a
  // stop made late (the game closed over the change of runs) must not count the next run's welcome
  // as seen too.
  const int64_t end = Model().Entry ? Model().Entry->EndTimestamp : 0;
  // With the end at 1000, a stop at 1500 stores 1000 and a stop at 900 stores 900. Without a
  // calendar entry end is 0, and the current time is used.
  record->lastSeenDialogTimestamp = end > 0 ? std::min(Now(), end) : Now();
  record->Notify();
  if (profile) profile->ReleaseNotify();
}

void DicesManager::ApplyCollectedCurrencies() {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record) return;
  ApplyGamePoints();
  if (const int32_t tickets = record->pendingCollectedCurrency; tickets > 0) {
    // Cleared first because ApplyCollectedCurrency adds its amount to the pending count again: 12
    // pending tickets would otherwise be booked as 24.
    record->pendingCollectedCurrency = 0;
    ApplyCollectedCurrency(tickets);
  }
}

// Tickets count as left over only after the run has stopped; while it runs the answer is 0
// whatever the balance. A negative balance also gives 0.
int32_t DicesManager::LeftTickets() const {
  const BaseTournamentDataItem* record = TournamentRecord();
  return record && record->wasStarted && record->wasStopped ? std::max(record->currentCollectedCurrency, 0) : 0;
}

int32_t DicesManager::CoinsForLeftTickets() const {
  // Multiplied in 64 bits, since 300,000 tickets at 10,000 coins make 3 billion, more than an
  // int32_t holds. The cap is applied before the value is narrowed. Without a configuration a
  // ticket is worth 1 coin.
  const int64_t coins = static_cast<int64_t>(LeftTickets()) * (config_ ? config_->coinsPerLeftTicket : 1);
  return static_cast<int32_t>(std::min<int64_t>(coins, kMaxStoredAmount));
}

// Returns whether tickets were taken, not whether coins were paid: at a rate of 0 coins the
// tickets go and the answer is still true. A second call finds no tickets and returns false, so
// nothing is paid twice.
bool DicesManager::ExchangeLeftTickets(const IRewardDropContainer* container) {
  const int32_t tickets = LeftTickets();
  if (tickets < 1) return false;
  // Worked out before the tickets are taken, because CoinsForLeftTickets reads the balance and
  // would give 0 afterwards.
  const int32_t coins = CoinsForLeftTickets();
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  ChangeCurrency(-tickets);
  if (coins > 0) {
    // Kept in a member, so the reward manager lives on after this call until another exchange
    // replaces it.
    exchange_ = std::make_unique<TournamentEventRewardManager>(
        *this, services_.rewards ? *services_.rewards : RewardServices::Default(), CurrencyEventType(), std::string());
    exchange_->SetRewards({RewardData{.RewardType = RewardTypes::coins, .Count = coins, .Key = {}}});
    exchange_->ApplyRewards(container, TypeName() + "TicketsExchange");
  }
  if (profile) profile->ReleaseNotify();
  return true;
}

void DicesLeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesLeaderboardConfig>& c) {
  // Params is declared in the base LeaderboardConfig, so its member pointer has the base's type.
  // The cast turns it into a pointer to a member of the class being checked.
  c.That(
      "Params", static_cast<LeaderboardParams DicesLeaderboardConfig::*>(&LeaderboardConfig::Params),
      [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

// A new run puts the player back on cell 1 with no throws made. The base sets up the event first;
// without a dice record there is nothing more to reset.
void DicesManager::InitEvent(const std::string& eventId) {
  TournamentEventManager::InitEvent(eventId);
  const auto profile = ProfileRecord();
  DicesUserData* record = profile ? profile->DicesUserData.get() : nullptr;
  if (!record) return;
  record->currentCellIndex = 1;
  record->throwAmount = 0;
  record->Notify();
}

void DicesManager::OnLevelStart() {
  BaseTournamentDataItem* record = TournamentRecord();
  // The flag is raised only when a level really counts, so one started before the player joined
  // the run does not use it up. Once raised, it keeps later level starts from adding to the
  // session count.
  if (!record || newSessionIsCounted_ || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped) return;
  newSessionIsCounted_ = true;
  record->tournamentSessionCount += 1;
  record->Notify();
}

// The pointer is borrowed from the profile and is null without a profile or dice data, which is
// why the callers test it.
BaseTournamentDataItem* DicesManager::TournamentRecord() const {
  const auto profile = ProfileRecord();
  return profile ? profile->DicesUserData.get() : nullptr;
}

// The configurations are fetched before the base sets up its parts. A missing provider leaves its
// pointer null, and config_ is tested where it is read; the view alone gets a default object here.
void DicesManager::InitParts() {
  const DicesTournamentConfigs& configs = configs_;
  config_ = configs.tournament ? configs.tournament() : nullptr;
  board_ = configs.leaderboard ? configs.leaderboard() : nullptr;
  view_ = configs.view ? configs.view() : nullptr;
  timer_ = configs.timer ? configs.timer() : nullptr;
  if (!view_) view_ = std::make_shared<DicesViewConfig>();
  TournamentEventManager::InitParts();
  DicesTemplates::RegisterPvpValueItem(PvpValueItem());
}

std::string DicesManager::PvpValueItem() const { return TournamentPvpValueItem(DicesTemplates::kPvpValueItem); }

bool DicesManager::CheckLeagueUpgradeConditions() const {
  const BaseTournamentDataItem* record = TournamentRecord();
  const int32_t lastPrize = config_ ? config_->lastPrizePlace : 25;
  // Place 0 fails the lower bound, so a player without a place does not qualify, nor does one who
  // has a prize place but no points. Without a configuration the last prize place is 25.
  return record && record->leaderboardPlace >= 1 && record->leaderboardPlace <= lastPrize && record->currentCollectedPoints > 0;
}

std::unique_ptr<IEventBrowserConditions> DicesManager::MakeBrowserConditions() {
  const int32_t price = boardHooks_.throwPrice ? boardHooks_.throwPrice() : 0;
  // Without a throw price of at least 1 there are no browser conditions, and the caller gets null.
  if (price < 1) return nullptr;
  LiveOpsManager* module = liveOps();
  EventBrowser* browser = module ? module->Browser() : nullptr;
  auto threshold = browser ? browser->ThresholdOf(LiveOpsEventType::Dices) : std::nullopt;
  // Points and tickets are read from the record at each call, while threshold and price are fixed
  // here. The functions hold this, so the conditions must not outlive the manager.
  return std::make_unique<SpinTournamentBrowseConditions>(
      [this] {
        const BaseTournamentDataItem* record = TournamentRecord();
        return record ? record->currentCollectedPoints : 0;
      },
      [this] {
        const BaseTournamentDataItem* record = TournamentRecord();
        return record ? record->currentCollectedCurrency : 0;
      },
      threshold, price);
}

std::string DicesManager::RewardDialogName() const {
  const std::string name = view_ ? view_->ResourceConfig.TournamentLeaderboardRewardDialog : std::string();
  return name.empty() ? std::string(kRewardDialog) : name;
}

int32_t DicesManager::PointsForWin() const { return config_ ? config_->pointsPerWin : 0; }

// Only a win during a started and still running run earns points. They are added as the game's
// points and booked at once by ApplyGamePoints, with no wait for a later step.
void DicesManager::OnEndGame(GameSessionModel& session) {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !session.IsVictory() || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped) return;
  const int32_t points = PointsForWin();
  if (points < 1) return;
  record->AddPointsFromGame(points);
  ApplyGamePoints();
}

void DicesManager::ChangeCurrency(int32_t value) {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || value == 0) return;
  // A gain goes through AddCurrency, while a spend lowers the balance directly and has to notify
  // by itself. The spend has no lower limit here; ExchangeLeftTickets passes exactly the balance
  // it has read.
  if (value > 0) {
    record->AddCurrency(value);
  } else {
    record->currentCollectedCurrency += value;
    record->Notify();
  }
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", value}};
  // The place is sent only when the player has one. The amount keeps its sign, so a spend is
  // reported as a negative number.
  if (const int32_t place = PlayerPlace(); place > 0) numbers.emplace_back("place", place);
  Send("getTournamentCurrency", {{"type", TypeName()}}, numbers);
}

void DicesManager::ApplyCollectedCurrency(int32_t amount) {
  BaseTournamentDataItem* record = TournamentRecord();
  if (!record || amount < 1) return;
  // The level's tickets pass the pending count into the balance in one write.
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  record->pendingCollectedCurrency += amount;
  // Includes tickets that were pending before: 3 waiting and 5 new give 8, the amount that the
  // action and the report below also carry. It is read before ApplyPendingCurrency moves the count
  // on.
  const int32_t tickets = record->pendingCollectedCurrency;
  record->ApplyPendingCurrency();
  if (profile) profile->ReleaseNotify();
  const RewardServices& rewards = services_.rewards ? *services_.rewards : RewardServices::Default();
  if (ActionManager* queue = rewards.actionQueue ? rewards.actionQueue() : nullptr)
    queue->AddAction(
        std::make_shared<GameEventAction>(CurrencyEventType(), GameEventActionPayload{.filter = {}, .amount = tickets}));
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", tickets}};
  if (const int32_t place = PlayerPlace(); place > 0) numbers.emplace_back("place", place);
  Send("getTournamentCurrency", {{"type", TypeName()}}, numbers);
}

// No notices are planned for a player who does not meet the event's requirements. The end notice
// comes kEndPushBeforeMs ahead of the end, while there is still time to play.
std::vector<Corvanta::Notifications::PushNotificationData> DicesManager::GetPushesForTimeInterval(int64_t start, int64_t end) {
  if (!IsRequirementsPassed()) return {};
  return {{"DicesStart", start}, {"DicesEnd", end - kEndPushBeforeMs}};
}

void DicesManager::AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) {
  const BaseTournamentDataItem* record = TournamentRecord();
  if (!record || !gameManager_ || !IsCurrentMetaGameEventActive() || record->wasStopped) return;
  const int32_t tickets = gameManager_->CollectedItems();
  if (tickets == 0) return;
  EventBadgeInDialogData badge;
  badge.templateName = kLevelEndCounter;
  // The dialog is made before the round's results are booked: the balance is still the old one.
  badge.prevMultiplier = record->currentCollectedCurrency;
  // Despite their names the two multiplier fields carry ticket balances here: 40 tickets and 22
  // won make the badge count from 40 to 62.
  badge.newMultiplier = record->currentCollectedCurrency + tickets;
  // Below the counters: the star wheel and the races take the columns beside the title.
  badge.badgeContainerType = BadgeContainerType::BottomRight;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

std::shared_ptr<LiveOpsGameManager> DicesManager::CreateGameManager() {
  // Kept as well as returned, because AddBadgeToWinDialog reads the level's tickets from this same
  // object. Without the hook it is null and no badge is added.
  gameManager_ = boardHooks_.gameManager ? boardHooks_.gameManager() : nullptr;
  return gameManager_;
}

namespace {
const LiveOpsEventRegistration kDices("Dices", [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
  TournamentServices s = context.Services<TournamentServices>();
  // A profile supplied with the services takes precedence; the context's profile fills in only
  // when there is none.
  if (!s.profile) s.profile = context.profile;
  return std::make_shared<DicesManager>(std::move(s), context.Services<DicesTournamentConfigs>(),
                                        context.Services<DicesBoardHooks>());
});
}  // namespace

// Brings the player's own score and place up to date after a throw, under one hold so that the
// steps are announced together.
void DicesManager::RefreshOnlyPlayer() {
  const auto profile = ProfileRecord();
  DicesUserData* record = profile ? profile->DicesUserData.get() : nullptr;
  if (!record) return;
  profile->HoldNotify();
  // Points still pending from a started level are discarded here, not booked, and the level's mark
  // is cleared with them.
  if (profile->Tournament && profile->Tournament->lastStartedLevel > 0) {
    profile->Tournament->lastStartedLevel = 0;
    record->pendingCollectedPoints = 0;
  }
  if (ILeaderboardManager* board = TimeManagerOfBoard()) board->Refresh();
  // The throw's points move the player among the competitors at once, not at their next tick.
  if (TickManager()) TickManager()->Refresh(record->currentCollectedPoints, true);
  // Read after both refreshes, since an earlier reading would store the place from before the
  // throw's points.
  record->leaderboardPlace = PlayerPlace();
  record->Notify();
  profile->ReleaseNotify();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesManager)
