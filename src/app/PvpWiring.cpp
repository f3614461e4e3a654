/*
 * Connects the duel scene, the opponent's card art and the duel round starter to the running
 * modules. The scene callback runs for a new duel screen and fills its services, partly with
 * values fixed at that moment and partly with functions that ask again on each call.
 * AddDuelResources has to run before a screen is made if the screen is to share the registered
 * card factory.
 */
#include "app/PvpWiring.h"

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/round/OpponentCards.h"
#include "events/pvp/round/PvpConnectionChecker.h"
#include "events/pvp/round/PvpGameScreen.h"
#include "events/pvp/round/PvpStartGameManager.h"
#include "liveops/LiveOpsManager.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "round/start/GameStarter.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"

namespace Tillbrook::Game {

namespace {

std::shared_ptr<PvpCompetitionManager> RunningDuels() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  // The cast gives null both when no such manager exists and when it has another type, so callers
  // have one case to test.
  return std::dynamic_pointer_cast<PvpCompetitionManager>(modules.front()->ManagerOfType("PvpCompetition"));
}

// The resource module's factory of the opponent's card art (AddDuelResources).
std::shared_ptr<OpponentCardsFactory> OpponentCards() {
  // The search goes by type, so the first matching factory in the list is the one used.
  for (const auto& f : Corvanta::Core::ResourceManagement::BaseResourceManager::factories())
    if (auto cards = std::dynamic_pointer_cast<OpponentCardsFactory>(f)) return cards;
  return nullptr;
}

// The connection the duel guards: the server's, when the deployment names one; a build that plays
// offline has none to lose.
PvpConnection ServerConnection() {
  PvpConnection connection;
  const auto starters = AppManager::GetInheritorsOf<BackendServerStarter>();
  BackendServer* server = starters.empty() ? nullptr : starters.front()->backendServer();
  // With no server or an empty address the connection goes back as constructed, with neither
  // isOnline nor status set.
  if (!server || server->Settings().serverUrl.empty()) return connection;
  // The function may outlive the starter, hence the handle. A starter or server that has gone
  // reads as offline.
  connection.isOnline = [handle = Platform::SceneObject::HandleOf(starters.front())] {
    BackendServerStarter* s = handle.get();
    return s && s->backendServer() && s->backendServer()->IsOnline();
  };
  // A plain pointer into the server object, unlike the guarded function above: it is valid only
  // while that server lives.
  connection.status = &server->ConnectionStatus;
  return connection;
}

}  // namespace

void RegisterDuelScene(Platform::SceneManager& scenes, std::function<void(RadevoGameScreen&)> wireRound) {
  PvpReconnectionDialog::RegisterTemplate();
  PvpPauseExpiredDialog::RegisterTemplate();
  PvpGameScreen::RegisterScene(scenes, [wireRound = std::move(wireRound)](PvpGameScreen& screen) {
    if (wireRound) wireRound(screen);
    PvpScreenServices s;
    // The function itself is passed, not its result, so the screen sees the event that runs when
    // it asks.
    s.duels = RunningDuels;
    s.opponentCards = OpponentCards();
    // Gives the screen a factory of its own when none is registered, so this service is never
    // null.
    if (!s.opponentCards) s.opponentCards = std::make_shared<OpponentCardsFactory>();
    s.connection = ServerConnection();
    s.player = [] {
      PlayerAvatarData player;
      const auto duels = RunningDuels();
      // The local duels pointer keeps the event alive while services points into it. Missing
      // sources leave their fields at the defaults.
      const PvpCompetitionServices* services = duels ? &duels->services() : nullptr;
      if (services && services->userName) player.UserName = services->userName();
      if (services && services->playerRank) player.Rank = services->playerRank();
      const auto data = AppManager::GetInheritorsOf<DataManager>();
      if (!data.empty() && data.front()->Profile()) player.CountryCode = data.front()->Profile()->CountryCode();
      return player;
    };
    screen.SetPvpServices(std::move(s));
  });
}

void AddDuelResources() {
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(std::make_shared<OpponentCardsFactory>());
}

std::unique_ptr<IPvpGameStarter> MakeDuelStarter() {
  // The running event and the level progress are both read now. The starter keeps this event, or
  // null if none runs, so make a new starter once the event changes.
  return std::make_unique<PvpGameStarter>(
      std::make_unique<PvpStartGameManager>(RunningDuels(), GameStarter::Services().levelProgress));
}

}  // namespace Tillbrook::Game
