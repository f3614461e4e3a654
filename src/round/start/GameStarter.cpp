/*
 * Runs the shared start of a round as a transaction: affordability and the needed modules are
 * checked first, a Snapshot is taken, and a throw in any step up to the scene switch leads to
 * RollBack. BookStart then records the round, and an error there no longer cancels it. Each
 * starter works on its own copy of the services made at construction, while the session storage
 * and the remembered facts about the previous start are shared by all starters. The
 * forced-prediction rules run in a fixed order, after the boosters are applied and before
 * UpdateBalance.
 */
#include "round/start/GameStarter.h"

#include <algorithm>
#include <any>
#include <exception>
#include <stdexcept>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ShowMarket.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/strategies/BalanceLog.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/boosters/GameBoostersUtils.h"
#include "game/learning/LearningRules.h"
#include "game/mechanics/RewardCardMechanic.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/RoundScenes.h"
#include "platform/engine/Log.h"
#include "round/start/LevelStartAnalytics.h"
#include "tutorial/TutorialEvents.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "GameStarter:";
constexpr const char* kRefundSource = "LevelStartRefund";
constexpr const char* kUseInGame = "UseInGame";
constexpr const char* kFreeLevelsHelper = "freeLevels";

// OnGameSessionStart passes this text to addSessionLevel. A value outside the enum reads as
// Regular.
const char* GameTypeName(GameType type) {
  switch (type) {
    case GameType::Regular: return "Regular";
    case GameType::PvP: return "PvP";
    case GameType::Hard: return "Hard";
  }
  return "Regular";
}

// A record without a level has no mechanics, and null entries in the list are skipped.
bool HasMechanic(const GameSessionModel& model, Mechanics kind) {
  if (!model.LevelModel) return false;
  for (const auto& m : model.LevelModel->mechanics)
    if (m && m->MechanicsType() == kind) return true;
  return false;
}

// Saturates instead of wrapping: -3000000000 becomes -2147483648, so a huge charge cannot turn
// into a gain.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

const char* StartGameResultName(StartGameResult result) {
  switch (result) {
    case StartGameResult::Started: return "Started";
    case StartGameResult::AlreadyStarted: return "AlreadyStarted";
    case StartGameResult::NotEnoughCoins: return "NotEnoughCoins";
    case StartGameResult::NoLevel: return "NoLevel";
    case StartGameResult::Failed: return "Failed";
  }
  return "Failed";
}

// What a start changed before its last step that can fail, to be put back when that step fails.
struct GameStarter::Snapshot {
  // Measured as the drop in the free-level count around the withdrawal, so a refund returns what
  // really left the profile.
  int32_t freeLevelsTaken = 0;
  int32_t coinsBooked = 0;  // the signed change booked
  // Set once the withdrawal has returned; RollBack refunds nothing while it is false.
  bool charged = false;
  double spentCoinsInTotal = 0;
  int32_t lastPlayedLevelIndex = 0;
  int32_t priceOfLastOpenedLevel = 0;
  int32_t firstRadevoGameSessionIndex = 0;
  int32_t hardLevelsPlayed = 0;
  GameBalancers forcedBalancerForNextGame = GameBalancers::None;
  std::vector<GameBalancers> lastBalanceBag;
  int32_t lastBalanceBagId = -1;
  std::vector<GameBalancers> hardBag;
  std::vector<UsedBooster> usedBoosters;
  bool used2BoostersOnce = false;
  std::shared_ptr<GameSessionModel> previousGame;
  bool lastGameUsedBooster = false;
  bool lastGameWasTutor = false;
};

// One instance for the whole program, built on the first call. The reference is mutable so that
// the modules can be filled in, but a starter built earlier keeps the copy it took.
GameStartServices& GameStarter::Services() {
  static GameStartServices services;
  return services;
}

void GameStarter::ResetSharedState() {
  lastGameUsedBooster_ = false;
  lastGameWasTutor_ = false;
  lastGameStartTimestamp_ = 0;
}

