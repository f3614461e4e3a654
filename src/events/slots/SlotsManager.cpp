/*
 * Runs the slot tournament outside the levels: it loads the configurations, picks the item
 * behaviour from the skin, keeps the currency balance, and builds the part that joins a level. The
 * state lives in the profile's SlotsUserData record, which the methods look up at each use and may
 * find missing. Changes to it are followed by Notify, and longer updates are bracketed by
 * HoldNotify and ReleaseNotify on the profile. Currency won in a level waits as pending until
 * ApplyCollectedCurrency moves it to the balance; SpendForSpin takes the price of a spin from
 * there. A registration at the end lets the live-ops module create the manager by the name
 * "Slots".
 */
#include "events/slots/SlotsManager.h"

#include <algorithm>
#include <chrono>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/slots/SlotsBadge.h"
#include "events/slots/SlotsGameManager.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

SlotsManager::SlotsManager(TournamentServices services, SlotsConfigs configs, SlotsHooks hooks)
    : TournamentEventManager(std::move(services)), configs_(std::move(configs)), hooks_(std::move(hooks)) {
  // The tournament's competitors, tables and reels draw from a source of their own: the deals of
  // the levels follow the game's source, whose sequence a slot run must not move.
  if (!services_.random) {
    // The manager owns this generator, while services_.random only borrows it, as does each level
    // part through Random(). A source passed in by the caller is used as it is.
    ownRandom_ = std::make_unique<Platform::RandomGenerator>(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    services_.random = ownRandom_.get();
  }
}

Platform::RandomGenerator* SlotsManager::Random() const { return services_.random; }

// The profile owns the record, so the pointer is for immediate use and not to be stored. It is
// null without a profile or before InitParts has made the record.
SlotsUserData* SlotsManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->SlotsUserData.get() : nullptr;
}

BaseTournamentDataItem* SlotsManager::TournamentRecord() const { return Record(); }

void SlotsManager::InitParts() {
  config_ = configs_.tournament ? configs_.tournament() : nullptr;
  board_ = configs_.leaderboard ? configs_.leaderboard() : nullptr;
  view_ = configs_.view ? configs_.view() : nullptr;
  timer_ = configs_.timer ? configs_.timer() : nullptr;
  // These three fall back to default objects, so a missing asset leaves the event with built-in
  // values such as a spin price of 10. The leaderboard configuration has no such fallback and may
  // stay null.
  if (!config_) config_ = std::make_shared<SlotsConfig>();
  if (!view_) view_ = std::make_shared<SlotsViewConfig>();
  if (!timer_) timer_ = std::make_shared<SlotsGameplayTimerConfig>();
  // Made before the base class sets up its parts, so that TournamentRecord() already has a record
  // to return.
  if (const auto profile = ProfileRecord(); profile && !profile->SlotsUserData)
    profile->SlotsUserData = std::make_shared<SlotsUserData>();
  TournamentEventManager::InitParts();
  SetGameplayBySkin();
  SlotsTemplates::RegisterPvpValueItem(PvpValueItem());
}

std::string SlotsManager::PvpValueItem() const { return TournamentPvpValueItem(SlotsTemplates::kPvpValueItem); }

