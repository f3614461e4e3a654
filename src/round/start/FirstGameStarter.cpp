/*
 * Starts a round on a shorter path than the shared sequence in GameStarter: it builds the record,
 * makes it current, starts it and books the start, with no charge, boosters or scene switch.
 * StartFirstGame drives it with a starter that lives for that one call. The checks that can refuse
 * come before the record is made current, so there is no snapshot to roll back. Refusals leave
 * their reason in lastError_, which StartFirstGame logs and reports as a start-up failure.
 */
#include "round/start/FirstGameStarter.h"

#include "core/BaseAppManager.h"
#include "data/UserProfileData.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/start/LevelStartAnalytics.h"

namespace Tillbrook::Game {

FirstGameStarter::FirstGameStarter(ActionManager* /*actionManager*/) : GameStarter({}) {}

std::shared_ptr<GameSessionModel> FirstGameStarter::CreateGameSessionModel() {
  RadevoLevelProgressManager* progress = S().levelProgress.get();
  if (!progress) {
    Fail("no level progress (RadevoLevelProgressManager)");
    return nullptr;
  }
  GameModelResult built = progress->GetGameModel(1, 0);
  if (!built.ok()) {
    Fail(built.error);
    return nullptr;
  }
  return built.model;
}

StartGameResult FirstGameStarter::StartGame(const std::string& /*from*/, std::shared_ptr<GameSessionModel> /*gameSessionModel*/) {
  lastError_.clear();
  // Read before the record is built, so a missing module refuses the start while the current round
  // is still the old one.
  CoinPricesRewardsManager* prices = S().coinPrices.get();
  if (!prices) {
    Fail("no coin prices module (CoinPricesRewardsManager)");
    return StartGameResult::Failed;
  }
  const auto model = CreateGameSessionModel();
  // CreateGameSessionModel has already stored the reason through Fail, so LastError is filled
  // here.
  if (!model) return StartGameResult::NoLevel;
  // The record carries the level price although this path withdraws nothing.
  if (model->LevelModel && model->LevelModel->prices) model->LevelModel->prices->SetPriceOfLevel(prices->GetLevelPrice());
  model->bet = 1;
  model->gladeId = 1;
  Sessions().SetGame(model);
  OnGameSessionStart(*model);
  BeginLearningStep(*model);
  model->Start(false, true);
  if (EconomicManager* economics = S().economicManager.get())
    economics->GameWasStarted(model);
  else
    Platform::Log::Error("GameStarter:", "no balance module; the first round's start is not booked there");
  const auto profile = Profile();
  // The event names kFrom as its origin; the from argument is ignored.
  SendAnalytics(Analytics::LevelStartEvent(*model, kFrom, false, profile.get()));
  if (profile) profile->SetLevelsOnGlade(profile->LevelsOnGlade() + 1);
  return StartGameResult::Started;
}

void FirstGameStarter::StartFirstGame(ActionManager* actionManager, const std::string& from) {
  FirstGameStarter starter(actionManager);
  const StartGameResult result = starter.StartGame(from, nullptr);
  if (result != StartGameResult::Started) {
    Platform::Log::Error("GameStarter:", std::string("the first round did not start (") + StartGameResultName(result) +
                                             "): " + starter.LastError());
    // The start-up goes into that round: without it there is nothing to show.
    Corvanta::Core::Structure::BaseAppManager::ReportStartUpFailureOfApp(
        "the first round could not start: " +
        (starter.LastError().empty() ? std::string(StartGameResultName(result)) : starter.LastError()));
  }
}

}  // namespace Tillbrook::Game