// The services are copied here, so a later change to Services() reaches this starter only through
// another ResolveServices call.
GameStarter::GameStarter(std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions)
    : mechanicExceptions_(std::move(mechanicExceptions)) {
  ResolveServices();
}

GameStarter::~GameStarter() = default;

// Goes to the shared services and not to the starter's copy, so a storage made here on first use
// is the one every starter sees.
GameSessionStorage& GameStarter::Sessions() {
  auto& sessions = Services().sessions;
  if (!sessions) sessions = std::make_shared<GameSessionStorage>();
  return *sessions;
}

void GameStarter::ResolveServices() { services_ = Services(); }

// Asks the provider on each call and gives null when none is set; callers that can run without a
// profile test the result.
std::shared_ptr<UserProfileData> GameStarter::Profile() const { return services_.profile ? services_.profile() : nullptr; }

void GameStarter::SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) const {
  if (services_.sendAnalytics) services_.sendAnalytics(event);
}

void GameStarter::Fail(std::string why) {
  lastError_ = std::move(why);
  Platform::Log::Error(kArea, "Error occured while starting game. Reason: " + lastError_);
}

// A missing profile or helper record counts as no free levels.
int32_t GameStarter::FreeLevels() const {
  const auto profile = Profile();
  return profile && profile->FreeHelpers ? profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels) : 0;
}

// Splits the bet between free levels and coins, one free level per unit. At price 100 and bet 3,
// two free levels give 2 free and 100 coins, five give 3 free and 0 coins, and none give 300
// coins.
GameStarter::Charge GameStarter::ChargeFor(int32_t levelPrice, int32_t bet) const {
  const int32_t free = FreeLevels();
  const int32_t used = std::min(bet, free);
  Charge charge;
  if (used < 1) {
    // One factor is widened before the multiplication, so a large bet times a large price does not
    // overflow 32 bits.
    charge.coins = static_cast<int64_t>(bet) * levelPrice;
  } else if (used >= bet) {
    charge.freeLevels = bet;
  } else {
    charge.freeLevels = used;
    charge.coins = static_cast<int64_t>(bet - used) * levelPrice;
  }
  return charge;
}

// Free levels lower the sum first, and an exact balance is enough: 100 coins against a charge of
// 100 leaves 0 and passes. Without a profile the answer is no.
bool GameStarter::IsCoinsEnough(int32_t levelPrice, int32_t bet) const {
  const auto profile = Profile();
  if (!profile) return false;
  return static_cast<int64_t>(profile->Coins()) - ChargeFor(levelPrice, bet).coins >= 0;
}

bool GameStarter::IsCoinsEnough(const GameSessionModel& model) const {
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  return IsCoinsEnough(price, model.bet);
}

// Prefers the ledger's own check and falls back to the profile's balance when there is no ledger.
// Unlike IsCoinsEnough it looks at a single level price, so bet 3 at price 100 asks for 100 here.
bool GameStarter::IsStartAffordable(const GameSessionModel& model) const {
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  if (AccountantManager* accountant = services_.accountant.get()) return accountant->CheckChangeCoins(-price);
  const auto profile = Profile();
  return profile && static_cast<int64_t>(profile->Coins()) - price >= 0;
}

// A single free level is enough for 0, whatever the bet; ChargeFor does the exact split.
int32_t GameStarter::GetPriceOfLevel(const GameSessionModel& model) const {
  if (FreeLevels() >= 1) return 0;
  return model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
}

// Free levels leave the ledger here, but the coins do not: the caller must book the returned
// change. Bet 3 at price 100 with two free levels takes both and returns -100.
int32_t GameStarter::WithdrawCoinsAndFreeLevels(GameSessionModel& model) {
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  const Charge charge = ChargeFor(price, model.bet);
  if (charge.freeLevels >= 1) {
    if (AccountantManager* accountant = services_.accountant.get())
      accountant->ChangeFreeHelper(RewardTypes::freeLevels, -charge.freeLevels, kUseInGame);
    // The helper is noted here for a mixed payment; a start covered wholly by free levels does not
    // reach this call.
    if (charge.coins > 0) model.OnUseHelper(kFreeLevelsHelper);
  }
  return Clamp32(-charge.coins);
}

