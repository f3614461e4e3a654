#pragma once
// The state of one round from the level start until the player has left it: which level, how it
// is played, what came of it. Kept in memory only (GameSessionStorage), never saved as such.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameBalancers.h"
#include "game/mechanics/Mechanics.h"
#include "game/table/GameResult.h"
#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

class CardStorage;

// A step record of the map's level progress; the round needs its global level number.
class ILevelProgressStep {
 public:
  virtual ~ILevelProgressStep() = default;
  // The Id of the catalog record linked to the step: the level's number on the map.
  virtual int32_t GlobalLevelId() const = 0;
};

// What the round record needs of the rest of the game. The application fills these at start-up;
// until then the clock is the system clock and no experience is booked.
struct GameSessionServices {
  std::function<int64_t()> now;           // Unix milliseconds
  std::function<int32_t()> profileStars;  // the player's stars
  std::function<void(std::string_view source, float multiplier)> addPendingExperience;
};

class GameSessionModel {
 public:
  GameSessionModel(::Tillbrook::Game::GameType gameType, LevelModelPtr levelModel,
                   std::shared_ptr<ILevelProgressStep> levelProgress);
  GameSessionModel(::Tillbrook::Game::GameType gameType, LevelModelPtr levelModel,
                   std::shared_ptr<ILevelProgressStep> levelProgress, int32_t globalLevelId, int32_t localLevelId,
                   std::string levelFileName);

  bool doesReplay = false;
  bool isNewLevelForUser = false;
  bool started = false;
  std::map<std::string, int32_t> usedHelpers;
  std::vector<std::string> usedBoosters;
  std::optional<std::string> Id;  // a GUID from Start; empty after End
  int32_t globalLevelId = 0;
  int32_t localLevelId = 0;
  PrestigeLevelType prestigeLevelType = PrestigeLevelType::None;
  ::Tillbrook::Game::GameType GameType;
  LevelModelPtr LevelModel;
  std::shared_ptr<ILevelProgressStep> LevelProgress;
  GameResultTypes ResultType = GameResultTypes::NONE;
  ::Tillbrook::Game::GameResultReasonTypes GameResultReasonTypes = ::Tillbrook::Game::GameResultReasonTypes::NONE;
  ::Tillbrook::Game::Decision Decision = ::Tillbrook::Game::Decision::NONE;
  int32_t CollectedCoins = 0;
  int32_t UnusedCardsBonusCoins = 0;
  int32_t BonusCoins = 0;
  int32_t CardRemainsOnHands = 0;
  int32_t CardRemainsOnField = 0;
  int32_t BonusModifier = 0;
  int32_t baseLuckyIndex = 0;
  int32_t targetGoldIndex = 0;
  int32_t totalLuckyIndex = 0;
  int64_t targetCoins = 0;
  int32_t swappedLevelBy = -1;
  GameBalancers TypeOfBalancer = GameBalancers::Default;
  bool isForcesBalancer = false;
  bool loseLimited = false;
  bool triedToLeaveGame = false;
  int32_t gladeId = 0;
  std::optional<std::string> LevelFileName;
  int32_t bet = 1;
  float rewardMultiplier = 1.0f;
  int32_t paidCoinsForLevel = 0;
  int32_t PendingStars = 0;
  int32_t IndexInChain = 1;
  GamePredictionLock PredictionLocker = GamePredictionLock::None;
  Mechanics ActiveTutorialMechanicType = Mechanics::NONE;
  bool HasLiveOpsEventFTUE = false;
  int32_t SkippedTurnCounter = 0;
  int32_t UnusedCards = 0;

  int32_t Stars() const { return stars_; }
  void SetStars(int32_t stars) { stars_ = stars; }
  int64_t TimeStart() const { return timeStart_; }

  // Stores both flags, marks the record started, new helper and booster lists, a new GUID.
  void Start(bool doesReplay, bool isNewLevelForUser);
  // The record is no longer the active round.
  void End() { Id = std::string(); }
  bool WasFinished() const { return ResultType != GameResultTypes::NONE; }
  bool IsVictory() const { return GameResult::IsVictory(ResultType); }
  int64_t TimeFromStart() const;
  // A new record over a copy of the layout: the same kind and progress step; the luck indices,
  // prestige, replay flag, predicted outcome and its flags copied; all else at its start value.
  std::shared_ptr<GameSessionModel> Clone() const;
  // Field and deck counts from the registry.
  void UpdateCardsAmount(const CardStorage& cardStorage);
  // Takes every field of the record of the same moment on another table; the level played and
  // the progress step stay this record's own.
  void CopyStateFrom(const GameSessionModel& source) {
    auto level = LevelModel;
    auto progress = LevelProgress;
    *this = source;
    LevelModel = std::move(level);
    LevelProgress = std::move(progress);
  }
  // Counts a use of an in-round helper; with stars in the profile the helper also earns
  // experience.
  void OnUseHelper(const std::string& boosterActionName);
  void OnUseBooster(const std::string& boosterName) { usedBoosters.push_back(boosterName); }

  // "UNDO", "ADD_CARDS_TO_DECK" and "GET_WILD_CARD" earn experience of their source.
  static void AddXpForBooster(std::string_view boosterActionName);
  // The experience source of a helper ("useUndo"), or empty for one that earns none.
  static std::string_view ExperienceSourceOf(std::string_view boosterActionName);

  static GameSessionServices& Services();
  static int64_t Now();
  // A new 36-character lower-case hyphenated GUID.
  static std::string NewGuid();

 private:
  int32_t stars_ = 0;
  int64_t timeStart_ = 0;
};

// The holder of the current round record, in memory only. The composition root makes one and hands
// it to the level starts (which set the record) and the round screens (which find it there).
class GameSessionStorage {
 public:
  void SetGame(std::shared_ptr<GameSessionModel> model) { gameSessionModel_ = std::move(model); }
  // The current record between its Start and its End; none otherwise.
  std::shared_ptr<GameSessionModel> GetActiveGameSessionModel() const;
  // The current record whatever its state.
  std::shared_ptr<GameSessionModel> GetLastGame() const { return gameSessionModel_; }
  void Reset() { gameSessionModel_.reset(); }

 private:
  std::shared_ptr<GameSessionModel> gameSessionModel_;
};

}  // namespace Tillbrook::Game
