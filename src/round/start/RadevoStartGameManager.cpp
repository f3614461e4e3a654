/*
 * Starts a regular level: it obtains a round record, fills in what the level progress does not
 * know, and hands it to GameStarter for the start itself. StartGame() accepts a ready record or
 * calls the virtual CreateGameSessionModel(), so a derived starter can change the choice of level
 * and keep the rest. CompleteRecord() must succeed before a record made here is returned. The flag
 * gameWasStarted_, set in OnGameSessionStart(), makes a second start of the same object do
 * nothing.
 */
#include "round/start/RadevoStartGameManager.h"

#include <algorithm>
#include <exception>

#include "data/UserProfileData.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/boosters/BetManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

RadevoStartGameManager::RadevoStartGameManager(ActionManager* /*actionManager*/,
                                               std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                                               std::shared_ptr<const GladesBalanceConfig> configs,
                                               std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions,
                                               LiveOpsManager* liveOpsManager)
    : GameStarter(std::move(mechanicExceptions)),
      levelProgressManager_(std::move(levelProgressManager)),
      configs_(std::move(configs)),
      liveOpsManager_(liveOpsManager) {
  if (levelProgressManager_) services_.levelProgress = levelProgressManager_;
}

StartGameResult RadevoStartGameManager::StartGame(const std::string& from, std::shared_ptr<GameSessionModel> model) {
  if (gameWasStarted_) return StartGameResult::AlreadyStarted;
  ResolveServices();
  // Put back after ResolveServices(), so that the progress given to the constructor wins over
  // whatever that call leaves in the services.
  if (levelProgressManager_) services_.levelProgress = levelProgressManager_;
  StartGameResult result = StartGameResult::Failed;
  try {
    if (!model) {
      model = CreateGameSessionModel();
      if (!model) {
        // A reason already noted by CreateGameSessionModel() is more exact, so the general one is
        // used only when there is none.
        if (lastError_.empty()) Fail("no round record");
        return StartGameResult::NoLevel;
      }
    }
    Platform::Log::Info("GameStarter:", "START LEVEL " + model->LevelFileName.value_or(std::string()) +
                                            " with globalLevelId: " + std::to_string(model->globalLevelId));
    result = GameStarter::StartGame(from, std::move(model));
  } catch (const std::exception& e) {
    // An exception from building or starting ends here as an ordinary failure with its text kept,
    // so the caller has only the result to look at.
    Fail(e.what());
    result = StartGameResult::Failed;
  }
  // A start that failed gave everything back: it may be tried again.
  if (result != StartGameResult::Started) gameWasStarted_ = false;
  return result;
}

void RadevoStartGameManager::OnGameSessionStart(GameSessionModel& model) {
  if (S().addSessionLevel)
    S().addSessionLevel(model.GameType == GameType::Hard ? "Hard" : model.GameType == GameType::PvP ? "PvP" : "Regular");
  if (const auto profile = Profile()) {
    // For an event's first-time level this writes back the index the profile had when the record
    // was made: with 12 last played, the record carries 12 and the player's place stays 12. The
    // fields are set directly and followed by one notification for both.
    profile->lastPlayedLevelIndex = model.localLevelId;
    profile->priceOfLastOpenedLevel = model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel() : 0;
    profile->NotifyAboutUpdating();
  }
  gameWasStarted_ = true;
}

// Both modules are checked before anything is written, so a false result leaves the record
// untouched. The price goes into the level's own prices object, where OnGameSessionStart() reads
// it again; a level without prices is accepted. Without a profile the glade is 1.
bool RadevoStartGameManager::CompleteRecord(GameSessionModel& model) {
  const auto profile = Profile();
  CoinPricesRewardsManager* prices = S().coinPrices.get();
  BetManager* bet = S().betManager.get();
  if (!prices) {
    Fail("no coin prices module (CoinPricesRewardsManager)");
    return false;
  }
  if (!bet) {
    Fail("no bet module (BetManager)");
    return false;
  }
  if (model.LevelModel && model.LevelModel->prices) model.LevelModel->prices->SetPriceOfLevel(prices->GetLevelPrice());
  model.bet = bet->GetBet();
  model.gladeId = profile ? profile->CurrentGladeId() : 1;
  return true;
}

std::shared_ptr<GameSessionModel> RadevoStartGameManager::CreateGameSessionModel() {
  const auto profile = Profile();
  RadevoLevelProgressManager* progress = S().levelProgress.get();
  if (!profile) {
    Fail("no player profile");
    return nullptr;
  }
  if (!progress) {
    Fail("no level progress (RadevoLevelProgressManager)");
    return nullptr;
  }
  const int32_t next = profile->CompleteLevelsAmount() + 1;
  std::shared_ptr<GameSessionModel> model;
  int32_t ftueLevel = 0;
  if (S().tryGetFtueLevel && S().tryGetFtueLevel(ftueLevel)) {
    GameModelResult built = progress->GetEventFtueGameModel(next, ftueLevel, profile->LastPlayedLevelIndex());
    if (!built.ok()) {
      Fail(built.error);
      return nullptr;
    }
    model = built.model;
    model->HasLiveOpsEventFTUE = true;
    // Playing an event's first-time level does not move the player along the level list.
    model->localLevelId = profile->LastPlayedLevelIndex();
  } else {
    const std::vector<Mechanics> exceptions = GetMechanicExceptionsList();
    for (int32_t attempt = 0; attempt < kMechanicExceptionAttempts; ++attempt) {
      // LastPlayedLevelIndex() is read anew each time, which is what makes a retry differ: if the
      // record with localLevelId 7 is held back, 7 is stored below and the next call starts from
      // 7.
      GameModelResult built = progress->GetGameModel(next, profile->LastPlayedLevelIndex());
      if (!built.ok()) {
        Fail(built.error);
        return nullptr;
      }
      model = built.model;
      if (exceptions.empty()) break;
      // Only the level's list of mechanics is compared here; the kinds of its cards are not looked
      // at, unlike in the choice of a hard level.
      const auto& mechanics = model->LevelModel->mechanics;
      const bool excepted = std::any_of(mechanics.begin(), mechanics.end(), [&](const auto& m) {
        return m && std::find(exceptions.begin(), exceptions.end(), m->MechanicsType()) != exceptions.end();
      });
      if (!excepted) break;
      // The next attempt picks a later file; after the last attempt this record is played anyway.
      profile->SetLastPlayedLevelIndex(model->localLevelId);
    }
  }
  if (!CompleteRecord(*model)) return nullptr;
  return model;
}

}  // namespace Tillbrook::Game