void GameStarter::OnGameSessionStart(GameSessionModel& model) {
  if (services_.addSessionLevel) services_.addSessionLevel(GameTypeName(model.GameType));
  if (const auto profile = Profile()) profile->SetLastPlayedLevelIndex(model.globalLevelId);
}

void GameStarter::BeginLearningStep(const GameSessionModel& model) const {
  if (services_.levelProgress && services_.levelProgress->learningRules()) {
    services_.levelProgress->learningRules()->StartStepByLevel(model.globalLevelId);
    services_.levelProgress->learningRules()->StartMechanicLesson(model.ActiveTutorialMechanicType);
  }
  if (IsOpeningTutorialGlobalLevel(model.globalLevelId) && model.GameType == GameType::Regular)
    SendAnalytics(TutorialStartEvent());
}

// Keeps the order of the sources and does not remove duplicates, so a mechanic named by two
// sources appears twice. Null sources are skipped.
std::vector<Mechanics> GameStarter::GetMechanicExceptionsList() const {
  std::vector<Mechanics> out;
  for (const auto& source : mechanicExceptions_) {
    if (!source) continue;
    const auto list = source->GetMechanicExceptions();
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

void GameStarter::ShowBankWindow(std::function<void()> completeCallback) {
  ActionManager* queue = services_.actionManager;
  if (!queue) {
    Platform::Log::Error(kArea, "no main action queue; the market cannot be shown");
    return;
  }
  ShowMarket::Data data;
  data.autoShow = true;
  // ClassName is virtual, so the market request carries the name of the concrete starter.
  data.from = ClassName();
  data.onCompleteCallback = std::move(completeCallback);
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
}

// ---- the prediction rules ----

void GameStarter::TryAddProlongSessionBonus(GameSessionModel& model) {
  if (model.ActiveTutorialMechanicType == Mechanics::DOOR) return;
  GameBoostersManager* boosters = services_.boostersManager.get();
  if (!boosters) return;
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  RewardData reward;
  // StartGame calls this after the charge, so the question is whether what is left covers a bet of
  // 2. At price 100 with no free levels, 150 remaining coins answer no and 200 answer yes.
  if (!boosters->TryToSetupPendingProlongSessionReward(IsCoinsEnough(price, 2), reward)) return;
  if (!model.LevelModel) return;
  // The prize hides under a reward card of the round: its mechanic goes first in the list, behind
  // a door the level has (the door decides which cards may hold it).
  auto card = RewardCardMechanicModel::Create();
  card->RewardType = static_cast<int32_t>(reward.RewardType);
  card->RewardCount = reward.Count;
  card->RewardKey = reward.Key;
  // The callback may run long after this starter is gone, so it captures a copy of the handle
  // instead of this, and looks the manager up again when the reward is found.
  Platform::Handle<GameBoostersManager> keeper = services_.boostersManager;
  card->OnRewardIsFoundCallback = [keeper] {
    if (auto* b = keeper.get()) b->SavePendingProlongSessionReward();
  };
  auto& list = model.LevelModel->mechanics;
  list.insert(list.begin(), card);
  // Index 0 is the reward card just inserted, so the search begins behind it. A list of reward, A,
  // door, B becomes door, reward, A, B.
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i] && list[i]->MechanicsType() == Mechanics::DOOR) {
      // This copy keeps the door alive across the erase. Moving it changes the list under the
      // loop, which is why the loop ends right after.
      auto door = list[i];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      list.insert(list.begin(), door);
      break;
    }
}

