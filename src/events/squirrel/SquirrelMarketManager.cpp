/*
 * Turns won levels into points, points into filled boxes and full boxes into rewards for a
 * calendar event. The progress lives in the player's profile record, so methods fetch it through
 * Record() when they run and do nothing much when it is absent. InitParts reads the configuration,
 * InitEvent clears the record for a new run, and OnEndGame puts a won round's points into the
 * pending progress. From there the dialog calls ApplyProgressScore for a box still short of its
 * cost, or CollectProgressReward for a full one. The record's box number, counted from one,
 * selects the rewards and the fruit, and a number past the configured boxes means the endless box.
 */
#include "events/squirrel/SquirrelMarketManager.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/squirrel/SquirrelMarketViews.h"
#include "events/squirrel/SquirrelStreakGame.h"
#include "events/squirrel/SquirrelTurnGame.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Random.h"
#include "round/hud/LevelEndDialogs.h"

namespace Tillbrook::Game {

SquirrelProgressRewardManager::SquirrelProgressRewardManager(RewardServices services,
                                                             std::function<const SquirrelMarketConfig*()> config,
                                                             std::function<SquirrelMarketData*()> record)
    : BaseRewardManager(std::move(services)), _config(std::move(config)), _squirrelMarketData(std::move(record)) {}

// Both sources are asked at every call, so the answer follows the record: as soon as the box
// number moves on, this returns another pack. A missing source, configuration or record gives
// null, and GetRewards turns that into an empty list.
const RewardPack* SquirrelProgressRewardManager::GetCurrentRewardPack() const {
  const SquirrelMarketConfig* config = _config ? _config() : nullptr;
  const SquirrelMarketData* record = _squirrelMarketData ? _squirrelMarketData() : nullptr;
  return config && record ? config->GetCurrentBox(record->CurrentBox) : nullptr;
}

std::vector<RewardData> SquirrelProgressRewardManager::GetRewards() {
  const RewardPack* box = GetCurrentRewardPack();
  return box ? box->Rewards : std::vector<RewardData>{};
}

SquirrelMarketManager::SquirrelMarketManager(SquirrelMarketServices services,
                                             std::function<std::shared_ptr<UserProfileData>()> profile,
                                             std::function<ActionManager*()> actions)
    : services_(std::move(services)), profile_(std::move(profile)), actions_(std::move(actions)) {}

BaseEventDataItem* SquirrelMarketManager::EventRecord() const { return Record(); }

// The pointer is borrowed from the profile, which owns the record. Fetch it again for each use
// instead of storing it: it is null without a profile, and also until InitParts has created the
// record.
SquirrelMarketData* SquirrelMarketManager::Record() const {
  const auto profile = ProfileRecord();
  return profile ? profile->SquirrelMarketData.get() : nullptr;
}

// Before InitParts has run, or when the service gives no configuration, callers get one shared
// default object. The reference is therefore valid in either case and needs no null check.
const SquirrelMarketConfig& SquirrelMarketManager::Config() const {
  static const SquirrelMarketConfig kDefaults;
  return config_ ? *config_ : kDefaults;
}

const SquirrelMarketViewConfig& SquirrelMarketManager::ViewConfig() const {
  static const SquirrelMarketViewConfig kDefaults;
  return viewConfig_ ? *viewConfig_ : kDefaults;
}

// The suffix has to agree with the two template names that the badge container registers, since
// the badge is looked up by the name built here.
std::string SquirrelMarketManager::GetBadgeTemplateName() const {
  return BaseCalendarEventManager::GetBadgeTemplateName() + (IsTurnBased() ? "TurnBased" : "");
}

bool SquirrelMarketManager::IsTurnBased() const { return Model().skinId == TURN_BASED_SKIN; }

// Configurations are read before anything that uses them. The record is created only when the
// profile has none, so progress from an earlier start is kept. shared_from_this() needs a manager
// already owned by a shared_ptr, so this cannot be called from the constructor.
void SquirrelMarketManager::InitParts() {
  if (services_.config) config_ = services_.config();
  if (services_.viewConfig) viewConfig_ = services_.viewConfig();
  const auto profile = ProfileRecord();
  if (profile && !profile->SquirrelMarketData) {
    profile->SquirrelMarketData = std::make_shared<SquirrelMarketData>();
    profile->SquirrelMarketData->Notify();
  }
  MakeRewardManager();
  if (services_.addLevelExceptions) services_.addLevelExceptions(shared_from_this());
}

void SquirrelMarketManager::MakeRewardManager() {
  // The reward manager is owned by this object, so a strong pointer in its callbacks would form a
  // cycle and neither would be freed. The weak one is locked at each call and gives null once the
  // manager is gone.
  std::weak_ptr<SquirrelMarketManager> weak = weak_from_this();
  _progressRewardManager = std::make_unique<SquirrelProgressRewardManager>(
      services_.rewards ? *services_.rewards : RewardServices::Default(),
      [weak]() -> const SquirrelMarketConfig* {
        const auto m = weak.lock();
        return m ? &m->Config() : nullptr;
      },
      [weak]() -> SquirrelMarketData* {
        const auto m = weak.lock();
        return m ? m->Record() : nullptr;
      });
}

void SquirrelMarketManager::InitEvent(const std::string& eventId) {
  const auto profile = ProfileRecord();
  // The run's start, the record's reset and the dropped introductions are one write.
  if (profile) profile->HoldNotify();
  BaseCalendarEventManager::InitEvent(eventId);
  if (SquirrelMarketData* r = Record()) {
    // Boxes are numbered from one, while fruit indexes start at zero; CurrentFruitIndex makes the
    // step between them.
    r->CurrentBox = 1;
    r->CurrentBoxProgress = 0;
    r->PendingBoxProgress = 0;
    r->currentCollectedPoints = 0;
    r->lastGamePoints = 0;
    r->CurrentMixedItem = 0;
    r->AmountPlayedGamesOnLastStage = 0;
    r->AmountPlayedGames = 0;
    r->LevelsAmountInTheTop = 0;
    r->VictoryPerBox = 0;
    r->totalCollectedCurrency = 0;
    r->wasStarted = true;
    r->wasStopped = false;
    r->IsCompleted = false;
    r->Notify();
  }
  MakeRewardManager();
  if (LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr) {
    // Every run introduces the badge, the market, the endless box and the final score again; the
    // in-level introductions happen once per player.
    for (Knowledge k : {Knowledge::SQUIRREL_MARKET_BADGE, Knowledge::SQUIRREL_MARKET_FEATURE_INTRODUCING,
                        Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING, Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING})
      learning->Drop(k);
    profile->Notify();
  }
  // The turn game's introduction level is dealt as a win.
  if (profile && IsTurnBased() && !CaterpillarFtueSeen()) profile->SetForcedBalancerForNextGame(GameBalancers::VictoryWith0Cards);
  // Pairs with the HoldNotify at the top. Nothing in between returns early; a new early return
  // there would have to release the hold as well.
  if (profile) profile->ReleaseNotify();
}

bool SquirrelMarketManager::NeedToReplaceLevel() const {
  const SquirrelMarketData* r = Record();
  return r && r->gameManagerAvailable && IsCurrentMetaGameEventActive() && IsTurnBased() && !CaterpillarFtueSeen();
}

// With current and pending points both at zero, a box with a positive cost no longer counts as
// full, so HasPendingRewards stops asking for the ending flow.
void SquirrelMarketManager::ForceStopEvent() {
  SquirrelMarketData* r = Record();
  if (!r) return;
  r->CurrentBoxProgress = 0;
  r->PendingBoxProgress = 0;
  r->Notify();
}

void SquirrelMarketManager::LogEventStop() {
  Send("tournamentResults", {{"type", "SquirrelMarket"}}, {{"place", 0}, {"currency", 0}});
}

bool SquirrelMarketManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = ProfileRecord();
  const LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  return learning && learning->Has(knowledge);
}

