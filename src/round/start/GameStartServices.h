#pragma once
// The collaborators of the level start. The composition root fills what was left empty when the
// application object prepares (the first module of each class); a start that still lacks a module it
// cannot do without is refused before anything changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/mechanics/Mechanics.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class BetManager;
class CoinPricesRewardsManager;
class EconomicManager;
class GameBoostersManager;
class GameSessionStorage;
class RadevoLevelProgressManager;
class UserProfileData;

struct GameStartServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;  // default: the data module's
  Platform::Handle<AccountantManager> accountant;
  Platform::Handle<EconomicManager> economicManager;
  Platform::Handle<BetManager> betManager;
  Platform::Handle<GameBoostersManager> boostersManager;
  Platform::Handle<CoinPricesRewardsManager> coinPrices;
  // The map's level progress (the data module keeps it).
  std::shared_ptr<RadevoLevelProgressManager> levelProgress;
  // The main action queue (the market request is queued there); default the application's.
  ActionManager* actionManager = nullptr;
  // default: the application's analytics module.
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
  // The play session: a played level by name, and its number (1 for the first session).
  std::function<void(const std::string& levelName)> addSessionLevel;
  std::function<int64_t()> sessionIndex;
  // A first-time level of a running live-ops event to play instead of the next level.
  std::function<bool(int32_t& levelNumber)> tryGetFtueLevel;
  // The name of the duel's last opponent's difficulty, for the level-start event of a duel.
  std::function<std::optional<std::string>()> lastOpponentDifficulty;
  // Whether the player still has knowledge of the mechanic to learn (hard levels skip those).
  std::function<bool(Mechanics)> hasKnowledgeToLearn;
  // Whether the scene can be switched to now, and the switch itself (behind the hint cover, the
  // current scene kept); default the application's screen module. Each answers false with the
  // reason when it cannot.
  std::function<bool(const std::string& sceneName, std::string& error)> canSwitchScene;
  std::function<bool(const std::string& sceneName, std::string& error)> switchScene;
  // The holder of the current round record: a start sets the record of the round it starts.
  std::shared_ptr<GameSessionStorage> sessions;
};

}  // namespace Tillbrook::Game