// Relies on ApplyBoosters having run, since it reads the boosters in use. One booster whose stored
// game count is exactly 1 is enough to lock defeat out.
void GameStarter::LockDefeatWhenIntroduceBooster(GameSessionModel& model) {
  GameBoostersManager* boosters = services_.boostersManager.get();
  const auto profile = Profile();
  if (!boosters || !profile || !profile->GameBoostersData) return;
  for (const auto& [booster, status] : boosters->BoostersInUse()) {
    const UsedBooster* used = profile->GameBoostersData->GetUsedBooster(booster);
    if (used && used->CountGames == 1) {
      model.PredictionLocker = GamePredictionLock::LockDefeat;
      return;
    }
  }
}

// Gives way to an outcome that is already forced. The two-booster rule runs next and does not, so
// it can replace the value set here.
void GameStarter::ForcePredictionByMechanicFTUE(GameSessionModel& model) {
  const auto profile = Profile();
  if (!profile) return;
  if (model.ActiveTutorialMechanicType != Mechanics::WILD_CARD || profile->ForcedBalancerForNextGame() != GameBalancers::None)
    return;
  profile->SetForcedBalancerForNextGame(GameBalancers::VictoryWith1Or2Cards);
  BalanceLog::Diagnostic([] { return std::string("FORCED TO VictoryWith1Or2Cards CAUSE FTUE OF WILD CARD MECHANIC"); });
}

void GameStarter::ForcePredictionFor2BoostersInUseInFirstTime(GameSessionModel& model, int32_t boosters) {
  const auto profile = Profile();
  if (boosters < 2 || !profile) return;
  // A reference to the profile's own pointer, so a record created on the next line is stored in
  // the profile and the flag below survives this call.
  auto& record = profile->GameBoostersData;
  if (!record) record = std::make_shared<Game::GameBoostersData>();
  if (record->Used2BoosterSimultaneouslyOnce) return;
  const GameBalancers forced =
      model.GameType == GameType::Regular ? GameBalancers::VictoryWith0Cards : GameBalancers::VictoryWith3Or4Cards;
  // Overwrites any outcome forced earlier. The flag set next lets this happen once per player,
  // unless RollBack restores it after a failed start.
  profile->SetForcedBalancerForNextGame(forced);
  record->Used2BoosterSimultaneouslyOnce = true;
  record->Notify();
  BalanceLog::Diagnostic([forced] {
    return "FORCED TO " + std::string(GameBalancersName(forced)) + " CAUSE 2 OR MORE BOOSTER IN USE IN THE FIRST TIME";
  });
}

// Needs the previous start to have used a booster without being a lesson, and no booster, lesson
// or forced outcome now. The 300 second window includes its end: after a start at 1000 it still
// applies at 1300 and no longer at 1301.
void GameStarter::ForcePredictionForFirstGameWithoutBooster(GameSessionModel& model, int32_t boosters) {
  const auto profile = Profile();
  if (profile && boosters == 0 && lastGameUsedBooster_ && profile->ForcedBalancerForNextGame() == GameBalancers::None &&
      model.ActiveTutorialMechanicType == Mechanics::NONE &&
      lastGameStartTimestamp_ + kBoosterPauseSeconds >= TimeManager::NowInSeconds() && !lastGameWasTutor_) {
    profile->SetForcedBalancerForNextGame(GameBalancers::DefeatWith5OrMoreCards);
    BalanceLog::Diagnostic(
        [] { return std::string("FORCED TO DefeatWith5OrMoreCards CAUSE IT IS THE FIRST GAME AFTER USING BOOSTER"); });
  }
  // Both flags change after the test above, which must see the previous round's values. They are
  // updated even when nothing was forced; a duel skips this method and leaves them as they were.
  lastGameWasTutor_ = model.ActiveTutorialMechanicType != Mechanics::NONE;
  lastGameUsedBooster_ = boosters > 0;
}