namespace {
// FNV-1a: the same on every device and standard library.
uint32_t StableHash(const std::string& text) {
  uint32_t h = 2166136261u;
  // The unsigned char matters: where plain char is signed, a byte above 127 would be sign-extended
  // and change the hash. The multiplication wraps modulo 2^32, which is well defined for uint32_t.
  for (const unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}
}  // namespace

TournamentItemsGameplayType SlotsManager::GameplayBySkin(std::string skin) const {
  if (skin.empty()) {
    // The run's own draw, the same at every start of the application during the run (its items
    // keep their behaviour), and no draw from the game's random source, whose sequence the deals
    // follow.
    const int32_t drawn = hooks_.drawSkin ? hooks_.drawSkin() : static_cast<int32_t>(StableHash(Model().currentEventId) % 2);
    skin = drawn == 1 ? "summer" : "spring";
  }
  if (skin == "summer") return TournamentItemsGameplayType::TimerBased;
  if (skin == "spring") return TournamentItemsGameplayType::TurnBased;
  // A named skin other than these two gives items without counters.
  return TournamentItemsGameplayType::Regular;
}

// The result is cached, and CreateGameManager copies it into the level part. A changed skin or
// event id therefore takes effect only after another call, and not in a level part that already
// exists.
void SlotsManager::SetGameplayBySkin() { gameplayType_ = GameplayBySkin(Model().skinId); }

void SlotsManager::InitEvent(const std::string& eventId) {
  TournamentEventManager::InitEvent(eventId);
  SlotsUserData* record = Record();
  if (!record) return;
  record->spinAmount = 0;
  // Chosen again after the base call, as the skin and the event id of the new run may differ from
  // those seen in InitParts.
  SetGameplayBySkin();
  record->Notify();
}

// Marks both rewards as applied for a player without points, so that the run's end leaves nothing
// to claim. One point is enough to keep the rewards open.
void SlotsManager::TrySkipParticipationReward() {
  SlotsUserData* record = Record();
  if (!record || record->currentCollectedPoints > 0) return;
  record->participationRewardApplied = true;
  record->tournamentRewardApplied = true;
  record->pendingParticipationReward = false;
  record->Notify();
}

void SlotsManager::StopEvent() {
  SlotsUserData* record = Record();
  // Has to come before the base call, because the test asks for a run that is still active and not
  // yet stopped.
  if (record && Model().isActive && record->wasStarted && !record->wasStopped) TrySkipParticipationReward();
  TournamentEventManager::StopEvent();
}

void SlotsManager::ForceStopEvent() {
  SlotsUserData* record = Record();
  if (!record || !record->wasStarted) return;
  const auto profile = ProfileRecord();
  // Held only after the early return above, so each hold meets its release at the end.
  if (profile) profile->HoldNotify();
  ApplyCollectedCurrencies();
  record->tournamentRewardApplied = true;
  record->Notify();
  if (profile) profile->ReleaseNotify();
}

bool SlotsManager::NeedToShowDialog() const {
  const SlotsUserData* record = Record();
  return record && IsCurrentMetaGameEventActive() && record->wasStarted && !record->wasStopped && !record->introShowed;
}

void SlotsManager::MarkIntroShowed() {
  SlotsUserData* record = Record();
  if (!record || record->introShowed) return;
  record->introShowed = true;
  record->Notify();
}

bool SlotsManager::NeedToShowProgressFlow() const {
  const SlotsUserData* record = Record();
  // The intro goes first: while NeedToShowDialog() is true, the progress flow waits.
  if (!record || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped || NeedToShowDialog()) return false;
  const IEventBrowserConditions* browse = BrowserConditions();
  return browse && browse->NeedToAutoShow();
}

bool SlotsManager::NeedToShowEndingFlow() const {
  const SlotsUserData* record = Record();
  return record && record->wasStopped && record->HasPendingRewards() && BaseCalendarEventManager::NeedToShowEndingFlow();
}

std::string SlotsManager::RewardDialogName() const {
  const std::string name = view_ ? view_->ResourceConfig.TournamentLeaderboardRewardDialog : std::string();
  return name.empty() ? std::string(kRewardDialog) : name;
}

// With 25 as the last prize place, place 25 with 10 points qualifies, while place 26, or place 3
// with 0 points, does not. Place 0 fails the lower bound. The 25 also stands in when there is no
// reward manager.
bool SlotsManager::CheckLeagueUpgradeConditions() const {
  const SlotsUserData* record = Record();
  const int32_t lastPrize = RewardManager() ? RewardManager()->LastPrizePlace() : 25;
  return record && record->leaderboardPlace >= 1 && record->leaderboardPlace <= lastPrize && record->currentCollectedPoints > 0;
}

std::unique_ptr<IEventBrowserConditions> SlotsManager::MakeBrowserConditions() {
  LiveOpsManager* module = liveOps();
  EventBrowser* browser = module ? module->Browser() : nullptr;
  auto threshold = browser ? browser->ThresholdOf(LiveOpsEventType::Slots) : std::nullopt;
  // Points and currency are read through callbacks at each question, while the threshold and the
  // spin price are fixed here. The callbacks capture this manager, so the conditions must not
  // outlive it.
  return std::make_unique<SpinTournamentBrowseConditions>(
      [this] {
        const SlotsUserData* record = Record();
        return record ? record->currentCollectedPoints : 0;
      },
      [this] { return CurrentCurrency(); }, threshold, config_ ? config_->SPIN_PRICE : 10);
}

void SlotsManager::OnLevelStart() {
  SlotsUserData* record = Record();
  if (!record || !IsCurrentMetaGameEventActive() || !record->wasStarted || record->wasStopped) return;
  // The flag belongs to the manager and not to the record, so the session is counted at its first
  // level and later levels leave the count alone. The tick manager below hears of each level.
  if (!newSessionIsCounted_) {
    newSessionIsCounted_ = true;
    record->tournamentSessionCount += 1;
    record->Notify();
  }
  if (TickManager()) TickManager()->OnLevelStart();
}

void SlotsManager::RefreshOnlyPlayer() {
  SlotsUserData* record = Record();
  if (!record) return;
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  // A level still noted as started gives up its pending points and its multiplier. Clearing the
  // note keeps a second refresh from doing this again.
  if (profile && profile->Tournament && profile->Tournament->lastStartedLevel > 0) {
    profile->Tournament->lastStartedLevel = 0;
    record->pendingCollectedPoints = 0;
    record->currentMultiplier = 1;
  }
  if (TickManager()) TickManager()->Refresh(record->currentCollectedPoints, true);
  // Read after the refresh above, so that the place reflects the player's current points.
  record->leaderboardPlace = PlayerPlace();
  record->Notify();
  if (profile) profile->ReleaseNotify();
}

int32_t SlotsManager::CurrentCurrency() const {
  const SlotsUserData* record = Record();
  return record ? record->currentCollectedCurrency : 0;
}

void SlotsManager::ChangeCurrency(int32_t value) {
  SlotsUserData* record = Record();
  if (!record) return;
  if (value > 0) {
    record->AddCurrency(value);
  } else if (value < 0) {
    // The balance stops at 0: 30 with a change of -50 becomes 0, yet the event and the statistics
    // below still carry -50. A change of 0 raises the event but sends no statistics.
    record->currentCollectedCurrency = std::max(0, record->currentCollectedCurrency + value);
    record->Notify();
  }
  CurrencyChangeEvent.Invoke(value);
  if (value == 0) return;
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", value}, {"coins", 0}, {"stage", 0}};
  if (const int32_t place = PlayerPlace(); place > 0) numbers.emplace_back("place", place);
  Send("getTournamentCurrency", {{"type", TypeName()}, {"triedToLeaveGame", "false"}}, numbers);
}

bool SlotsManager::SpendForSpin(int32_t price) {
  SlotsUserData* record = Record();
  // Unlike ChangeCurrency, a short balance is refused and not cut to 0: with a price of 10, a
  // balance of 30 becomes 20, and one of 9 stays 9 and returns false.
  if (!record || price < 1 || record->currentCollectedCurrency < price) return false;
  // Spending is not a gain of the run: the run's total stays, and the change event is not raised
  // (the machine counts its own currency view down).
  record->currentCollectedCurrency -= price;
  record->Notify();
  return true;
}

void SlotsManager::ApplyCollectedCurrency(int32_t amount) {
  SlotsUserData* record = Record();
  if (!record || amount < 0) return;
  const auto profile = ProfileRecord();
  if (profile) profile->HoldNotify();
  record->pendingCollectedCurrency += amount;
  // Taken before ApplyPendingCurrency, so the total is still known for the messages below. With 15
  // already pending and an amount of 25, the action, the statistics and the event all carry 40.
  const int32_t collected = record->pendingCollectedCurrency;
  if (collected >= 1) record->ApplyPendingCurrency();
  if (profile) profile->ReleaseNotify();
  if (collected < 1) return;
  if (ActionManager* queue = hooks_.actions ? hooks_.actions() : nullptr)
    queue->AddAction(
        std::make_shared<GameEventAction>(CurrencyEventType(), GameEventActionPayload{.filter = {}, .amount = collected}));
  std::vector<std::pair<std::string, int64_t>> numbers{{"amount", collected}};
  if (const int32_t place = PlayerPlace(); place > 0) numbers.emplace_back("place", place);
  Send("getTournamentCurrency", {{"type", TypeName()}}, numbers);
  CurrencyChangeEvent.Invoke(collected);
}

void SlotsManager::ApplyCollectedCurrencies() {
  SlotsUserData* record = Record();
  if (!record) return;
  ApplyGamePoints();
  if (const int32_t pending = record->pendingCollectedCurrency; pending > 0) {
    // Cleared first because ApplyCollectedCurrency adds its argument to the pending sum: 40 left
    // standing here would be paid out as 80.
    record->pendingCollectedCurrency = 0;
    ApplyCollectedCurrency(pending);
  }
}

std::shared_ptr<LiveOpsGameManager> SlotsManager::CreateGameManager() {
  SlotsRoundWorld world;
  world.config = config_;
  world.timer = timer_;
  world.type = gameplayType_;
  world.view = view_;
  world.random = Random();
  // Both callbacks capture this manager, so it has to outlive the level part that calls them. The
  // record is looked up anew at each call.
  world.record = [this] { return Record(); };
  world.available = [this] { return IsGameManagerAvailable(); };
  FillCounterTips(world.tips);
  gameManager_ = std::make_shared<SlotsGameManager>(std::move(world));
  return gameManager_;
}

bool SlotsManager::IsGameManagerAvailable() const {
  const SlotsUserData* record = Record();
  return record && IsCurrentMetaGameEventActive() && record->wasStarted && !record->wasStopped;
}

// Asks for the teaching level only when the items have counters, such a level is configured, and
// the player has not learned the counter lesson yet.
bool SlotsManager::NeedToReplaceLevel() const {
  return (gameplayType_ == TournamentItemsGameplayType::TurnBased || gameplayType_ == TournamentItemsGameplayType::TimerBased) &&
         FtueLevelNumber() > 0 && !IsLearned(Knowledge::SLOTS_TIMER_INTRODUCE);
}

std::vector<Corvanta::Notifications::PushNotificationData> SlotsManager::GetPushesForTimeInterval(int64_t start, int64_t end) {
  if (!IsRequirementsPassed()) return {};
  return {{"SlotsStart", start}, {"SlotsEnd", end - kEndPushBeforeMs}};
}

namespace {
const LiveOpsEventRegistration kSlotsManagerSlots("Slots",
                                                  [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                                    TournamentServices s = context.Services<TournamentServices>();
                                                    // The context's profile fills in only when the
                                                    // services bring none of their own.
                                                    if (!s.profile) s.profile = context.profile;
                                                    return std::make_shared<SlotsManager>(std::move(s),
                                                                                          context.Services<SlotsConfigs>(),
                                                                                          context.Services<SlotsHooks>());
                                                  });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsManager)