// A knowledge already held returns early, so repeated calls cause no further notification.
// ForgetKnowledge is the mirror image and notifies only if there was something to drop.
void SquirrelMarketManager::LearnKnowledge(Knowledge knowledge) {
  const auto profile = ProfileRecord();
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning || learning->Has(knowledge)) return;
  learning->KnowledgeWasGot(knowledge);
  profile->Notify();
}

void SquirrelMarketManager::ForgetKnowledge(Knowledge knowledge) {
  const auto profile = ProfileRecord();
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning || !learning->Has(knowledge)) return;
  learning->Drop(knowledge);
  profile->Notify();
}

bool SquirrelMarketManager::NeedToShowDialog() const {
  return IsCurrentMetaGameEventActive() && !HasKnowledge(Knowledge::SQUIRREL_MARKET_BADGE);
}

bool SquirrelMarketManager::NeedToShowProgressFlow() const {
  return BaseCalendarEventManager::NeedToShowProgressFlow() && HasPendingRewards();
}

bool SquirrelMarketManager::NeedToShowEndingFlow() const {
  return BaseCalendarEventManager::NeedToShowEndingFlow() && HasPendingRewards();
}

std::vector<Knowledge> SquirrelMarketManager::AllFtueKnowledge() const {
  return {Knowledge::SQUIRREL_MARKET_BADGE,
          Knowledge::SQUIRREL_MARKET_FEATURE_INTRODUCING,
          Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING,
          Knowledge::SQUIRREL_MARKET_STREAK_METER,
          Knowledge::SQUIRREL_MARKET_PROGRESS_BAR,
          Knowledge::SQUIRREL_MARKET_CATERPILLAR_INTRODUCING};
}

