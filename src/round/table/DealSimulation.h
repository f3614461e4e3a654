#pragma once
// Plays whole rounds of a level headless with the predicted-result deal and a simple player, to
// see how often the prediction comes true. The round is the real one, built by the round model
// as the game screen builds it, over an action queue in fast mode, with its taps delivered as
// the touch path delivers them. The level start turns the deck's top card onto the open
// deck; a cleared field brings the next pattern (the door's signal), as the pattern manager does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "game/table/BaseCard.h"
#include "game/table/GameResult.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

class ActionManager;
class GameBalanceManager;
class CardStorage;
class GameSessionModel;
class ICardCoinsManager;
class PredictedResultGameBalanceManager;
class RoundModel;
class UnlockedCardManager;
struct PredictedDealServices;

class DealRound;

struct DealSimulationOptions {
  GameBalancers outcome = GameBalancers::VictoryWith0Cards;
  uint32_t seed = 1;
  int32_t moreTruthfulBalanceCohort = 0;  // 2 or more: the mistake queue is on
  int32_t newChainGeneratorCohort = 0;    // 2 or more: the weighted generator
  // The player draws with this chance although a field card fits (a mistake). 0: greedy.
  float mistakeRate = 0.0f;
  int32_t maxTaps = 1000;
  // The level's own deal, as a round whose predicted outcome is Default plays, instead of the
  // predicted-result deal (the outcome is then not followed).
  bool levelDeal = false;
  // The round's log keeps its history (the default); a player that never reads it back (the
  // instant bot) turns it off, and the actions are let go once handled.
  bool keepLog = true;
  // The coins put on the field's cards (the round model's factory, as the game's round screen makes
  // them); none puts none. They draw from the deal's sequence where the game's round draws them.
  std::function<std::shared_ptr<ICardCoinsManager>(const RoundModel&)> makeCoins;
  // Which playable field card the player plays; the first in table order when empty.
  std::function<CardPtr(const CardList& playable, const DealRound& round)> choose;
};

struct DealRoundResult {
  GameResultTypes result = GameResultTypes::NONE;  // VICTORY or DEFEAT; NONE if it never ended
  int32_t deckLeft = 0;                            // deck cards when the round ended
  int32_t fieldLeft = 0;                           // field and waiting pattern cards
  int32_t plans = 0;                               // plans the deal made
  int32_t patterns = 1;                            // patterns played (each starts a plan)
  int32_t skippedTurns = 0;                        // changes by mistake (the round record's counter)
  int32_t mistakes = 0;                            // draws while a field card fitted
  int32_t taps = 0;
  GameBalancers finalBehaviour = GameBalancers::None;
  std::string error;  // why the round could not be played
  // Plans beyond the one each pattern starts with.
  int32_t Replans() const { return plans - patterns; }
};

// One round being played. Build it, Start() it, then Step() until it ends (or tap by hand).
class DealRound {
 public:
  DealRound(const std::string& levelText, const std::string& levelName, const DealSimulationOptions& options);
  // A round of a level already read and checked: the round plays on `level` itself and changes
  // it, so each round is given its own copy (tools that play one level many times read it once).
  DealRound(LevelModelPtr level, const std::string& levelName, const DealSimulationOptions& options);
  ~DealRound();
  DealRound(const DealRound&) = delete;
  DealRound& operator=(const DealRound&) = delete;

  // Why the round cannot be played (a level that does not load); empty when it can.
  const std::string& error() const { return error_; }
  // Seeds the global generator, builds the managers, lets the deal plan and plays the level
  // start (the deck's top card onto the open deck). False when the level did not load.
  bool Start();
  // Instead of Start(): this round becomes a copy of another round of the same level and
  // options at its present moment. It is laid out as Start() lays it out but without the deal's
  // first plan or the level start, then every manager takes its source's state (cards, piles,
  // field queries, deal, field, deck, round record, log counters, deck clock); the global
  // generator's state of that moment is kept to Resume() with, and left as it was. False (with
  // the reason in `why`) when the source holds what a copy does not take (a mechanic, a card
  // class with a state of its own); the round is then not to be played.
  bool StartAsCopyOf(const DealRound& source, std::string* why = nullptr);
  // Sets the global generator to the copied moment's state.
  void Resume() const;
  // One move of the player, or the next pattern when the field is clear; false once the round
  // has ended (result() tells how).
  bool Step();
  // With the field cleared, lays out the next pattern and lets the deal plan for it, as the
  // pattern manager does on the door's signal; false when no pattern waits.
  bool BringNextPattern();
  // A tap as the game screen routes it: the deal, the field, the draw deck.
  void Tap(const CardPtr& card);
  GameResultTypes result() const { return result_; }
  // The result record of the round so far.
  DealRoundResult Summary() const;

  const std::shared_ptr<PredictedResultGameBalanceManager>& deal() const { return deal_; }
  // The field cards a tap would play now.
  CardList PlayableFieldCards() const;
  const std::shared_ptr<CardStorage>& storage() const { return storage_; }
  const std::shared_ptr<UnlockedCardManager>& unlocked() const { return unlocked_; }
  const std::shared_ptr<GameSessionModel>& session() const { return session_; }
  RoundModel* round() const { return round_.get(); }
  ActionManager* queue() const { return queue_.get(); }

 private:
  bool Build();  // Start() without the first plan and the level start
  bool CopyStateFrom(const DealRound& source, std::string* why);

  DealSimulationOptions options_;
  std::string levelText_;
  std::string levelName_;
  LevelModelPtr level_;  // given read; the text is not read then
  std::string error_;
  Platform::RandomGenerator player_;
  std::unique_ptr<ActionManager> queue_;
  std::shared_ptr<GameSessionModel> session_;
  std::unique_ptr<RoundModel> round_;
  std::shared_ptr<CardStorage> storage_;
  std::shared_ptr<UnlockedCardManager> unlocked_;
  std::shared_ptr<PredictedResultGameBalanceManager> deal_;
  std::shared_ptr<GameBalanceManager> anyDeal_;  // the deal in play, of either kind
  double clock_ = 0;
  Platform::RandomGenerator::State copiedRandom_{};
  GameResultTypes result_ = GameResultTypes::NONE;
  int32_t taps_ = 0;
  int32_t mistakes_ = 0;
  int32_t patterns_ = 1;
};

// The level end's rule: a victory prediction came true with a victory, any other with a defeat.
bool PredictionCameTrue(GameBalancers predicted, GameResultTypes result);

// One round of the level text. The global random generator is seeded with the options' seed.
DealRoundResult PlayDealRound(const std::string& levelText, const std::string& levelName, const DealSimulationOptions& options);

// The outcomes the predicted-result deal serves with a behaviour of their own.
const std::vector<GameBalancers>& SimulatedOutcomes();

}  // namespace Tillbrook::Game
