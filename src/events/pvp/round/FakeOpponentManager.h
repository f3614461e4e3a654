#pragma once
// The duel opponent's brain. One step at a time the simulated opponent drops a field card of its
// small table onto its open deck, draws the next deck card, or uses one of its two boosters (a wild
// card, or five extra deck cards), and waits after each step. How good and how fast it is comes from
// its skill record (FakeOpponentData): the delays after a drop and after a draw, the chance of
// missing a possible drop, and how often it may use each booster.
//
// A step: the opponent drops the first card of the longest chain its available field cards make
// from its open card (seven cards at most; among equally long chains the first found, walking the
// field in its order), unless it misses that turn: a miss needs at least 4 cards on its field, a
// draw against the chance, and no miss just before (two misses never follow each other without a
// drop or a wild card between them). Otherwise it draws, or, with an empty deck, does nothing.
// After the wait it decides on its boosters: stuck with a chain to play or a single card, a wild
// card; stuck with an empty deck, the extra cards, the last of which waits until the player has
// added cards as often as the record says (the opponent then tells once that it waits for the
// player); stuck with nothing left to use, it stops playing. Its waits are drawn from its delays,
// slower while it leads and faster while it trails by the duel's number of cards.
//
// The play runs as a routine on its host over many frames and goes at least one frame per pass,
// so an opponent whose delays are 0 never holds the main loop. Stopping it raises nothing; it
// raises OnComplete when it ends by itself (its field cleared, or nothing left to use).
#include <cstdint>
#include <memory>

#include "data/DataTypes.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class OpenDeckManager;
class OpponentBoostManager;
class OpponentDeckManager;
class OpponentFieldManager;
class RoutineManager;
class UnlockedCardManager;

class FakeOpponentManager {
 public:
  enum class OpponentActionType : int32_t { None = 0, DropCard = 1, TakeCard = 2 };
  static constexpr int32_t MAX_ITERATION_FOR_CHAIN = 7;
  // The player's uses of the extra cards the last extra cards wait for.
  static constexpr const char* kPlayersAddCards = "ADD_CARDS_TO_DECK";
  // The wait of an opponent that waits for the player's extra cards.
  static constexpr float kWaitForPlayerSeconds = 2.0f;

  // `random`: the game's global generator when none.
  FakeOpponentManager(RoutineManager* routineManager, FakeOpponentData opponentData, Platform::RandomGenerator* random = nullptr);
  ~FakeOpponentManager();
  FakeOpponentManager(const FakeOpponentManager&) = delete;
  FakeOpponentManager& operator=(const FakeOpponentManager&) = delete;

  // Raised once, when the opponent is out of moves and waits for the player's extra cards.
  Platform::Event<> OnTimer;
  // Raised when the opponent stops playing by itself.
  Platform::Event<> OnComplete;
  // Raised just before a booster takes effect: freeWildCard or freeExtraCards.
  Platform::Event<RewardTypes> OnUseBooster;

  void SetSpeed(float coefSlowDownOpponent, float coefSpeedUpOpponent, int32_t diffCardsToChangeOpponentSpeed);
  // The record in use from now (its per-round counters count on in it).
  void ChangeOpponentData(FakeOpponentData data) { _opponentData = std::move(data); }
  const FakeOpponentData& OpponentData() const { return _opponentData; }

  void Start(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CardStorage> playerCardStorage,
             std::shared_ptr<UnlockedCardManager> unlockedCardManager, std::shared_ptr<OpenDeckManager> openDeckManager,
             std::shared_ptr<OpponentFieldManager> fieldManager, std::shared_ptr<OpponentDeckManager> deckManager,
             std::shared_ptr<OpponentBoostManager> boostManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
             std::shared_ptr<GameSessionModel> opponentGameSessionModel, std::shared_ptr<GameSessionModel> playerGameSessionModel,
             std::shared_ptr<const PvpCompetitionConfig> config);
  // Ends the play where it waits; OnComplete is not raised.
  void Stop();
  void Pause() { _onPause = true; }
  void Continue() { _onPause = false; }
  // A wild card on the open deck, counted nowhere (the tutorial's).
  void UseWildCard();
  void Destroy() { Stop(); }

  bool IsRunning() const { return _isRunning; }
  bool IsPaused() const { return _onPause; }

  // ---- one step and its parts, as the play routine takes them ----
  // The field cards the opponent can play from: free, uncovered, with a value, in the field's order.
  CardList AvailableOpenCards() const;
  // The longest sequence of `cards` playable one after another onto `card`, seven at most; the
  // first found among the equally long.
  static CardList Find(const BaseCard& card, const CardList& cards, int32_t depth);
  // Some card of `cards` starts a chain of at least `minLength` of them.
  static bool HasChainOnField(const CardList& cards, int32_t minLength);
  // One step; the seconds to wait after it.
  float DoAction();
  float GetDelay(OpponentActionType kind);
  float PlayWithWildCard();
  float PlayWithAdditionalCard();

 private:
  Platform::Routine Play();
  int32_t FieldCount() const;
  bool FieldIsEmpty() const { return FieldCount() == 0; }
  Platform::RandomGenerator& Random() const;

  std::shared_ptr<CardStorage> _cardStorage;
  std::shared_ptr<UnlockedCardManager> _unlockedCardManager;
  std::shared_ptr<OpenDeckManager> _openDeckManager;
  std::shared_ptr<OpponentFieldManager> _fieldManager;
  std::shared_ptr<OpponentDeckManager> _deckManager;
  RoutineManager* _routineManager;
  std::shared_ptr<GameBalanceManager> _gameBalanceManager;
  std::shared_ptr<GameSessionModel> _playerGameSessionModel;
  std::shared_ptr<GameSessionModel> _opponentGameSessionModel;
  std::shared_ptr<const PvpCompetitionConfig> _config;
  bool _isRunning = false;
  bool _onPause = false;
  bool _onTimer = false;
  bool _isMissingTurnLocked = false;
  std::shared_ptr<OpponentBoostManager> _boostManager;
  FakeOpponentData _opponentData;
  Platform::RoutineHandle _routine;
  std::shared_ptr<CardStorage> _playerCardStorage;
  float _coefSlowDownOpponent = 1;
  float _coefSpeedUpOpponent = 1;
  int32_t _diffCardsToChangeOpponentSpeed = 0;
  Platform::RandomGenerator* random_;
};

}  // namespace Tillbrook::Game
