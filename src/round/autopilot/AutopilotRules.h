#pragma once
// What the autopilot does on its turn, as a model of the table it sees: the first card of the
// longest chain from the open card (seven cards deep at most), now and then passing a one-card
// chain to draw instead (once in the autopilot's life), a draw when nothing fits, and, stuck,
// which of the round's two bought helpers it asks for. It asks for help a limited number of
// times: a round that still needs help after that is left to the developer.
#include <cstdint>
#include <vector>

#include "platform/engine/Random.h"

namespace Tillbrook::Game {

class CardModel;

// The table as the autopilot's turn reads it.
struct AutopilotTable {
  const CardModel* openTop = nullptr;        // the open deck's top card; none while it is empty
  std::vector<const CardModel*> candidates;  // free, valued field cards with no mechanic lock, in table order
  int32_t fieldCards = 0;                    // every card on the field
  bool deckHasCards = false;
};

class AutopilotRules {
 public:
  static constexpr int32_t MAX_ITERATION_FOR_CHAIN = 7;
  // The passes the counter allows; the one-pass rule below stops it at one.
  static constexpr int32_t MAX_MISSING_TURNS = 6;
  // The autopilot buys at most this many helpers in a round; then it stops and says so.
  static constexpr int32_t MAX_HELP_REQUESTS = 6;
  static constexpr float kPassChance = 0.5f;
  static constexpr float kPausePerBonusCard = 0.8f;  // seconds for each card an opened bonus card adds

  enum class Move { Drop, Pass, Draw, Nothing };
  struct Turn {
    Move move = Move::Nothing;
    int32_t card = -1;   // the candidate dropped (Drop)
    bool draws = false;  // a pass draws when the deck has cards
    int32_t chainLength = 0;
  };
  // One turn. The random roll is drawn only when every other condition of a pass holds.
  Turn ChooseTurn(const AutopilotTable& table, Platform::RandomGenerator& random);

  enum class Help { WildCard, ExtraCards };
  // The helper for a stuck table: the wild card when the chain from the open card has more than 2
  // cards or as many as the field holds, else the extra cards (bought without drawing).
  static Help ChooseHelp(int32_t chainLength, int32_t fieldCards);
  static int32_t ChainLength(const AutopilotTable& table);

  // Whether another helper may be asked for in this round, and counting one that was.
  bool MayAskForHelp() const { return helpRequests_ < MAX_HELP_REQUESTS; }
  void CountHelpRequest() { ++helpRequests_; }
  int32_t helpRequests() const { return helpRequests_; }
  // A new round: the chain and help counts start again; the pass counters do not (one pass in the
  // autopilot's life).
  void StartRound() {
    chain_ = 0;
    countOfTurns_ = 0;
    helpRequests_ = 0;
  }
  void CountTurn() { ++countOfTurns_; }

  // The pause after a drop: kPausePerBonusCard for every card that the first bonus card among the
  // cards the drop opened adds to the deck; 0 when it opened none.
  static float PauseAfterDrop(const std::vector<const CardModel*>& opened);

  int32_t chain() const { return chain_; }
  int32_t countOfTurns() const { return countOfTurns_; }
  int32_t missingTurnCounter() const { return missingTurnCounter_; }
  bool prevTurnWasMissing() const { return prevTurnWasMissing_; }

 private:
  int32_t chain_ = 0;  // cards dropped since the last draw
  int32_t countOfTurns_ = 0;
  int32_t missingTurnCounter_ = 0;
  bool prevTurnWasMissing_ = false;  // set at the first pass, never cleared
  int32_t helpRequests_ = 0;
};

}  // namespace Tillbrook::Game