// The returned count feeds the two prediction rules that depend on boosters. It is 0 when boosters
// are barred from the round, even if the player has selected some.
int32_t GameStarter::ApplyBoosters(GameSessionModel& model) {
  // No booster takes part in a duel: the ones chosen stay for the next regular level.
  if (model.GameType == GameType::PvP || HasMechanic(model, Mechanics::VERTICAL_MOVING_PATTERN)) return 0;
  GameBoostersManager* boosters = services_.boostersManager.get();
  if (!boosters) return 0;
  boosters->ApplySelectedBoosters();
  const auto& inUse = boosters->BoostersInUse();
  for (const auto& [booster, status] : inUse)
    model.OnUseBooster(std::string(GameBoostersUtils::RewardTypeName(
        GameBoostersUtils::GetRewardTypeByBoosterType(booster, status == BoosterGameStatus::Infinite))));
  return static_cast<int32_t>(inUse.size());
}

// ---- all or nothing ----

void GameStarter::TakeSnapshot(Snapshot& s, const GameSessionModel& /*model*/) const {
  const auto profile = Profile();
  // Must be read before StartGame makes the new record current, or RollBack would restore the
  // failed round.
  s.previousGame = Sessions().GetLastGame();
  s.lastGameUsedBooster = lastGameUsedBooster_;
  s.lastGameWasTutor = lastGameWasTutor_;
  if (!profile) return;
  s.spentCoinsInTotal = profile->SpentCoinsInTotal();
  s.lastPlayedLevelIndex = profile->LastPlayedLevelIndex();
  s.priceOfLastOpenedLevel = profile->PriceOfLastOpenedLevel();
  s.firstRadevoGameSessionIndex = profile->FirstRadevoGameSessionIndex();
  s.hardLevelsPlayed = profile->HardLevelsPlayed();
  s.forcedBalancerForNextGame = profile->ForcedBalancerForNextGame();
  s.lastBalanceBag = profile->LastBalanceBag();
  s.lastBalanceBagId = profile->LastBalanceBagId();
  // The bag is copied by value, so later changes to the profile's record do not reach the
  // snapshot.
  if (profile->HardLevelsData) s.hardBag = profile->HardLevelsData->Bag;
  if (profile->GameBoostersData) {
    s.usedBoosters = profile->GameBoostersData->UsedBoosters;
    s.used2BoostersOnce = profile->GameBoostersData->Used2BoosterSimultaneouslyOnce;
  }
}

// Undoes the start from the snapshot: the ledger first, then the profile, the shared flags and the
// current record. The ledger comes first because the spent total is reset afterwards, which wipes
// out whatever the refund did to it.
void GameStarter::RollBack(const Snapshot& s, GameSessionModel& model) {
  const auto profile = Profile();
  AccountantManager* accountant = services_.accountant.get();
  if (s.charged && accountant) {
    if (s.freeLevelsTaken > 0) accountant->ChangeFreeHelper(RewardTypes::freeLevels, s.freeLevelsTaken, kRefundSource);
    // The booked change is negative, so negating it pays back: -100 booked returns 100.
    if (s.coinsBooked != 0) accountant->ChangeAmountCoins(-s.coinsBooked, kRefundSource, true);
  }
  if (profile) {
    // The refund is no spending undone by a reward: the total spent goes back to what it was.
    if (s.charged) profile->SetSpentCoinsInTotal(s.spentCoinsInTotal);
    profile->SetLastPlayedLevelIndex(s.lastPlayedLevelIndex);
    profile->SetPriceOfLastOpenedLevel(s.priceOfLastOpenedLevel);
    profile->SetFirstRadevoGameSessionIndex(s.firstRadevoGameSessionIndex);
    profile->SetHardLevelsPlayed(s.hardLevelsPlayed);
    profile->SetForcedBalancerForNextGame(s.forcedBalancerForNextGame);
    profile->SetLastBalanceBagId(s.lastBalanceBagId);
    profile->SetLastBalanceBag(s.lastBalanceBag);
    // Compared first, so that listeners are not notified when the start left the bag alone.
    if (profile->HardLevelsData && profile->HardLevelsData->Bag != s.hardBag) {
      profile->HardLevelsData->Bag = s.hardBag;
      profile->HardLevelsData->Notify();
    }
    // A record that the start itself created is not removed; it gets the snapshot's defaults, an
    // empty list and a cleared flag.
    if (auto& boosters = profile->GameBoostersData) {
      boosters->UsedBoosters = s.usedBoosters;
      boosters->Used2BoosterSimultaneouslyOnce = s.used2BoostersOnce;
      boosters->Notify();
    }
  }
  lastGameUsedBooster_ = s.lastGameUsedBooster;
  lastGameWasTutor_ = s.lastGameWasTutor;
  model.paidCoinsForLevel = 0;
  Sessions().SetGame(s.previousGame);
}

