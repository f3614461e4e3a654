#pragma once
// The instant bot that measures a level: it plays whole rounds inside one call, with the game's
// own table rules and deal, always taking the first card of the longest chain it can see and
// drawing when none fits. When a round gets stuck it is recorded as lost at that moment and then
// replayed twice from that same moment, once with the five extra cards and once with a wild card,
// to learn whether each helper would have saved it.
//
// A level is read and checked once (BotLevel); every round plays its own copy of the layout, so
// building a round reads no text. A level whose mechanics have rules of their own (locks, baskets,
// bombs, doors...) is played on the round's screen, as the game plays it (without views, with
// instant card moves), and each of its tables reads the level again, since a copy would share the
// mechanics' state. The round is seeded, so a round is a function of its level, its seed and its
// deal. Each round pays as the game's round pays: the game's own coin flow and streak play beside
// its table, and draw from the deal's sequence where the game's round draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "game/table/LevelModel.h"
#include "game/table/LongestChain.h"

namespace Tillbrook::Game {

class CardCoinsBalance;
class CardModel;
class CardStorage;
class RoundModel;
struct RadevoPrices;

// One bot round. Its figures are the round's own, as the game's round pays them: the stars of the
// streak, the coins found on dropped cards and paid for each drop, the streak's coin rewards and
// the end bonus on those, and on a won round the coins of the cards left in the deck. The score
// reads 0: a regular round builds no star meter, so it has none.
struct ResultOfTestGame {
  bool won = false;                               // cleared without any helper
  bool haveWonAfterUsingWildCard = false;         // the wild-card replay cleared the field
  bool haveWonAfterUsingAdditionalCards = false;  // the extra-cards replay cleared the field
  bool winningTurn = false;                       // deck and field both empty when recorded
  int32_t countOfChains = 0;
  int32_t minLengthChain = 0;  // 0 until the first chain closes
  int32_t maxLengthChain = 0;
  float avgLengthChain = 0;
  std::vector<float> chains;  // every chain's length in order of play
  int32_t countOfCardsOnField = 0;
  int32_t countOfCardsInHand = 0;
  int32_t countOfTurns = 0;
  int32_t stars = 0;
  int32_t score = 0;
  int32_t collectedCoinsInGame = 0;
  int32_t spentCoinsInGame = 0;  // the level price
  int32_t gotCoinBonusForLevel = 0;
  int32_t spentCoinsOnWCBooster = 0;
  int32_t spentCoinsOnExtraCardsBooster = 0;
  bool makeLose = false;
  int32_t mechanic = -1;  // the level's first mechanic kind, -1 for none
  // The round hit the turn cap instead of ending: its numbers are not a played-out round.
  bool turnCapReached = false;
};

// A level read and checked once, played by many rounds.
struct BotLevel {
  std::string name;
  LevelModelPtr level;
  int32_t globalLevelId = 0;  // the level's place in its sequence (the add-cards rule reads it)

  // The layout a new round plays on: every card and list copied, nothing read from text.
  LevelModelPtr CopyForRound() const;
  // The same layout, its card records those of `spent` (the layout of a round that is over) that
  // nothing else holds (LevelModel::CloneReusing).
  LevelModelPtr CopyForRound(LevelModel& spent) const;
};

struct BotRoundSettings {
  uint32_t seed = 1;
  // The deal: the predicted-result deal steering to `outcome`, or with `neutralDeal` the level's
  // own deal with no predicted outcome.
  GameBalancers outcome = GameBalancers::VictoryWith0Cards;
  bool neutralDeal = false;
  int32_t maxTurns = 2000;  // per stage; a round that reaches it is flagged, not looped on
  // The coins the round puts on field cards, as the game's configuration gives them; none puts
  // none.
  std::shared_ptr<CardCoinsBalance> cardCoins;
  // The glade's prices the round's coin flow pays by, as the game's round takes them from its
  // glade; none: prices made of the level's own.
  std::shared_ptr<const RadevoPrices> gladePrices;
  // The level's streak purposes play (stars, coins and reward cards), as in the game's round; off,
  // the round plays without them (what the stuck table's copy is also checked against).
  bool playStreak = true;
};

class BotManager {
 public:
  static constexpr int32_t MAX_ITERATION_FOR_CHAIN = 12;

  // Plays one whole round of the level and appends its record; false (and no record) when the
  // round could not be built.
  bool StartNext(const BotLevel& level, const BotRoundSettings& settings, std::string* error = nullptr);
  const std::vector<ResultOfTestGame>& GetResults() const { return result_; }
  void Clear() { result_.clear(); }

  // Told the table of each replay as it starts, before its helper is given ("extra cards", then
  // "wild card"): both must stand where the round first got stuck.
  std::function<void(const CardStorage& table, const char* replay)> onReplayStart;
  // The same, with the whole round; and the round of each replay as it ends, with every tap of
  // that table's round so far.
  std::function<void(const RoundModel& round, const char* replay)> onReplayRound;
  std::function<void(const RoundModel& round, const char* replay, const std::vector<int32_t>& taps)> onReplayEnd;
  // Told the taps of the round's own play when its record is taken (at its end, or where it first
  // got stuck), with the record.
  std::function<void(const ResultOfTestGame& record, const std::vector<int32_t>& taps)> onRecord;
  // The wild-card replay plays on a copy of the stuck table; off, on a table built again and
  // brought there by the same taps (what the copy is checked against). A moment the copy cannot
  // take is always built again.
  bool copyStuckTable = true;
  // How the wild-card replays of the rounds so far got their table.
  int32_t CopiedReplays() const { return copied_; }
  int32_t RebuiltReplays() const { return rebuilt_; }

 private:
  // A layout for a new table of the level: one of the earlier tables' layouts made again where
  // one is no longer held by its table, else a new copy.
  LevelModelPtr LayoutFor(const BotLevel& level);

  std::vector<ResultOfTestGame> result_;
  int32_t copied_ = 0;
  int32_t rebuilt_ = 0;
  // The layouts handed to the tables so far (a round's table and its replay's): each round
  // builds its tables again, and their records serve the next round's layouts.
  std::vector<LevelModelPtr> layouts_;
  // The text a level with mechanics is read again from for each of its tables, and its level.
  std::string mechanicsText_;
  const LevelModel* mechanicsTextOf_ = nullptr;
};

}  // namespace Tillbrook::Game