// The comparison is strict: with a threshold of 3 the phase begins at 4 levels in the top, not at
// 3.
bool SquirrelMarketManager::IsProPhaseActive() const {
  const SquirrelMarketData* r = Record();
  return r && r->LevelsAmountInTheTop > Config().ExtraGoalsStartsFromLevelsInTheTop;
}

bool SquirrelMarketManager::HasPendingRewards() const {
  const SquirrelMarketData* r = Record();
  const RewardPack* box = r ? Config().GetCurrentBox(r->CurrentBox) : nullptr;
  // The endless box past the configured ones only gathers the run's score: it is never full, or
  // the map would open the market at every visit once its points passed a box's cost.
  if (!box || r->CurrentBox > Config().BoxesCount()) return false;
  // Pending points count before the dialog has moved them. With a cost of 50, 30 in the box and 20
  // pending are already enough.
  return r->CurrentBoxProgress + r->PendingBoxProgress >= box->Coast;
}

// Everything reported later is copied first, because completing the box changes the record these
// values come from. The container is passed on to the reward manager, and `paid` is filled before
// the box number can move.
bool SquirrelMarketManager::CollectProgressReward(const IRewardDropContainer* container, std::vector<RewardData>* paid) {
  SquirrelMarketData* r = Record();
  const RewardPack* box = r ? Config().GetCurrentBox(r->CurrentBox) : nullptr;
  if (!box || !HasPendingRewards() || !_progressRewardManager) return false;
  const int32_t pendingBefore = r->PendingBoxProgress;
  const int32_t wins = r->VictoryPerBox;
  const int32_t boxId = box->Id;
  const int32_t cost = box->Coast;
  const bool last = r->CurrentBox == Config().BoxesCount();
  const auto profile = ProfileRecord();
  // The box's rewards and its completion are one write: a box is never paid twice, nor completed
  // unpaid, whenever the game stops.
  if (profile) profile->HoldNotify();
  if (paid) *paid = _progressRewardManager->GetRewards();
  // The reward manager finds the pack through the record's current box, so the rewards must be
  // applied before CompleteBox. In the reverse order it would look up the pack of the box that
  // follows.
  _progressRewardManager->ApplyRewards(container, std::string("SquirrelShop"));
  r->CompleteBox(cost);
  if (last) SaveLastBoxCollected();
  if (profile) profile->ReleaseNotify();
  // Reports only the points this box consumed. If 35 were pending before and 15 remain, 20 are
  // sent, and the 15 are left to be reported with a later box or by ApplyProgressScore.
  Send("tournamentGetPoints", {{"type", "SquirrelMarket"}}, {{"points", pendingBefore - r->PendingBoxProgress}});
  Send("stageComplete", {{"type", "SquirrelMarket"}}, {{"stage", boxId}, {"goal", cost}, {"levels", wins}});
  return true;
}

bool SquirrelMarketManager::ApplyProgressScore() {
  SquirrelMarketData* r = Record();
  if (!r || r->PendingBoxProgress < 1) return false;
  // Sent before the move, since the amount is read from the pending progress that the next call
  // applies.
  Send("tournamentGetPoints", {{"type", "SquirrelMarket"}}, {{"points", r->PendingBoxProgress}});
  r->ApplyPendingCollectionItems();
  return true;
}