// Asks without changing anything, so a refusal needs no rollback. StartGame later uses the
// profile, the accountant and the level without testing them and depends on these checks.
bool GameStarter::Preflight(const GameSessionModel& model, const std::string& scene) {
  if (!Profile()) {
    Fail("no player profile");
    return false;
  }
  if (!services_.accountant) {
    Fail("no coin ledger (AccountantManager)");
    return false;
  }
  if (!services_.economicManager) {
    Fail("no balance module (EconomicManager)");
    return false;
  }
  if (!model.LevelModel) {
    Fail("the round record has no level");
    return false;
  }
  std::string why;
  if (!services_.canSwitchScene || !services_.canSwitchScene(scene, why)) {
    Fail("the game scene cannot be opened: " + (why.empty() ? std::string("no scene switch") : why));
    return false;
  }
  return true;
}

// ---- the shared start sequence ----

StartGameResult GameStarter::StartGame(const std::string& from, std::shared_ptr<GameSessionModel> model) {
  lastError_.clear();
  if (!model) {
    model = CreateGameSessionModel();
    if (!model) {
      // A reason already given by CreateGameSessionModel is more exact and is kept.
      if (lastError_.empty()) Fail("no round record");
      return StartGameResult::NoLevel;
    }
  }
  const auto profile = Profile();
  AccountantManager* accountant = services_.accountant.get();
  // 1. The price: without enough coins the market opens and nothing changes.
  if (!IsCoinsEnough(*model)) {
    // The accountant is tested here because this branch comes before Preflight.
    if (accountant) accountant->TrackDeficit("LevelStartClick", model->globalLevelId);
    ShowBankWindow(nullptr);
    // Set directly instead of through Fail: a lack of coins is an ordinary outcome and is not
    // logged as an error.
    lastError_ = "not enough coins";
    return StartGameResult::NotEnoughCoins;
  }
  // Determined once, so the scene that Preflight asks about is the one switched to later.
  const std::string scene = RoundScenes::For(*model);
  if (!Preflight(*model, scene)) return StartGameResult::Failed;

  Snapshot snapshot;
  TakeSnapshot(snapshot, *model);
  try {
    // 2.-3.
    Sessions().SetGame(model);
    OnGameSessionStart(*model);
    BeginLearningStep(*model);
    // 4.-5. The charge, free levels first.
    const int32_t freeBefore = FreeLevels();
    const int32_t coins = WithdrawCoinsAndFreeLevels(*model);
    // Needs the count read before the withdrawal: 5 before and 3 after records 2 taken.
    snapshot.freeLevelsTaken = freeBefore - FreeLevels();
    snapshot.charged = true;
    // Holds the signed change, so a paid level stores a negative number and a fully free one
    // stores 0.
    model->paidCoinsForLevel = coins;
    accountant->ChangeAmountCoins(coins, GetSpendCoinsSource(), true);
    // Recorded after the booking has returned. If ChangeAmountCoins throws, this stays 0 and
    // RollBack gives back the free levels alone.
    snapshot.coinsBooked = coins;
    // 6. The start clears the record's helper counts; the free levels taken just now stay counted.
    const auto helpers = model->usedHelpers;
    model->Start(false, true);
    // Adds to the counts instead of assigning them, so anything Start itself put there is kept.
    for (const auto& [name, count] : helpers) model->usedHelpers[name] += count;
    // 7.
    if (profile->MovedToRadevo() && profile->MovedToRadevoCompleteLevelsAmount() <= 0 &&
        profile->FirstRadevoGameSessionIndex() <= 0)
      profile->SetFirstRadevoGameSessionIndex(static_cast<int32_t>(services_.sessionIndex ? services_.sessionIndex() : 0));
    // 8.
    const int32_t boosters = ApplyBoosters(*model);
    // 9.
    if (model->GameType == GameType::Regular || model->GameType == GameType::Hard) {
      TryAddProlongSessionBonus(*model);
      LockDefeatWhenIntroduceBooster(*model);
      ForcePredictionByMechanicFTUE(*model);
      ForcePredictionFor2BoostersInUseInFirstTime(*model, boosters);
      ForcePredictionForFirstGameWithoutBooster(*model, boosters);
    } else {
      // A duel drops any forced outcome, including one left from before this start.
      profile->SetForcedBalancerForNextGame(GameBalancers::None);
    }
    // 10. The predicted outcome.
    EconomicManager* economics = services_.economicManager.get();
    // The handle is asked again although Preflight tested it, because the steps in between may
    // have unloaded the module. The throw sends this case through RollBack like any other failure.
    if (!economics) throw std::runtime_error("the balance module is gone");
    economics->UpdateBalance(*model, GetPriceOfLevel(*model));
    // 12. The scene, before the start is booked in the economics: a switch that refuses leaves
    // nothing to undo there.
    std::string why;
    // An unset switch counts as a refusal. This is the last step that can fail the start.
    if (!services_.switchScene || !services_.switchScene(scene, why))
      throw std::runtime_error("the game scene cannot be opened: " + (why.empty() ? std::string("no scene switch") : why));
  } catch (const std::exception& e) {
    RollBack(snapshot, *model);
    Fail(e.what());
    return StartGameResult::Failed;
  } catch (...) {
    // Catches what does not derive from std::exception, so that such a throw gives the charge back
    // too.
    RollBack(snapshot, *model);
    Fail("unknown error");
    return StartGameResult::Failed;
  }
  // The round is on its way and paid for: what follows only books it.
  try {
    // Has its own try block because the scene is already switching: an error here is logged, with
    // no refund, and the result stays Started.
    BookStart(model, from);
  } catch (const std::exception& e) {
    Platform::Log::Error(kArea, std::string("the start was not booked completely: ") + e.what());
  }
  return StartGameResult::Started;
}

