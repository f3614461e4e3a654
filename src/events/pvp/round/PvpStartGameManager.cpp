/*
 * Builds the session for the next duel level, charges for it and starts it once. StartGame makes
 * the model when the caller has none, saves the duel record's fields, runs the base starter's
 * sequence and puts the fields back if the result is not a start. The other overrides give the
 * duel's price check, charge and session-start step. _gameWasStarted links them: the session-start
 * step sets it, and StartGame refuses to run while it is set and clears it after a failure.
 */
#include "events/pvp/round/PvpStartGameManager.h"

#include <exception>
#include <optional>

#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFreeLevelsHelper = "freeLevels";
}

PvpStartGameManager::PvpStartGameManager(std::weak_ptr<PvpCompetitionManager> duels,
                                         std::shared_ptr<RadevoLevelProgressManager> levelProgress,
                                         std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions)
    : GameStarter(std::move(mechanicExceptions)), duels_(std::move(duels)), _levelProgressManager(std::move(levelProgress)) {
  if (_levelProgressManager) services_.levelProgress = _levelProgressManager;
}

std::shared_ptr<GameSessionModel> PvpStartGameManager::CreateGameSessionModel() {
  const auto profile = Profile();
  const std::shared_ptr<RadevoLevelProgressManager> progress = _levelProgressManager ? _levelProgressManager : S().levelProgress;
  const auto duels = duels_.lock();
  // The duel manager is held weakly and may be gone; then the last played index counts as 0.
  const PvpCompetitionData* record = duels ? duels->Record() : nullptr;
  if (!profile || !progress) {
    Fail(!profile ? "no player profile" : "no level progress");
    return nullptr;
  }
  GameModelResult result = progress->GetPvpGameModel(profile->CompleteLevelsAmount(), record ? record->LastPlayedLevelIndex : 0);
  if (!result.ok()) {
    Fail(result.error.empty() ? std::string("no duel level") : result.error);
    return nullptr;
  }
  GameSessionModel& model = *result.model;
  // The current price is written into the model, from where the affordability check and the charge
  // both take it. Without a price manager the level's own price stays.
  if (CoinPricesRewardsManager* prices = S().coinPrices.get(); prices && model.LevelModel && model.LevelModel->prices)
    model.LevelModel->prices->priceOfLevel = prices->GetLevelPrice();
  model.bet = 1;
  model.gladeId = profile->CurrentGladeId();
  return result.model;
}

bool PvpStartGameManager::IsCoinsEnough(const GameSessionModel& model) const {
  const auto profile = Profile();
  // One free level covers any price. WithdrawCoinsAndFreeLevels makes the same test, so the two
  // agree on how the start is paid.
  if (profile && profile->FreeHelpers && profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels) >= 1) return true;
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  if (AccountantManager* ledger = S().accountant.get()) return ledger->CheckChangeCoins(-price);
  // Without a ledger the profile's coins decide, in 64 bits so the subtraction cannot overflow:
  // 300 coins at a price of 300 leave 0, which is enough.
  return profile && static_cast<int64_t>(profile->Coins()) - price >= 0;
}

int32_t PvpStartGameManager::WithdrawCoinsAndFreeLevels(GameSessionModel& model) {
  const auto profile = Profile();
  if (profile && profile->FreeHelpers && profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels) >= 1) {
    if (AccountantManager* ledger = S().accountant.get()) ledger->ChangeFreeHelper(RewardTypes::freeLevels, -1, kFreeLevelSource);
    model.OnUseHelper(kFreeLevelsHelper);
    return 0;
  }
  const int32_t price = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
  // The coins are not taken here: the result is the change in coins, -300 for a price of 300, and
  // 0 when a free level paid.
  return -price;
}

void PvpStartGameManager::OnGameSessionStart(GameSessionModel& model) {
  if (S().addSessionLevel) S().addSessionLevel("PvP");
  _gameWasStarted = true;
  if (auto duels = duels_.lock()) duels->OnDuelStarted(model);
}

StartGameResult PvpStartGameManager::StartGame(const std::string& from, std::shared_ptr<GameSessionModel> model) {
  if (_gameWasStarted) return StartGameResult::AlreadyStarted;
  ResolveServices();
  // Set again after ResolveServices, so the given progress is in place whatever that call filled
  // in.
  if (_levelProgressManager) services_.levelProgress = _levelProgressManager;
  StartGameResult result = StartGameResult::Failed;
  try {
    if (!model) {
      model = CreateGameSessionModel();
      if (!model) {
        if (lastError_.empty()) Fail("no round record");
        return StartGameResult::NoLevel;
      }
    }
    Platform::Log::Info("GameStarter:", "START LEVEL " + model->LevelFileName.value_or(std::string()) +
                                            " with globalLevelId: " + std::to_string(model->globalLevelId));
    // The charge and the duel's pending mark reach the profile in one write; a start that fails
    // after the mark takes it back with the charge.
    const auto profile = Profile();
    // Lives until the end of the try block, so the base start and the restore below both fall
    // within the hold. Optional, since it needs a profile.
    std::optional<DataItem::NotifyHold> hold;
    if (profile) hold.emplace(*profile);
    const auto duels = duels_.lock();
    PvpCompetitionData* record = duels ? duels->Record() : nullptr;
    struct Mark {
      int32_t played = 0, lastLevel = 0;
      bool pending = false;
      int64_t pendingTime = 0;
    } before;
    // Copied before the start, because the start changes the record. With PlayedLevelsCount at 7,
    // a refused start ends at 7 again.
    if (record)
      before = {record->PlayedLevelsCount, record->LastPlayedLevelIndex, record->PendingGameResult,
                record->PendingGameResultTime};
    result = GameStarter::StartGame(from, std::move(model));
    if (result != StartGameResult::Started && record) {
      record->PlayedLevelsCount = before.played;
      record->LastPlayedLevelIndex = before.lastLevel;
      record->PendingGameResult = before.pending;
      record->PendingGameResultTime = before.pendingTime;
      // Notified once, after all four fields are back, so this call does not announce a
      // half-restored record.
      record->Notify();
    }
  } catch (const std::exception& e) {
    Fail(e.what());
    result = StartGameResult::Failed;
  }
  // A start that failed gave everything back: it may be tried again.
  if (result != StartGameResult::Started) _gameWasStarted = false;
  return result;
}

}  // namespace Tillbrook::Game
