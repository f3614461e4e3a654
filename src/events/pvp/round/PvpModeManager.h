#pragma once
// What makes a round a duel: the opponent's table beside the player's. The mode manager builds that
// table over a copy of the player's round (its own card registry, open deck, queries, deck, boosters
// and deal), lays the player's level out on it with the values the player's deal has given so far,
// and makes the simulated opponent from the duel's opponent record. It opens the duel as the player's
// opening plays: when the player's cards are placed the opponent's fly into place; when the start's
// countdown has played the opponent's open cards turn, the opponent starts 2.2 to 3 seconds later
// and the connection guard 5 seconds later, and the status pop-ups begin. When the opponent stops by
// itself it asks the duel's end to finish (its field cleared, or its decision); when the duel ends
// the mode manager stops the opponent, the end timer, the guard and the pop-ups.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "accounts/PlayerAvatar.h"
#include "data/Knowledge.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/round/PvpConnectionChecker.h"
#include "game/balance/PredictedDealServices.h"
#include "platform/engine/Routine.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class BaseAction;
class CardAction;
class CardStorage;
class CardsAnimationManager;
class FakeOpponentManager;
class GameBalanceManager;
class GameSessionModel;
class ICardsFactory;
class IUndoManager;
class OpenDeckManager;
class OpponentBoostManager;
class OpponentDeckManager;
class OpponentFieldManager;
class PvpCompetitionManager;
class PvpCoreFtueManager;
class PvpScoreManager;
class PvpTimer;
class RoutineManager;
class UnlockedCardManager;
class AddCardsConfigsContainer;

// What the duel round is made with.
struct PvpModeServices {
  // The duel event: the opponent's record and the duel's configuration.
  std::shared_ptr<PvpCompetitionManager> duels;
  // The opponent's cards (the scene's view factory over the opponent's card factory).
  std::shared_ptr<ICardsFactory> opponentCards;
  // The round's routine host (the opponent plays on it; the delayed starts wait on it).
  RoutineManager* routineManager = nullptr;
  // The deal's configurations and split tests (the opponent's deal is made as the player's).
  std::shared_ptr<AddCardsConfigsContainer> addCards;
  PredictedDealServices deal;
  PvpConnection connection;
  // The player's avatar on the HUD.
  PlayerAvatarData player;
  Platform::RandomGenerator* random = nullptr;  // the game's global one when none
};

class PvpModeManager : public std::enable_shared_from_this<PvpModeManager> {
 public:
  static constexpr float kBotStartMin = 2.2f;
  static constexpr float kBotStartMax = 3.0f;
  static constexpr float kConnectionGuardDelay = 5.0f;

  PvpModeManager();
  ~PvpModeManager();
  PvpModeManager(const PvpModeManager&) = delete;
  PvpModeManager& operator=(const PvpModeManager&) = delete;

  // The scene's parts, set before Prepare.
  std::shared_ptr<OpponentFieldManager> OpponentFieldManager_;
  std::shared_ptr<PvpScoreManager> _scoreManager;
  std::shared_ptr<PvpTimer> _timer;
  std::shared_ptr<PvpConnectionChecker> _pvpConnectionChecker;
  PlayerAvatarData _playerAvatar;
  PlayerAvatarData _opponentAvatar;
  // The first-time lesson's parts: the layer of its tips, the opponent's table on screen and the
  // picture that stands in for it, where its tips point, the round's learning manager's pause, and
  // how a taught knowledge is recorded and reported.
  Platform::Handle<Platform::SceneObject> _overlay;
  Platform::Handle<Platform::SceneObject> _opponentTable;
  Platform::Handle<Platform::SceneObject> _ftueOpponentAvatar;
  Platform::Handle<Platform::SceneObject> _playerScoreTarget;
  Platform::Handle<Platform::SceneObject> _bothScoresTarget;
  Platform::Handle<Platform::SceneObject> _opponentPanelTarget;
  std::function<void(bool paused)> pauseLearning;
  std::function<void(Knowledge)> learn;

  void SetServices(PvpModeServices services) { services_ = std::move(services); }
  // Builds the opponent's table and the opponent, and listens to the player's opening.
  void Prepare(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> playerCardStorage,
               std::weak_ptr<IPvpFinisher> endGameManager, std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
               std::shared_ptr<IUndoManager> playerUndoManager, ActionManager* actionManager);
  // Starts the opponent on its table.
  void ActivateBot();
  // The duel is over (or paused for good): the guard, the opponent, the end timer and the pop-ups
  // stop; the opponent's score is kept in its record.
  void Stop();
  // The player's field cards less the opponent's.
  int32_t GetCardDiff() const;
  void StartTimer(float sec, PvpFinishGameType pvpFinishGameType, bool isPlayerLeader, std::function<void()> onCompleteCallback);
  int32_t GetPlayerScore() const;
  int32_t GetOpponentScore() const;
  // The cards of the player's level.
  int32_t GetMaxScore() const;
  int32_t OpponentFieldCards() const;
  void Destroy();

  const std::shared_ptr<FakeOpponentManager>& Opponent() const { return _opponentManager; }
  const std::shared_ptr<CardStorage>& OpponentCardStorage() const { return _opponentCardStorage; }
  const std::shared_ptr<OpenDeckManager>& OpponentOpenDeck() const { return _opponentOpenDeckManager; }
  const std::shared_ptr<GameSessionModel>& OpponentSession() const { return _opponentGameSessionModel; }
  const std::shared_ptr<PvpCoreFtueManager>& FtueManager() const { return _ftueManager; }
  // Whether this duel is the first-time lesson.
  bool IsTutorial() const;
  bool BotActivated() const { return botActivated_; }
  bool Stopped() const { return stopped_; }

 private:
  void OnNotifierOfAnimationComplete(const std::shared_ptr<CardAction>& action);
  void OnCompleted();
  void OnTimer();
  void CopyDeal();
  Platform::RandomGenerator& Random() const;

  PvpModeServices services_;
  std::shared_ptr<CardStorage> _opponentCardStorage;
  std::shared_ptr<CardStorage> _playerCardStorage;
  std::shared_ptr<UnlockedCardManager> _unlockedCardManager;
  std::shared_ptr<OpenDeckManager> _opponentOpenDeckManager;
  std::shared_ptr<OpponentDeckManager> _deckManager;
  std::shared_ptr<OpponentBoostManager> _boostManager;
  std::shared_ptr<GameBalanceManager> _gameBalanceManager;
  std::shared_ptr<FakeOpponentManager> _opponentManager;
  std::shared_ptr<GameSessionModel> _playerGameSessionModel;
  std::shared_ptr<GameSessionModel> _opponentGameSessionModel;
  std::shared_ptr<IUndoManager> _opponentUndoManager;
  std::shared_ptr<IUndoManager> _playerUndoManager;
  std::weak_ptr<IPvpFinisher> _endGameManager;
  std::shared_ptr<CardsAnimationManager> _cardsAnimationManager;
  std::shared_ptr<PvpCoreFtueManager> _ftueManager;
  ActionManager* actionManager_ = nullptr;
  std::optional<FakeOpponentData> opponentData_;
  Platform::RoutineHandle _startBotRoutine;
  Platform::RoutineHandle _startGuardRoutine;
  Platform::HandlerId notices_ = 0, completed_ = 0, timer_ = 0;
  bool botActivated_ = false;
  bool stopped_ = false;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