void GameStarter::BookStart(const std::shared_ptr<GameSessionModel>& record, const std::string& from) {
  GameSessionModel& model = *record;
  const auto profile = Profile();
  // 11.
  if (EconomicManager* economics = services_.economicManager.get()) economics->GameWasStarted(record);
  // 13.-14.
  SendAnalytics(Analytics::LevelStartEvent(model, from, false, profile.get(),
                                           services_.lastOpponentDifficulty ? services_.lastOpponentDifficulty() : std::nullopt));
  // One event per booster that ApplyBoosters noted on the record, sent after the level-start
  // event.
  for (const auto& booster : model.usedBoosters) SendAnalytics(GetBoosterEvent(booster, -1, "LevelStart"));
  // 15.
  if (profile) {
    // One save for the four counters.
    profile->levelsOnGlade += 1;
    // Lifts a total that lags behind the completed levels before counting this start: 5 played and
    // 8 completed give 9.
    profile->totalPlayedLevelsAmount = std::max<int64_t>(profile->totalPlayedLevelsAmount, profile->completeLevelsAmount) + 1;
    profile->lastStartedLevel = model.globalLevelId;
    // The fields above are written directly and not through setters, so this single call announces
    // them together.
    profile->NotifyAboutUpdating();
  }
  // 16.
  if (const auto& add = GameSessionModel::Services().addPendingExperience) add("gameX" + std::to_string(model.bet), 1.0f);
  // 17.
  lastGameStartTimestamp_ = TimeManager::NowInSeconds();
}

}  // namespace Tillbrook::Game