void SquirrelMarketManager::SaveLastBoxCollected() {
  if (SquirrelMarketData* r = Record()) {
    r->wasStopped = true;
    r->Notify();
  }
  OnLastBoxCollected.Invoke();
}

std::shared_ptr<IBaseDialogMediator> SquirrelMarketManager::CreateMainDialogMediator(bool autoShown) {
  return std::make_shared<SquirrelMarketDialogMediator>(weak_from_this(), autoShown);
}

std::shared_ptr<IBaseDialogMediator> SquirrelMarketManager::GetInfoDialogMediator() const {
  if (IsTurnBased()) return std::make_shared<SquirrelMarketTurnInfoDialogMediator>(false, nullptr);
  return std::make_shared<SquirrelMarketInfoDialogMediator>(false);
}

// ---- the round ----

int32_t SquirrelLevelBackgroundId(const std::vector<int32_t>& configured, const std::function<bool(int32_t)>& exists,
                                  const std::vector<int32_t>& gladeBackgrounds, int32_t g) {
  // Worked example: with 3 and 7 configured and present, glade 1 lies below the first and gets 3,
  // and glade 7 keeps 7. Glade 4 with glade backgrounds 1, 2, 3, 4, 5 walks down from index 4 over
  // 5 and 4 to index 2, and gets 3. The first kept id is the lower bound, so the order of the
  // configured list matters.
  std::vector<int32_t> kept;
  for (int32_t id : configured)
    if (exists && exists(id)) kept.push_back(id);
  if (kept.empty()) return g;
  const auto isKept = [&](int32_t id) { return std::find(kept.begin(), kept.end(), id) != kept.end(); };
  if (g < kept.front()) return kept.front();
  if (isKept(g)) return g;
  if (g < 0) return g;
  const int32_t count = static_cast<int32_t>(gladeBackgrounds.size());
  for (int32_t i = std::min(g, count - 1); i >= 0; --i)
    if (isKept(gladeBackgrounds[static_cast<size_t>(i)])) return gladeBackgrounds[static_cast<size_t>(i)];
  return g;
}

void SquirrelMarketManager::AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) {
  if (!IsCurrentMetaGameEventActive() || !_gameManager) return;
  EventBadgeInDialogData badge;
  badge.templateName = ViewConfig().LevelEndBadgeTemplateName;
  // The multiplier field carries the number of points, which the badge prints as its counter. The
  // item names travel as a std::vector of std::string, and the badge reads them back with exactly
  // that type; another type would leave its basket empty.
  badge.newMultiplier = _gameManager->CollectedItems();
  badge.additionalData = GetCollectedBasketItems();
  badge.badgeContainerType = BadgeContainerType::BottomLeft;
  badge.provider = ProviderName();
  data.LevelEndBadgeDatas.push_back(std::move(badge));
}

// The turn game knows which fruit were picked and returns its own list. For any other game the
// current item is repeated once per point, so 3 points give three equal names; a negative count is
// treated as none.
std::vector<std::string> SquirrelMarketManager::GetCollectedBasketItems() const {
  if (const auto turn = std::dynamic_pointer_cast<SquirrelTurnGameManager>(_gameManager)) return turn->GetCollectedItemsList();
  std::vector<std::string> out;
  const SquirrelMarketData* r = Record();
  if (!_gameManager || !r) return out;
  out.assign(static_cast<size_t>(std::max(0, _gameManager->CollectedItems())), ViewConfig().GetCurrentItemType(*r));
  return out;
}

int32_t SquirrelMarketManager::GetLevelBackgroundId(const GameSessionModel& gameSessionModel) const {
  return SquirrelLevelBackgroundId(Config().LevelBackgrounds, services_.hasLevelBackground,
                                   services_.gladeBackgrounds ? services_.gladeBackgrounds() : std::vector<int32_t>{},
                                   gameSessionModel.gladeId);
}

// The manager keeps the game it hands out, as the win badge and OnEndGame read the collected items
// from it. The skin is checked here, at creation.
std::shared_ptr<LiveOpsGameManager> SquirrelMarketManager::CreateGameManager() {
  if (IsTurnBased()) {
    _gameManager = std::make_shared<SquirrelTurnGameManager>(weak_from_this(), config_, viewConfig_);
    return _gameManager;
  }
  _gameManager = std::make_shared<SquirrelStreakGameManager>(weak_from_this(), config_, viewConfig_);
  return _gameManager;
}

std::shared_ptr<LiveOpsGameManager> SquirrelMarketManager::GameManager() const { return _gameManager; }

void SquirrelMarketManager::DestroyGameManager() {
  if (_gameManager) _gameManager->Destroy();
  _gameManager.reset();
}

bool SquirrelMarketManager::IsGameManagerAvailable() const {
  const SquirrelMarketData* r = Record();
  return _gameManager && r && r->gameManagerAvailable;
}

// Reads the points from the game manager, so it has to run before DestroyGameManager. A win with
// no points still counts towards the box's victories. Any other outcome clears the last points and
// the flight but leaves the pending progress as it was.
void SquirrelMarketManager::OnEndGame(GameSessionModel& gameSessionModel) {
  SquirrelMarketData* r = Record();
  if (!r) return;
  if (gameSessionModel.IsVictory() && _gameManager && IsGameManagerAvailable()) {
    const int32_t points = std::max(0, _gameManager->CollectedItems());
    r->PendingBoxProgress += points;
    r->lastGamePoints = points;
    r->VictoryPerBox += 1;
    pointsToFly_ = points;
  } else {
    r->lastGamePoints = 0;
    pointsToFly_ = 0;
  }
  r->Notify();
}

void SquirrelMarketManager::ApplyCollectedCurrency(int32_t amount) {
  SquirrelMarketData* r = Record();
  if (!r || amount <= 0) return;
  r->pendingCollectedCurrency += amount;
  r->Notify();
}

std::vector<int32_t> SquirrelMarketManager::GetExceptions(GameType gameType) const {
  if (!IsCurrentMetaGameEventActive() || gameType == GameType::PvP) return {};
  return Config().LevelExceptions;
}

void SquirrelMarketManager::SetLastPlayedDay(int64_t ticks) {
  SquirrelMarketData* r = Record();
  if (!r) return;
  r->lastTournamentPlayedDay = ticks;
  // Saved at once: a kill before the next save would lose the day.
  r->Notify();
}

void SquirrelMarketManager::IncreasePlayedGamesCount() {
  SquirrelMarketData* r = Record();
  if (!r) return;
  if (r->CurrentBox > Config().BoxesCount()) {
    // In the endless box the shown item changes every `repeats` games and wraps after the last.
    // With 2 repeats and 3 items, games 1 to 7 use items 1, 1, 2, 2, 3, 3, 1. The lower limit of 1
    // prevents a division by zero.
    const int32_t repeats = std::max(1, Config().ItemRepeatsOverGoal);
    if (r->AmountPlayedGamesOnLastStage % repeats == 0) {
      r->CurrentMixedItem += 1;
      if (r->CurrentMixedItem > static_cast<int32_t>(ViewConfig().SupportedItems.size())) r->CurrentMixedItem = 1;
    }
    r->AmountPlayedGamesOnLastStage += 1;
  }
  r->AmountPlayedGames += 1;
  r->Notify();
}

int32_t SquirrelMarketManager::CurrentFruitIndex() const {
  const SquirrelMarketData* r = Record();
  return r ? r->CurrentBox - 1 : 0;
}

int32_t SquirrelMarketManager::GetFruitIndexByCard(int32_t cardId) const {
  const int32_t n = static_cast<int32_t>(ViewConfig().FruitIconsOnCard.size());
  const int32_t current = CurrentFruitIndex();
  // Inside the icon list the box decides: box 3 gives index 2. With 5 icons, box 6 gives index 5,
  // which is outside, and the card's own draw follows. An empty list also ends here, before a draw
  // from an empty range.
  if (current < n || n < 1) return std::max(0, current);
  // A generator of its own, seeded by the card: the global one is left as it is.
  Platform::RandomGenerator byCard(static_cast<uint32_t>(cardId) * 2654435761u + 1u);
  return byCard.Range(0, n);
}

std::string SquirrelMarketManager::FruitItemNameByCard(int32_t cardId) const {
  return ViewConfig().GetCurrentItemType(GetFruitIndexByCard(cardId));
}

namespace {
// Constructing this constant registers the factory under the event's name during static
// initialisation, so no other call is needed to make the event type known.
const LiveOpsEventRegistration kSquirrelMarket("SquirrelMarket",
                                               [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                                 return std::make_shared<SquirrelMarketManager>(
                                                     context.Services<SquirrelMarketServices>(), context.profile,
                                                     context.actions);
                                               });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelMarketManager)
